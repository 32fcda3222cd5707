/*
 * Keeps the registered pose clips in one process-wide list and turns a clip and a normalised time
 * into bone rotations. Registration runs Prepare, which expands the sparse Euler keys into dense
 * tables of quaternions and arcs, one column per track, once plain and once mirrored. Sampling
 * then looks up no bone names: SearchSpan picks the two keys around the time and an eased share,
 * and each track is read from that span. Spans and cursors point into a clip's tables, so they
 * hold only until that clip is prepared again.
 */
#include "runtime/animation/pose_library.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>

namespace rt {
namespace {

// The registered clips; a deque, so a clip found stays where it is when more are registered.
std::deque<PoseClip>& Clips() {
  // Built on the first call, so a clip can be registered even while other statics are still being
  // initialised.
  static std::deque<PoseClip> clips;
  return clips;
}

// The first entry wins if a key lists the bone twice; a bone the key leaves out gets zero angles,
// which is the rest pose.
Vec3 KeyEuler(const PoseKey& key, const std::string& bone) {
  for (const auto& b : key.bones)
    if (b.bone == bone) return b.euler;
  return Vec3(0, 0, 0);
}

}  // namespace

const std::vector<std::string>& PoseLibrary::BoneNames() {
  static const std::vector<std::string> names{
      "Hips",       "Spine",      "Chest",      "Neck",       "Head",       "UpperArm.L",
      "LowerArm.L", "Hand.L",     "UpperArm.R", "LowerArm.R", "Hand.R",     "UpperLeg.L",
      "LowerLeg.L", "Foot.L",     "UpperLeg.R", "LowerLeg.R", "Foot.R"};
  return names;
}

std::string PoseLibrary::ParentOf(const std::string& bone) {
  static const std::map<std::string, std::string> parents{
      {"Spine", "Hips"},           {"Chest", "Spine"},          {"Neck", "Chest"},
      {"Head", "Neck"},            {"UpperArm.L", "Chest"},     {"LowerArm.L", "UpperArm.L"},
      {"Hand.L", "LowerArm.L"},    {"UpperArm.R", "Chest"},     {"LowerArm.R", "UpperArm.R"},
      {"Hand.R", "LowerArm.R"},    {"UpperLeg.L", "Hips"},      {"LowerLeg.L", "UpperLeg.L"},
      {"Foot.L", "LowerLeg.L"},    {"UpperLeg.R", "Hips"},      {"LowerLeg.R", "UpperLeg.R"},
      {"Foot.R", "LowerLeg.R"}};
  // An unknown name gives the same empty string as the hips, so the result alone can't tell the
  // two apart.
  auto it = parents.find(bone);
  return it == parents.end() ? std::string() : it->second;
}

const PoseClip* PoseLibrary::Find(const std::string& name) {
  for (const auto& c : Clips())
    if (c.name == name) return &c;
  return nullptr;
}

void PoseLibrary::Register(PoseClip clip) {
  ++revision_;
  Prepare(clip);
  for (auto& c : Clips())
    if (c.name == clip.name) {
      // Assigning into the existing element keeps its address and its place in ClipNames; the new
      // tracks.revision is what tells holders of the old pointer that the contents changed.
      c = std::move(clip);
      return;
    }
  Clips().push_back(std::move(clip));
}

std::vector<std::string> PoseLibrary::ClipNames() {
  std::vector<std::string> out;
  for (const auto& c : Clips()) out.push_back(c.name);
  return out;
}

std::string PoseLibrary::MirrorName(const std::string& bone) {
  // The size test keeps the subtraction from wrapping on short names, and leaves a bare ".L" as it
  // is.
  if (bone.size() > 2 && bone.compare(bone.size() - 2, 2, ".L") == 0) return bone.substr(0, bone.size() - 2) + ".R";
  if (bone.size() > 2 && bone.compare(bone.size() - 2, 2, ".R") == 0) return bone.substr(0, bone.size() - 2) + ".L";
  return bone;
}

void PoseLibrary::Prepare(PoseClip& clip) {
  static uint64_t lastRevision = 0;
  PoseTracks& tracks = clip.tracks;
  // One counter serves all clips, so two separate Prepare calls can't give the same number.
  tracks.revision = ++lastRevision;
  std::vector<std::string>& bones = tracks.bones[0];
  bones.clear();
  for (const auto& k : clip.keys)
    for (const auto& p : k.bones)
      if (std::find(bones.begin(), bones.end(), p.bone) == bones.end()) bones.push_back(p.bone);
  tracks.bones[1].clear();
  // Same order as the plain list, so track i comes from the same keyed bone in both tables; only
  // the name it drives differs.
  for (const auto& bone : bones) tracks.bones[1].push_back(MirrorName(bone));
  const auto& boneNames = BoneNames();
  for (int m = 0; m < 2; ++m) {
    std::vector<int>& trackOf = tracks.trackOfBone[m];
    trackOf.assign(boneNames.size(), -1);
    for (size_t i = 0; i < tracks.bones[m].size(); ++i) {
      auto named = std::find(boneNames.begin(), boneNames.end(), tracks.bones[m][i]);
      // A bone outside BoneNames still gets a track and is sampled, but has no entry here.
      if (named != boneNames.end()) trackOf[static_cast<size_t>(named - boneNames.begin())] = static_cast<int>(i);
    }
  }
  for (int m = 0; m < 2; ++m) {
    tracks.keys[m].clear();
    for (const auto& k : clip.keys) {
      std::vector<Quat>& rotations = tracks.keys[m].emplace_back();
      for (const auto& bone : bones) {
        Vec3 e = KeyEuler(k, bone);
        // Reflection across the body's left-right plane keeps the turn about x and reverses those
        // about y and z: (10, 20, 30) keyed on UpperArm.L becomes (10, -20, -30) on UpperArm.R.
        if (m == 1) e = Vec3(e.x, -e.y, -e.z);
        rotations.push_back(Euler(e));
      }
    }
    const auto& keys = tracks.keys[m];
    tracks.arcs[m].clear();
    for (size_t k = 0; k < keys.size(); ++k) {
      std::vector<SlerpArc>& arcs = tracks.arcs[m].emplace_back();
      // The modulo gives the last key an arc back to the first, as a loop needs; a single key gets
      // an arc to itself.
      const std::vector<Quat>& next = keys[(k + 1) % keys.size()];
      for (size_t i = 0; i < keys[k].size(); ++i) arcs.push_back(SlerpArc::Sampled(keys[k][i], next[i]));
    }
  }
}

// Out of line, so that the sampling of a prepared clip is compiled on its own.
[[gnu::noinline]] void PoseLibrary::SamplePrepared(const PoseClip& clip, float t, bool mirrored,
                                                   std::vector<Quat>& out) {
  // The caller's clip is const, so a copy is prepared. Its table sizes now match its keys, so the
  // call back into SampleTracks finds a span and doesn't come here again.
  PoseClip prepared = clip;
  Prepare(prepared);
  SampleTracks(prepared, t, mirrored, out);
}

bool PoseLibrary::FindSpan(const PoseClip& clip, float t, bool mirrored, PoseSpan& span) {
  PoseSpanCursor cursor;
  return SearchSpan(clip, t, mirrored, span, cursor);
}

bool PoseLibrary::SearchSpan(const PoseClip& clip, float t, bool mirrored, PoseSpan& span, PoseSpanCursor& cursor) {
  const auto& keys = clip.keys;
  const auto& rotations = clip.tracks.keys[mirrored ? 1 : 0];
  const auto& arcs = clip.tracks.arcs[mirrored ? 1 : 0];
  // Only the counts are compared: after changing angles in place, call Prepare, or the old tables
  // are sampled.
  if (keys.empty() || rotations.size() != keys.size() || arcs.size() != keys.size()) return false;
  t = ClipTime(clip, t);

  // The two keys around t and the eased share of the way between them. Every choice made on the way is a compare
  // of t with a key's time: [from, until) is where each comes out the same.
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  float from = -kInfinity, until = kInfinity;
  size_t a = 0;
  while (a + 1 < keys.size() && keys[a + 1].time <= t) from = std::max(from, keys[++a].time);
  if (a + 1 < keys.size()) until = keys[a + 1].time;
  size_t b = a;
  float ta = keys[a].time, tb = ta;
  if (t < keys.front().time) {
    until = std::min(until, keys.front().time);
    if (clip.loop) {  // between the last key and the first, across the wrap
      a = keys.size() - 1;
      // Moved one cycle back so that time still rises from a to b. With keys at 0.25 and 0.75 and
      // t = 0.1, the share runs from -0.25 to 0.25: 0.7 of the way, eased to 0.784.
      ta = keys[a].time - 1;
    }
    tb = keys[b].time;
  } else {
    from = std::max(from, keys.front().time);
    if (a + 1 < keys.size()) {
      b = a + 1;
      tb = keys[b].time;
    } else if (clip.loop) {
      b = 0;
      // The same wrap seen from the other side: with those keys, t = 0.9 runs from 0.75 to 1.25,
      // 0.3 of the way, eased to 0.216.
      tb = keys[0].time + 1;
    }
  }
  span.share = Share(t, ta, tb);
  // When a and b are the same key, as at the held ends of a one-shot, ta equals tb and the share
  // is 0, so Track gives that key's rotation.
  if (b != a && b == (a + 1) % keys.size()) {
    span.arcs = arcs[a].data();
    span.from = span.to = nullptr;
  } else {
    span.arcs = nullptr;
    span.from = rotations[a].data();
    span.to = rotations[b].data();
  }
  cursor = {&clip, clip.tracks.revision, mirrored, from, until, ta, tb, span};
  return true;
}

void PoseLibrary::SampleTracks(const PoseClip& clip, float t, bool mirrored, std::vector<Quat>& out) {
  if (clip.keys.empty()) return out.clear();
  PoseSpan span;
  if (!FindSpan(clip, t, mirrored, span))  // a clip made by hand and not prepared
    return SamplePrepared(clip, t, mirrored, out);
  // Written in place: `out` keeps its size from one frame to the next, so there is nothing to grow.
  out.resize(clip.tracks.bones[mirrored ? 1 : 0].size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = span.Track(i);
}

std::vector<BoneRotation> PoseLibrary::Sample(const PoseClip& clip, float t, bool mirrored) {
  std::vector<Quat> rotations;
  SampleTracks(clip, t, mirrored, rotations);
  std::vector<BoneRotation> out;
  const auto& names = clip.tracks.bones[mirrored ? 1 : 0];
  for (size_t i = 0; i < rotations.size(); ++i) out.push_back({names[i], rotations[i]});
  return out;
}

}  // namespace rt
