#include "runtime/physics/static_scenery.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/core/same_bits.h"
#include "runtime/physics/physics_detail.h"

namespace rt::physics_detail {

namespace {

constexpr size_t kBoxesCounted = 64;  // the boxes BoxesNear names one by one

bool SolidStatic(const btCollisionObject& object) {
  const ObjectTag* tag = TagOf(&object);
  return tag && tag->kind == ObjectKind::StaticCollider && tag->collider && !tag->collider->isTrigger() &&
         object.getBroadphaseHandle();
}

}  // namespace

void StaticScenery::Resync(const btCollisionWorld& world, uint64_t revision) {
  synced_ = true;
  revision_ = revision;
  touchCount_ = nextTouch_ = 0;
  widenedValid_ = false;
  entries_.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (SolidStatic(*objects[i])) {
      btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
      entries_.push_back({proxy, proxy->m_aabbMin, proxy->m_aabbMax});
    }
}

// The walks ask with the same cast box again and again: the check is made where they ask, the making apart.
inline const std::vector<StaticScenery::Widened>& StaticScenery::WidenedBy(const btVector3& castMin,
                                                                           const btVector3& castMax) {
  if (widenedValid_ && std::memcmp(castMin.m_floats, castMin_, sizeof castMin_) == 0 &&
      std::memcmp(castMax.m_floats, castMax_, sizeof castMax_) == 0)
    return widened_;
  return Widen(castMin, castMax);
}

const std::vector<StaticScenery::Widened>& StaticScenery::Widen(const btVector3& castMin, const btVector3& castMax) {
  std::copy(castMin.m_floats, castMin.m_floats + 3, castMin_);
  std::copy(castMax.m_floats, castMax.m_floats + 3, castMax_);
  widenedValid_ = true;
  widened_.clear();
  for (const Entry& e : entries_) widened_.push_back({{e.min - castMax, e.max - castMin}, e.proxy});
  widenedFours_.assign((widened_.size() + 3) / 4, FourBoxes{});
  for (size_t i = 0; i < widened_.size(); ++i) {
    FourBoxes& four = widenedFours_[i / 4];
    for (int axis = 0; axis < 3; ++axis) {
      four.min[axis][i % 4] = widened_[i].bounds[0][axis];
      four.max[axis][i % 4] = widened_[i].bounds[1][axis];
    }
    four.real[i % 4] = -1;
  }
  return widened_;
}

StaticScenery::BoxBits StaticScenery::BoxesNear(const btVector3& from, const btVector3& to, const btVector3& castMin,
                                                const btVector3& castMax) {
  const std::vector<Widened>& widened = WidenedBy(castMin, castMax);
  // The box round the segment as btVector3's setMin and setMax make it: `to` where it lies below (above) `from`,
  // else `from`, a NaN included.
  Lanes f, t;
  std::memcpy(&f, from.m_floats, sizeof f);
  std::memcpy(&t, to.m_floats, sizeof t);
  const LaneMask below = t < f, above = f < t;
  const Lanes lowest =
      reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(t) & below) | (reinterpret_cast<LaneMask>(f) & ~below));
  const Lanes highest =
      reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(t) & above) | (reinterpret_cast<LaneMask>(f) & ~above));
  // Bullet's TestAabbAgainstAabb2 in every lane: apart on an axis where one box lies wholly beyond the other (a NaN
  // compares false, so it is never apart).
  Lanes low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = lowest[axis], hi = highest[axis];
    low[axis] = Lanes{lo, lo, lo, lo};
    high[axis] = Lanes{hi, hi, hi, hi};
  }
  BoxBits near = 0;
  for (size_t k = 0; k < widenedFours_.size(); ++k) {
    const FourBoxes& four = widenedFours_[k];
    const LaneMask apart = (low[0] > four.max[0]) | (high[0] < four.min[0]) | (low[1] > four.max[1]) |
                           (high[1] < four.min[1]) | (low[2] > four.max[2]) | (high[2] < four.min[2]);
    const LaneMask lanes = ~apart & four.real;
#if defined(__SSE2__)
    const auto bits = static_cast<BoxBits>(_mm_movemask_ps(reinterpret_cast<__m128>(lanes)));
#else
    const BoxBits bits = (lanes[0] ? 1 : 0) | (lanes[1] ? 2 : 0) | (lanes[2] ? 4 : 0) | (lanes[3] ? 8 : 0);
#endif
    if (bits == 0) continue;
    if (widened.size() > kBoxesCounted) return ~BoxBits(0);
    near |= bits << (4 * k);
  }
  return near;
}

