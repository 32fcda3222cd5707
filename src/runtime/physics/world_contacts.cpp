// Contacts: which pairs meet, which touches began in a step, and handing them out after the step.
#include <algorithm>

#include "runtime/loop/engine.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/world_impl.h"
#include "runtime/scene/scene_object.h"

namespace rt::physics_detail {
namespace {

// Solids count as touching a little before they meet, so resting contacts do not flicker; triggers on overlap.
constexpr float kSolidTouch = 0.01f;
constexpr float kTriggerTouch = 0.0f;

bool IsDynamicBody(const ObjectTag& t) { return t.kind == ObjectKind::Body && !t.body->isKinematic(); }

Collider* ColliderAt(const btCollisionObject* o, int childIndex) {
  const ObjectTag* tag = TagOf(o);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape || !shape->isCompound()) return nullptr;
  auto* compound = static_cast<const btCompoundShape*>(shape);
  if (compound->getNumChildShapes() == 0) return nullptr;
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
  return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

Vec3 VelocityOf(const Collider& c) {
  const ColliderData* d = c.data();
  if (!d || !d->body || !d->body->data()) return Vec3(0);
  return d->body->data()->velocityBeforeStep;
}

uint64_t PairOf(uint32_t x, uint32_t y) {
  return x < y ? (uint64_t(x) << 32) | y : (uint64_t(y) << 32) | x;
}

bool Live(const Collider* c) { return c && c->data() && c->enabled() && c->object().activeInHierarchy(); }

// Components on the collider's object, then on its body's object when the body sits on an ancestor, leaving out
// those whose class does nothing with this kind of contact (calling them would do nothing); into `out` from entry
// `n` on, whose entries keep their handles until overwritten. Returns the entry after the last.
size_t Receivers(Collider& c, bool trigger, std::vector<Ref<Component>>& out, size_t n) {
  auto addFrom = [&](const SceneObject& o) {
    for (auto& owned : o.components()) {
      Component* comp = owned.get();
      if (!(trigger ? comp->HandlesTriggers() : comp->HandlesCollisions())) continue;
      if (n == out.size())
        out.emplace_back(comp);
      else if (out[n].get() != comp)
        out[n] = comp;
      ++n;
    }
  };
  addFrom(c.object());
  RigidBody* body = c.data() ? c.data()->body : nullptr;
  if (body && &body->object() != &c.object()) addFrom(body->object());
  return n;
}

}  // namespace

bool ContactFilter::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  const ObjectTag* ta = TagOf(a);
  const ObjectTag* tb = TagOf(b);
  if (!ta || !tb) return true;  // objects someone else put in the world
  if (ta->body && ta->body == tb->body) return false;
  if (!a->hasContactResponse() || !b->hasContactResponse())
    return ta->kind != ObjectKind::StaticCollider || tb->kind != ObjectKind::StaticCollider;
  return IsDynamicBody(*ta) || IsDynamicBody(*tb);
}

void WorldImpl::CollectContacts() {
  // First pass, every step: which collider pairs have points, and whether any point touches. Objects carry
  // their one collider's serial (0 for a compound, -1 for objects someone else added).
  seen.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    int ia = oa->getUserIndex(), ib = ob->getUserIndex();
    if (ia < 0 || ib < 0) continue;
    bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
    float touch = trigger ? kTriggerTouch : kSolidTouch;
    auto index = static_cast<uint32_t>(i);
    if (ia > 0 && ib > 0) {
      bool touching = false;
      for (int p = 0; p < points && !touching; ++p) touching = m->getContactPoint(p).getDistance() <= touch;
      seen.push_back(Seen{{PairOf(uint32_t(ia), uint32_t(ib)), trigger}, index, touching, uint32_t(seen.size())});
      continue;
    }
    uint64_t last = 0;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      Collider* ca = ColliderAt(oa, pt.m_index0);
      Collider* cb = ColliderAt(ob, pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      uint64_t pair = PairOf(ca->serial(), cb->serial());
      if (pair != last) {
        last = pair;
        seen.push_back(Seen{{pair, trigger}, index, false, uint32_t(seen.size())});
      }
      if (pt.getDistance() <= touch) seen.back().touching = true;
    }
  }
  SortSeen();

  // Second pass: pairs that began touching in this step get their full report. Both lists are sorted, so one
  // walk along the last step's pairs finds which were in touch.
  begun.Clear();
  std::vector<ContactKey>& nowActive = nextActive;
  nowActive.clear();
  auto before = active.begin();
  for (size_t i = 0; i < seen.size();) {
    size_t j = i;
    bool touching = false;
    for (; j < seen.size() && seen[j].key == seen[i].key; ++j) touching = touching || seen[j].touching;
    while (before != active.end() && *before < seen[i].key) ++before;
    bool was = before != active.end() && *before == seen[i].key;
    if (was || touching) nowActive.push_back(seen[i].key);
    if (!was && touching) Report(seen.data() + i, seen.data() + j);
    i = j;
  }
  std::swap(active, nowActive);
}

