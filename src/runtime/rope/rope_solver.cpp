#include "runtime/rope/rope_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"

namespace rt {

// The "ropes" field holds the descriptions; the live ropes are not registered and are rebuilt by
// Tie.
RT_REGISTER_COMPONENT(RopeSolver) {
  type.Field("ropes", &RopeSolver::ropeDescs)
      .Field("gravity", &RopeSolver::gravity)
      .Field("iterations", &RopeSolver::iterations)
      .Field("damping", &RopeSolver::damping);
}

void RopeSolver::OnEnable() { Tie(); }

void RopeSolver::OnDisable() {
  ropes_.clear();
  groups_.clear();
  tied_ = false;
}

void RopeSolver::LateUpdate() { Step(Time::deltaTime()); }

// Leaves pin untouched when the anchor is gone or its collider is off, so the end stays put. A
// collider on an inactive object counts as off.
bool RopeSolver::EndPosition(const Ref<SceneObject>& anchor, Vec3& pin) const {
  if (!anchor) return false;
  // A switched-off collider lets go of its end where it last held it.
  if (auto* collider = anchor->GetComponent<RopeCollider>(); collider && !collider->isActiveAndEnabled()) return true;
  pin = anchor->transform.position();
  return true;
}

void RopeSolver::Tie() {
  ropes_.clear();
  tied_ = !ropeDescs.empty();
  for (size_t i = 0; i < ropeDescs.size(); ++i) {
    const RopeDesc& d = ropeDescs[i];
    if (!d.start || !d.end) {
      Log::Warning("RopeSolver on '" + name() + "': rope " + std::to_string(i) + " has no " +
                       (d.start ? "end" : "start") + " object",
                   &object());
      continue;
    }
    Rope r;
    r.desc = static_cast<int>(i);
    r.startPin = d.start->transform.position();
    r.endPin = d.end->transform.position();
    int segments = std::max(1, d.segments);
    r.length = d.length > 0 ? d.length : Distance(r.startPin, r.endPin);
    for (int p = 0; p <= segments; ++p)
      r.points.push_back(Lerp(r.startPin, r.endPin, static_cast<float>(p) / static_cast<float>(segments)));
    ropes_.push_back(std::move(r));
  }
  // Ropes of one point count go through the steps together, up to four at a time, in the order they were tied.
  groups_.clear();
  std::vector<uint8_t> grouped(ropes_.size(), 0);
  for (size_t first = 0; first < ropes_.size(); ++first) {
    if (grouped[first]) continue;
    const size_t n = ropes_[first].points.size();
    rope_detail::RopeGroup& g = groups_.emplace_back();
    for (size_t j = first; j < ropes_.size() && g.count < 4; ++j)
      if (!grouped[j] && ropes_[j].points.size() == n) {
        grouped[j] = 1;
        g.ropes[g.count++] = j;
      }
    g.points.resize(n);
    for (size_t l = 0; l < 4; ++l) {
      const Rope& r = ropes_[g.ropes[l < g.count ? l : 0]];
      g.segment[l] = r.length / static_cast<float>(n - 1);
      for (size_t i = 0; i < n; ++i) {
        g.points[i].x[l] = r.points[i].x;
        g.points[i].y[l] = r.points[i].y;
        g.points[i].z[l] = r.points[i].z;
      }
    }
    g.previous = g.points;
  }
  NoteHeldEnds();
}

void RopeSolver::NoteHeldEnds() {
  for (rope_detail::RopeGroup& g : groups_)
    for (size_t l = 0; l < 4; ++l) {
      const Rope& r = ropes_[g.ropes[l < g.count ? l : 0]];
      g.startHeld[l] = r.startFree ? 0 : -1;
      g.endHeld[l] = r.endFree ? 0 : -1;
    }
}

void RopeSolver::Cut(int index, RopeEnd end) {
  for (auto& r : ropes_)
    if (r.desc == index) (end == RopeEnd::Start ? r.startFree : r.endFree) = true;
  NoteHeldEnds();
}

void RopeSolver::Detach(const RopeCollider& collider) {
  const SceneObject* o = &collider.object();
  for (auto& r : ropes_) {
    const RopeDesc& d = ropeDescs[static_cast<size_t>(r.desc)];
    if (d.start.get() == o) r.startFree = true;
    if (d.end.get() == o) r.endFree = true;
  }
  NoteHeldEnds();
}

namespace {

// Each lane gets the very operations, in the same order, that its rope alone would get (IEEE arithmetic is exact
// lane by lane), so ropes solved side by side come out bit for bit as one by one.
using rope_detail::LaneMask;
using rope_detail::LanePoint;
using rope_detail::Lanes;
constexpr size_t kLanes = 4;

Lanes Sqrt(Lanes v) {
#if defined(__SSE2__)
  return _mm_sqrt_ps(v);
#else
  for (size_t l = 0; l < kLanes; ++l) v[l] = std::sqrt(v[l]);
  return v;
#endif
}

// `a` where the mask is set, `b` elsewhere.
Lanes Select(LaneMask mask, Lanes a, Lanes b) {
  return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(a) & mask) | (reinterpret_cast<LaneMask>(b) & ~mask));
}