bool StaticScenery::RoomAround(const btVector3& lowest, const btVector3& highest, const btVector3& castMin,
                               const btVector3& castMax, btVector3& roomMin, btVector3& roomMax) {
  // Too little room to hold the next few sweeps is not worth keeping; a room wider than this is not needed.
  constexpr float kLeastRoom = 1.f, kMostRoom = 1000.f;
  constexpr float kShare = 0.9f;  // of the gap to a box that the room takes
  WidenedBy(castMin, castMax);
  Lanes low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = lowest[axis], hi = highest[axis];
    low[axis] = Lanes{lo, lo, lo, lo};
    high[axis] = Lanes{hi, hi, hi, hi};
  }
  const auto max = [](Lanes a, Lanes b) { return a > b ? a : b; };
  const auto min = [](Lanes a, Lanes b) { return a < b ? a : b; };
  // Each box is kept out along the axis of its widest gap: the room grows along that axis by less than the gap,
  // on both sides, and along the others as far as their own boxes let it.
  const Lanes most = {kMostRoom, kMostRoom, kMostRoom, kMostRoom};
  Lanes room[3] = {most, most, most};
  for (const FourBoxes& four : widenedFours_) {
    Lanes gap[3];
    for (int axis = 0; axis < 3; ++axis) gap[axis] = max(four.min[axis] - high[axis], low[axis] - four.max[axis]);
    const Lanes widest = max(max(gap[0], gap[1]), gap[2]);
    const LaneMask alongX = four.real & (gap[0] >= widest);
    const LaneMask alongY = four.real & ~alongX & (gap[1] >= widest);
    const LaneMask alongZ = four.real & ~alongX & ~alongY;  // a NaN too: the check below turns it down
    const LaneMask along[3] = {alongX, alongY, alongZ};
    for (int axis = 0; axis < 3; ++axis)
      room[axis] = min(room[axis], reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(gap[axis]) & along[axis]) |
                                                           (reinterpret_cast<LaneMask>(most) & ~along[axis])));
  }
  btVector3 by;
  for (int axis = 0; axis < 3; ++axis) {
    const Lanes r = room[axis];
    const float least = std::min(std::min(r[0], r[1]), std::min(r[2], r[3]));
    if (!(least >= kLeastRoom)) return false;
    by[axis] = least * kShare;
  }
  roomMin = lowest - by;
  roomMax = highest + by;
  // The room is checked by the very test the sweeps' boxes get, so a box it meets (by any rounding) is never missed.
  return BoxesNear(roomMin, roomMax, castMin, castMax) == 0;
}

void StaticScenery::WalkSegment(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray,
                                const btVector3& castMin, const btVector3& castMax, BoxBits near) {
  const std::vector<Widened>& widened = WidenedBy(castMin, castMax);
  const auto walk = [&](const Widened& w) {
    btScalar tmin = 1;
    if (btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, w.bounds, tmin, 0, ray.m_lambda_max))
      ray.process(w.proxy);
  };
  if (widened.size() <= kBoxesCounted) {
    // The boxes the segment's box meets are known: the others would fail the slab test too.
    for (; near != 0; near &= near - 1) walk(widened[static_cast<size_t>(__builtin_ctzll(near))]);
    return;
  }
  // Most boxes lie wholly to one side of the segment: the box round the segment turns them away before the slab
  // test, which they would fail too.
  btVector3 lowest = from, highest = from;
  lowest.setMin(to);
  highest.setMax(to);
  for (const Widened& w : widened)
    if (TestAabbAgainstAabb2(lowest, highest, w.bounds[0], w.bounds[1])) walk(w);
}

std::optional<bool> StaticScenery::Touching(Vec3 origin, float radius, const btCollisionObject* object) const {
  for (size_t i = 0; i < touchCount_; ++i) {
    const StartTouch& t = touches_[i];
    if (t.object == object && SameBits(t.origin, origin) && SameBits(t.radius, radius)) return t.touching;
  }
  return std::nullopt;
}

void StaticScenery::NoteTouching(Vec3 origin, float radius, const btCollisionObject* object, bool touching) {
  touches_[nextTouch_] = {origin, radius, object, touching};
  nextTouch_ = (nextTouch_ + 1) % touches_.size();
  touchCount_ = std::min(touchCount_ + 1, touches_.size());
}

}  // namespace rt::physics_detail