void WorldImpl::SortSeen() {
  // By pair; manifolds of one pair keep the order they were found in. Bullet keeps its manifolds from step to
  // step, so the pairs mostly come as they came in the last step, and then they sort the same way.
  bool same = seen.size() == lastSeenKeys.size();
  for (size_t i = 0; same && i < seen.size(); ++i) same = seen[i].key == lastSeenKeys[i];
  if (same) {
    sortedSeen.clear();
    for (uint32_t from : lastSortedOrder) sortedSeen.push_back(seen[from]);
    seen.swap(sortedSeen);
    return;
  }
  lastSeenKeys.clear();
  for (const Seen& x : seen) lastSeenKeys.push_back(x.key);
  std::sort(seen.begin(), seen.end(), [](const Seen& x, const Seen& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.order < y.order;
  });
  lastSortedOrder.clear();
  for (const Seen& x : seen) lastSortedOrder.push_back(x.order);
}

void WorldImpl::Report(const Seen* first, const Seen* last) {
  if (begun.count == begun.contacts.size()) begun.contacts.emplace_back();
  Contact& c = begun.contacts[begun.count];
  c.key = first->key;
  c.firstPoint = static_cast<uint32_t>(begun.points.size());
  Collider* a = nullptr;
  Collider* b = nullptr;
  for (const Seen* s = first; s != last; ++s) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(static_cast<int>(s->manifold));
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      Collider* ca = ColliderAt(m->getBody0(), pt.m_index0);
      Collider* cb = ColliderAt(m->getBody1(), pt.m_index1);
      if (!ca || !cb || PairOf(ca->serial(), cb->serial()) != c.key.pair) continue;
      bool forward = ca->serial() < cb->serial();
      if (!a) {
        a = forward ? ca : cb;
        b = forward ? cb : ca;
      }
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      if (!forward) normal = -normal;
      Vec3 where = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      begun.points.push_back(ContactPoint{where, normal, pt.getDistance(), a, b});
    }
  }
  if (!a) return;
  c.pointCount = static_cast<uint32_t>(begun.points.size()) - c.firstPoint;
  // A slot that held the same collider keeps its handle.
  if (c.a.get() != a) c.a = a;
  if (c.b.get() != b) c.b = b;
  c.velocityA = VelocityOf(*a);
  c.velocityB = VelocityOf(*b);
  ++begun.count;
}

void WorldImpl::Dispatch() {
  if (begun.count == 0) return;
  // The callbacks are the game's time, not the simulation's.
  struct Charge {
    bool timed = Engine::HasCurrent() && Engine::Current().timingPhases();
    int64_t start = timed ? PhaseClockNow() : 0;
    ~Charge() {
      if (timed && Engine::HasCurrent())
        Engine::Current().ChargePhase(FramePhase::Physics, FramePhase::Contacts, PhaseClockNow() - start);
    }
  } charge;
  // Callbacks may switch colliders and bodies; the list handed out is this step's. It takes the room of the list
  // handed out last and gives its own back afterwards; a step run from a callback finds a list of its own.
  ContactList list;
  std::swap(list, spareContacts);
  std::swap(list, begun);
  std::vector<Ref<Component>> receivers;  // every side's, one after the other
  std::swap(receivers, receiverRoom);
  size_t receiverEnd = 0;
  for (size_t i = 0; i < list.count; ++i) {
    Contact& c = list.contacts[i];
    if (!Live(c.a.get()) || !Live(c.b.get())) continue;
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? c.a.get() : c.b.get();
      Collider* other = side == 0 ? c.b.get() : c.a.get();
      if (!Live(self) || !Live(other)) break;  // a callback switched one off
      const size_t firstReceiver = receiverEnd;
      receiverEnd = Receivers(*self, c.key.trigger, receivers, receiverEnd);
      if (receiverEnd == firstReceiver) continue;  // nobody on this side to tell
      if (c.key.trigger) {
        for (size_t r = firstReceiver; r < receiverEnd; ++r)
          if (Component* comp = receivers[r].get(); comp && !comp->destroyed() && Live(other))
            comp->OnTriggerEnter(*other);
        continue;
      }
      Collision fresh;
      Collision& report = Physics::reuseCollisionCallbacks ? reused : fresh;
      report.collider = other;
      report.thisCollider = self;
      report.rigidbody = other->data() ? other->data()->body : nullptr;
      report.contacts.clear();
      for (uint32_t p = c.firstPoint; p < c.firstPoint + c.pointCount; ++p) {
        ContactPoint q = list.points[p];
        if (side == 1) q.normal = -q.normal;
        q.thisCollider = self;
        q.otherCollider = other;
        report.contacts.push_back(q);
      }
      Vec3 vs = side == 0 ? c.velocityA : c.velocityB;
      Vec3 vo = side == 0 ? c.velocityB : c.velocityA;
      report.relativeVelocity = vo - vs;
      for (size_t r = firstReceiver; r < receiverEnd; ++r)
        if (Component* comp = receivers[r].get(); comp && !comp->destroyed()) comp->OnCollisionEnter(report);
    }
  }
  list.Clear();
  std::swap(spareContacts, list);
  // This step's receivers keep their handles until the next dispatch, so a component that receives again takes no
  // new one; the list held before becomes the room for the next.
  std::swap(heldReceivers, receivers);
  std::swap(receiverRoom, receivers);
}

}  // namespace rt::physics_detail
