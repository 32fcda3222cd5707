#pragma once
// Ropes for drawing: each a short verlet chain of points between two ends, under gravity, with a fixed
// length, a few constraint passes per step. Stepped in the late step of the frame, after everything that
// moves the ends.
//
// An end names an object. If that object carries a RopeCollider, the end rides on it while the collider is
// enabled and stays where it was left once the collider is switched off; an object without one is a
// fixed transform that the end follows. A cut end hangs free.
// Deactivating (or disabling) the solver removes its ropes; enabling it again ties them afresh.
#include <cstdint>
#include <vector>

#include "runtime/assets/field_codec.h"
#include "runtime/core/ref.h"
#include "runtime/rope/rope_collider.h"
#include "runtime/scene/component.h"

namespace rt {

enum class RopeEnd { Start, End };

// One rope as the scene describes it: {"start": "path", "end": "path", "segments": 8, "length": 0}.
struct RopeDesc {
  Ref<SceneObject> start;
  Ref<SceneObject> end;
  int segments = 8;    // points = segments + 1
  float length = 0;    // world units; 0: the distance between the ends when the rope is tied
};

struct Rope {
  int desc = 0;              // index into the solver's ropeDescs
  std::vector<Vec3> points;  // start to end, world positions
  float length = 0;
  bool startFree = false;  // cut: the end hangs
  bool endFree = false;
  Vec3 startPin{0, 0, 0};  // where each held end was last put
  Vec3 endPin{0, 0, 0};
};

namespace rope_detail {
// Four floats worked on together: one rope a lane (GCC's and Clang's vector types).
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));
// One point of every lane's rope.
struct LanePoint {
  Lanes x, y, z;
};
// Up to four ropes of one point count, solved side by side. Their points stay laid out lane by lane from step to
// step, with the places they had a step before; lanes without a rope of their own repeat the first one's.
struct RopeGroup {
  size_t ropes[4] = {};  // indices into the solver's ropes
  size_t count = 0;
  std::vector<LanePoint> points, previous;
  Lanes segment{};                  // each rope's length over its segments
  LaneMask startHeld{}, endHeld{};  // the lanes whose end is held, as the ropes' ends were last cut
};
}  // namespace rope_detail

class RopeSolver : public Component {
 public:
  std::vector<RopeDesc> ropeDescs;
  Vec3 gravity{0, -9.81f, 0};
  int iterations = 6;
  float damping = 0.98f;  // share of the velocity kept per step

  // The live ropes; empty while the solver is off.
  const std::vector<Rope>& ropes() const { return ropes_; }
  // Lets one end of rope `index` hang free.
  void Cut(int index, RopeEnd end);
  // Lets every end tied to `collider`'s object hang free.
  void Detach(const RopeCollider& collider);
  // Advances the ropes by `dt` seconds; the late step calls it.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Tie();
  void NoteHeldEnds();  // after an end is cut or let go
  bool EndPosition(const Ref<SceneObject>& anchor, Vec3& pin) const;
  std::vector<Rope> ropes_;
  std::vector<rope_detail::RopeGroup> groups_;
  bool tied_ = false;
};

template <>
struct FieldCodec<RopeDesc> {
  static bool Read(const Json& j, RopeDesc& v, FieldContext& c);
  static Json Write(const RopeDesc& v);
  static void Remap(RopeDesc& v, const RemapContext& r);
};

}  // namespace rt