// One bit a lane, set where the mask is.
int Bits(LaneMask mask) {
#if defined(__SSE2__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(mask));
#else
  return (mask[0] < 0 ? 1 : 0) | (mask[1] < 0 ? 2 : 0) | (mask[2] < 0 ? 4 : 0) | (mask[3] < 0 ? 8 : 0);
#endif
}
constexpr int kEveryLane = (1 << kLanes) - 1;

// Moves `p` by `c` (`kAway`: by -c) in the lanes `move` marks (its bits `bits`); the other lanes keep their point.
template <bool kAway>
[[gnu::always_inline]] inline void Move(LanePoint& p, Lanes cx, Lanes cy, Lanes cz, LaneMask move, int bits) {
  if (bits == 0) return;
  const Lanes x = kAway ? p.x - cx : p.x + cx, y = kAway ? p.y - cy : p.y + cy, z = kAway ? p.z - cz : p.z + cz;
  if (bits == kEveryLane) {
    p = {x, y, z};
  } else {
    p = {Select(move, x, p.x), Select(move, y, p.y), Select(move, z, p.z)};
  }
}

// Pulls the points `a` and `b` of each lane back to within `segment` of each other; `heldA` and `heldB` mark the
// lanes whose point does not move (a held end). Returns the lanes that pulled. `kSegmentsAtLeastZero`: no lane's
// segment is below zero or a NaN, so a distance not above zero is within the segment too.
template <bool kSegmentsAtLeastZero>
[[gnu::always_inline]] inline int Pull(LanePoint& a, LanePoint& b, Lanes segment, LaneMask heldA, LaneMask heldB) {
  const Lanes zero = {0, 0, 0, 0}, half = {0.5f, 0.5f, 0.5f, 0.5f};
  const Lanes dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const Lanes dist = Sqrt(dx * dx + dy * dy + dz * dz);
  // Not within the segment's length (a NaN is not either), not at the very place, and one of the two ends free
  // to move.
  const LaneMask within = kSegmentsAtLeastZero ? (dist <= segment) : (dist <= segment) | (dist <= zero);
  const LaneMask pulls = ~within & ~(heldA & heldB);
  const int pulling = Bits(pulls);
  if (pulling == 0) return 0;
  // A free point takes the whole correction from a held neighbour, half of it from a free one.
  const Lanes share = (dist - segment) / dist;
  const Lanes k = Select(heldA | heldB, share, share * half);
  const Lanes cx = dx * k, cy = dy * k, cz = dz * k;
  const LaneMask moveA = pulls & ~heldA, moveB = pulls & ~heldB;
  Move<false>(a, cx, cy, cz, moveA, Bits(moveA));
  Move<true>(b, cx, cy, cz, moveB, Bits(moveB));
  return pulling;
}

// The constraint passes over up to four ropes of `n` points each, laid out point by point in `points`. A rope
// resists stretching only; slack may bunch up. A held end sits on its pin through every pass (the passes never
// move it), and a pass that moves no point leaves the next ones nothing to do.
template <bool kSegmentsAtLeastZero>
[[gnu::always_inline]] inline void Passes(LanePoint* points, size_t n, Lanes segment, LaneMask startHeld,
                                          LaneMask endHeld, int iterations) {
  const LaneMask none = {0, 0, 0, 0};
  for (int it = 0; it < iterations; ++it) {
    int moved;
    if (n == 2) {
      moved = Pull<kSegmentsAtLeastZero>(points[0], points[1], segment, startHeld, endHeld);
    } else {
      moved = Pull<kSegmentsAtLeastZero>(points[0], points[1], segment, startHeld, none);
      for (size_t i = 1; i + 2 < n; ++i)
        moved |= Pull<kSegmentsAtLeastZero>(points[i], points[i + 1], segment, none, none);
      moved |= Pull<kSegmentsAtLeastZero>(points[n - 2], points[n - 1], segment, none, endHeld);
    }
    if (moved == 0) break;
  }
}

Lanes Splat(float v) { return Lanes{v, v, v, v}; }

