#pragma once
// Procedural poses for the humanoid rig, keyed by animator state name: the sampler, and the clips the game
// registers at start (the runtime holds none of its own).
//
// The rig's bones are descendants of the animator's object, found by name:
//   Hips                     the ragdoll's root bone (pelvis)
//   Spine, Chest, Neck, Head up the back from the hips
//   UpperArm.L, LowerArm.L, Hand.L      left arm (UpperArm under Chest)
//   UpperArm.R, LowerArm.R, Hand.R      right arm
//   UpperLeg.L, LowerLeg.L, Foot.L      left leg (UpperLeg under Hips)
//   UpperLeg.R, LowerLeg.R, Foot.R      right leg
// A bone that is missing is skipped. Pose angles are Euler degrees (z, then x, then y) applied on top of
// the bone's rest rotation; in the rest pose the body stands upright facing +z, arms hanging.
// The bot's right is +x. Negative x swings a hanging limb forward, positive x back (a knee bends with
// positive x); positive z lifts a right arm out to the side, negative z a left one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/animation/slerp_arc.h"
#include "runtime/core/math.h"

namespace rt {

struct BonePose {
  std::string bone;
  Vec3 euler{0, 0, 0};  // degrees over the rest rotation
};

struct BoneRotation {
  std::string bone;
  Quat rotation{1, 0, 0, 0};  // over the rest rotation
};

struct PoseKey {
  float time = 0;  // normalised time 0..1 within the clip
  std::vector<BonePose> bones;
};

// A clip made ready for sampling: the bones it keys (in the order they first appear), and every key's rotation
// of each of them, plain and mirrored. Index [0] is plain, [1] mirrored.
struct PoseTracks {
  std::vector<std::string> bones[2];
  std::vector<std::vector<Quat>> keys[2];  // [key][track]
  // [key][track]: from the key to the next (the first after the last), SlerpArc::Sampled.
  std::vector<std::vector<SlerpArc>> arcs[2];
  // [place in PoseLibrary::BoneNames()]: the track that poses the bone (the last of its name), or -1.
  std::vector<int> trackOfBone[2];
  // New with every Prepare, never repeated: what an animator compares to know its bindings and span still hold
  // when a clip is registered again in the same place.
  uint64_t revision = 0;
};

struct PoseClip {
  std::string name;
  float length = 1;   // seconds
  bool loop = true;
  std::vector<PoseKey> keys;  // by time; a loop wraps from the last key back to the first
  PoseTracks tracks;          // made from the keys by PoseLibrary::Prepare (or Register)
};

// Where a clip stands at one normalised time: the two keys around it and the eased share of the way between.
// Worked out once a frame for an animator, then asked for the tracks its bones use.
struct PoseSpan {
  const SlerpArc* arcs = nullptr;  // the arcs from key a to the next one, when b is that key
  const Quat* from = nullptr;      // otherwise the two keys' rotations
  const Quat* to = nullptr;
  float share = 0;

  // The track's rotation at the span's time, as PoseLibrary::SampleTracks gives it.
  Quat Track(size_t track) const {
    return arcs ? arcs[track].NormalizedAt(share) : Normalized(SlerpArc(from[track], to[track]).At(share));
  }
};

// Where an animator last found its clip's span: while the time stays between the same two keys, the next frame
// works out only the share again.
struct PoseSpanCursor {
  const PoseClip* clip = nullptr;
  uint64_t revision = 0;
  bool mirrored = false;
  float from = 0, until = 0;  // the clip times [from, until) that find the same two keys
  float ta = 0, tb = 0;       // the times the share runs between
  PoseSpan span;
};

class PoseLibrary {
 public:
  // The humanoid bone names, hips first, parents before children.
  static const std::vector<std::string>& BoneNames();
  // The parent bone's name, empty for the hips.
  static std::string ParentOf(const std::string& bone);
  // Prepares the clip and adds it, or replaces the one of the same name. A clip Find gave stays valid.
  static void Register(PoseClip clip);
  // Null for a name nobody registered.
  static const PoseClip* Find(const std::string& name);
  // Changes with every Register, never repeating: while it stands, Find gives what it gave before.
  static uint64_t Revision() { return revision_; }
  // In the order they were first registered.
  static std::vector<std::string> ClipNames();

  // Every bone the clip keys, posed at normalised time `t` (wrapping for a loop, held at the ends of a
  // one-shot), eased between keys. A bone missing from a key is at rest there. `mirrored` swaps the sides.
  static std::vector<BoneRotation> Sample(const PoseClip& clip, float t, bool mirrored = false);
  // The same rotations without names, one per track of clip.tracks, into `out` (no allocation once it is big
  // enough); the clip must have been prepared.
  static void SampleTracks(const PoseClip& clip, float t, bool mirrored, std::vector<Quat>& out);
  // The span of a prepared clip at normalised time `t` (wrapping for a loop, held at the ends of a one-shot);
  // false for a clip with no keys or one not prepared.
  static bool FindSpan(const PoseClip& clip, float t, bool mirrored, PoseSpan& span);
  // The same span, searched for again only when the time has left the cursor's (which it then keeps).
  static bool FindSpan(const PoseClip& clip, float t, bool mirrored, PoseSpan& span, PoseSpanCursor& cursor) {
    if (cursor.clip == &clip && cursor.revision == clip.tracks.revision && cursor.mirrored == mirrored) {
      const float tt = ClipTime(clip, t);
      if (tt >= cursor.from && tt < cursor.until) {  // never for a NaN
        span = cursor.span;
        span.share = Share(tt, cursor.ta, cursor.tb);
        return true;
      }
    }
    return SearchSpan(clip, t, mirrored, span, cursor);
  }
  // Works out clip.tracks from clip.keys; Register prepares every clip it holds.
  static void Prepare(PoseClip& clip);
  // "UpperArm.L" <-> "UpperArm.R"; other names unchanged.
  static std::string MirrorName(const std::string& bone);

 private:
  // The clip time `t` falls at: wrapped for a loop, held at the ends of a one-shot.
  static float ClipTime(const PoseClip& clip, float t) {
    return clip.loop ? t - std::floor(t) : std::clamp(t, 0.f, 1.f);
  }
  // The eased share of the way from ta to tb at clip time t.
  static float Share(float t, float ta, float tb) {
    if (!(tb > ta)) return 0;
    const float s = std::clamp((t - ta) / (tb - ta), 0.f, 1.f);
    return s * s * (3 - 2 * s);
  }
  static inline uint64_t revision_ = 0;  // bumped by every Register
  static bool SearchSpan(const PoseClip& clip, float t, bool mirrored, PoseSpan& span, PoseSpanCursor& cursor);
  // Samples a copy of `clip` prepared anew.
  static void SamplePrepared(const PoseClip& clip, float t, bool mirrored, std::vector<Quat>& out);
};

}  // namespace rt
