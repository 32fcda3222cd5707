/*
 * Simulates the ropes and converts their descriptions to and from JSON. Tie builds live ropes from
 * ropeDescs; Step then refreshes the held ends, moves the points and shortens overstretched
 * segments. Cut and Detach just set flags, which Step reads the next time it runs. A live rope
 * finds its description by index, so ropeDescs must keep its order and length while ropes are
 * tied.
 */
#include "runtime/rope/rope_solver.h"

#include <algorithm>
#include <cmath>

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
  // With no descriptions the flag stays false, so Step tries again and ropes described later still
  // get tied.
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
    // Skipped descriptions make the two lists differ: if rope 0 lacks an end, description 1
    // becomes ropes_[0].
    r.desc = static_cast<int>(i);
    r.startPin = d.start->transform.position();
    r.endPin = d.end->transform.position();
    // At least one segment means at least two points, so the divisions by segments here and by n -
    // 1 in Step are never by zero.
    int segments = std::max(1, d.segments);
    r.length = d.length > 0 ? d.length : Distance(r.startPin, r.endPin);
    for (int p = 0; p <= segments; ++p)
      r.points.push_back(Lerp(r.startPin, r.endPin, static_cast<float>(p) / static_cast<float>(segments)));
    // Equal current and previous positions mean the rope starts at rest.
    r.previous = r.points;
    ropes_.push_back(std::move(r));
  }
}

// An index without a live rope does nothing. A cut lasts until the next Tie, which makes new ropes
// with both ends held.
void RopeSolver::Cut(int index, RopeEnd end) {
  for (auto& r : ropes_)
    if (r.desc == index) (end == RopeEnd::Start ? r.startFree : r.endFree) = true;
}

// Matches by object, so a rope with both ends on this object loses both.
void RopeSolver::Detach(const RopeCollider& collider) {
  const SceneObject* o = &collider.object();
  for (auto& r : ropes_) {
    const RopeDesc& d = ropeDescs[static_cast<size_t>(r.desc)];
    if (d.start.get() == o) r.startFree = true;
    if (d.end.get() == o) r.endFree = true;
  }
}

void RopeSolver::Step(float dt) {
  if (!tied_) Tie();
  // The velocity term does not depend on dt, so without this return the points would keep drifting
  // while time stands still.
  if (dt <= 0) return;
  for (auto& r : ropes_) {
    const RopeDesc& d = ropeDescs[static_cast<size_t>(r.desc)];
    if (!r.startFree) EndPosition(d.start, r.startPin);
    if (!r.endFree) EndPosition(d.end, r.endPin);
    const size_t n = r.points.size();
    for (size_t i = 0; i < n; ++i) {
      Vec3 p = r.points[i];
      // The last step's displacement serves as velocity: a point that moved 0.1 moves 0.098 more
      // at a damping of 0.98, plus gravity. Held ends move here too, until pin() puts them back.
      r.points[i] = p + (p - r.previous[i]) * damping + gravity * dt * dt;
      r.previous[i] = p;
    }
    auto held = [&](size_t i) { return (i == 0 && !r.startFree) || (i == n - 1 && !r.endFree); };
    auto pin = [&] {
      if (!r.startFree) r.points.front() = r.startPin;
      if (!r.endFree) r.points.back() = r.endPin;
    };
    pin();
    // A rope resists stretching only; slack may bunch up.
    const float segment = r.length / static_cast<float>(n - 1);
    // Shortening one segment can stretch its neighbour, so more passes give a stiffer rope.
    for (int it = 0; it < iterations; ++it) {
      for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 delta = r.points[i + 1] - r.points[i];
        float dist = glm::length(delta);
        if (dist <= segment || dist <= 0) continue;
        // With a segment length of 1 and a distance of 1.5, two free points move 0.25 each; if one
        // is held, the other moves the full 0.5. If both are held, the segment stays stretched.
        float wa = held(i) ? 0.f : 1.f, wb = held(i + 1) ? 0.f : 1.f;
        if (wa + wb == 0) continue;
        Vec3 correction = delta * ((dist - segment) / dist / (wa + wb));
        r.points[i] += correction * wa;
        r.points[i + 1] -= correction * wb;
      }
      pin();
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