// The passes over one group. Where the processor has them, the very same operations in their three-operand (VEX)
// forms, which spare the register copies the two-operand ones need: the same results, lane by lane, in fewer
// instructions. (Not FMA: a fused multiply-add rounds once where these round twice.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
[[gnu::target_clones("avx", "default")]]
#endif
void SolveGroup(LanePoint* points, size_t n, Lanes segment, LaneMask startHeld, LaneMask endHeld, int iterations) {
  const Lanes zero = {0, 0, 0, 0};
  if (Bits(segment >= zero) == kEveryLane)
    Passes<true>(points, n, segment, startHeld, endHeld, iterations);
  else
    Passes<false>(points, n, segment, startHeld, endHeld, iterations);
}

}  // namespace

void RopeSolver::Step(float dt) {
  if (!tied_) Tie();
  if (dt <= 0) return;
  const Vec3 fall = gravity * dt * dt;
  for (auto& r : ropes_) {
    const RopeDesc& d = ropeDescs[static_cast<size_t>(r.desc)];
    if (!r.startFree) EndPosition(d.start, r.startPin);
    if (!r.endFree) EndPosition(d.end, r.endPin);
  }
  const Lanes keep = Splat(damping), fallX = Splat(fall.x), fallY = Splat(fall.y), fallZ = Splat(fall.z);
  for (rope_detail::RopeGroup& g : groups_) {
    const size_t n = g.points.size();
    LanePoint* points = g.points.data();
    LanePoint* previous = g.previous.data();
    // Each point goes on by its last move, damped, and falls.
    for (size_t i = 0; i < n; ++i) {
      const LanePoint p = points[i];
      const LanePoint q = previous[i];
      points[i] = {p.x + (p.x - q.x) * keep + fallX, p.y + (p.y - q.y) * keep + fallY,
                   p.z + (p.z - q.z) * keep + fallZ};
      previous[i] = p;
    }
    for (size_t l = 0; l < kLanes; ++l) {
      const Rope& r = ropes_[g.ropes[l < g.count ? l : 0]];
      // A held end sits on its pin.
      if (!r.startFree) {
        points[0].x[l] = r.startPin.x;
        points[0].y[l] = r.startPin.y;
        points[0].z[l] = r.startPin.z;
      }
      if (!r.endFree) {
        points[n - 1].x[l] = r.endPin.x;
        points[n - 1].y[l] = r.endPin.y;
        points[n - 1].z[l] = r.endPin.z;
      }
    }
    SolveGroup(points, n, g.segment, g.startHeld, g.endHeld, iterations);
    for (size_t l = 0; l < g.count; ++l) {
      Vec3* out = ropes_[g.ropes[l]].points.data();
      for (size_t i = 0; i < n; ++i) out[i] = Vec3(points[i].x[l], points[i].y[l], points[i].z[l]);
    }
  }
}

bool FieldCodec<RopeDesc>::Read(const Json& j, RopeDesc& v, FieldContext& c) {
  if (!j.is_object() || !j.contains("start") || !j.contains("end"))
    return c.Fail("a rope {\"start\": path, \"end\": path, \"segments\": n, \"length\": units}");
  // Filled separately and moved into v at the end, so a failed read leaves v as it was. An absent
  // "segments" or "length" keeps its default.
  RopeDesc out;
  std::string base = c.pointer;
  auto member = [&](const char* key, auto& value) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Points the context at the member being read, so a failure is reported there; success
    // restores the base.
    c.pointer = base + "/" + key;
    return FieldCodec<std::decay_t<decltype(value)>>::Read(*it, value, c);
  };
  if (!member("start", out.start) || !member("end", out.end) || !member("segments", out.segments) ||
      !member("length", out.length))
    return false;
  if (out.segments < 1 || out.segments > 256) {
    c.pointer = base + "/segments";
    return c.Fail("1 to 256 segments");
  }
  if (out.length < 0) {
    c.pointer = base + "/length";
    return c.Fail("a length of 0 (the distance between the ends) or more");
  }
  c.pointer = base;
  v = std::move(out);
  return true;
}

Json FieldCodec<RopeDesc>::Write(const RopeDesc& v) {
  return Json{{"start", FieldCodec<Ref<SceneObject>>::Write(v.start)},
              {"end", FieldCodec<Ref<SceneObject>>::Write(v.end)},
              {"segments", v.segments},
              {"length", v.length}};
}

// The object references are what needs remapping; segments and length are plain values.
void FieldCodec<RopeDesc>::Remap(RopeDesc& v, const RemapContext& r) {
  FieldCodec<Ref<SceneObject>>::Remap(v.start, r);
  FieldCodec<Ref<SceneObject>>::Remap(v.end, r);
}

}  // namespace rt
