// Bodies and colliders in the Bullet world: who belongs to which body, shapes, and pose sync.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "runtime/core/quat_lanes.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/world_impl.h"
#include "runtime/scene/scene_object.h"

namespace rt::physics_detail {
namespace {

// Bullet by default multiplies the friction of the two objects in a contact, so two with this
// value get 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;

Vec3 Abs(const Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// The scale is baked into the dimensions, so poses carry none; it must come in through Abs. A
// sphere stays round by taking the largest axis: radius 0.5 under scale (1, 3, 2) becomes 1.5.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, const Vec3& scale) {
  switch (d.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(ToBt(d.halfExtents * scale));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(d.radius * std::max({scale.x, scale.y, scale.z}));
    case ShapeKind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float along = scale[axis];
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = d.radius * across;
      // The height runs from tip to tip, while Bullet wants the part between the caps: radius 0.5
      // and height 2 leave 1, and a height below two radii leaves 0, which is a sphere.
      float cylinder = std::max(0.f, d.height * along - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

// The nearest body on the object or above it, among those in the world.
RigidBody* NearestBody(const SceneObject& o, const std::unordered_map<const SceneObject*, RigidBody*>& bodyAt) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    auto it = bodyAt.find(p);
    if (it != bodyAt.end()) return it->second;
  }
  return nullptr;
}

RigidBody* NearestLiveBody(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* b = ComponentCast<RigidBody>(c.get()); b && b->data()) return b;
  return nullptr;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const SceneObject* p = t.object().parent(); p; p = p->parent()) ++d;
  return d;
}

// Lists local poses from the part up to, but not including, the body's object; a part on that
// object itself gives an empty chain.
std::vector<std::pair<Vec3, Quat>> ChainTo(const SceneObject& part, const SceneObject& bodyObject) {
  std::vector<std::pair<Vec3, Quat>> chain;
  for (const SceneObject* o = &part; o && o != &bodyObject; o = o->parent())
    chain.emplace_back(o->transform.localPosition(), o->transform.localRotation());
  return chain;
}

// Lanes of two registers, the second's numbered 4 to 7.
template <int kA, int kB, int kC, int kD>
lanes::Lanes Pair(lanes::Lanes a, lanes::Lanes b) {
  return __builtin_shufflevector(a, b, kA, kB, kC, kD);
}

bool ChainStill(const SceneObject& part, const SceneObject& bodyObject, const std::vector<std::pair<Vec3, Quat>>& chain) {
  size_t i = 0;
  const SceneObject* o = &part;
  for (; o && o != &bodyObject; o = o->parent(), ++i) {
    if (i >= chain.size()) return false;
    if (o->transform.localPosition() != chain[i].first || o->transform.localRotation() != chain[i].second) return false;
  }
  // Running out of parents means the part no longer hangs below the body, and a count that falls
  // short means an object between them was taken out.
  return o == &bodyObject && i == chain.size();
}

}  // namespace

void WorldImpl::SetWorldPoses(const MovedBody* moved, size_t count) {
  using lanes::Lanes;
  for (size_t first = 0; first < count; first += 4) {
    const size_t n = std::min<size_t>(4, count - first);
    // One rotation a lane; the list's room past its end repeats a moved body (the caller's), so every group is
    // read whole and only its moved bodies are given poses.
    Lanes q[4];
    for (size_t i = 0; i < 4; ++i) q[i] = lanes::Load(moved[first + i].transform->worldRotation_);
    const Lanes xy01 = Pair<0, 4, 1, 5>(q[0], q[1]), xy23 = Pair<0, 4, 1, 5>(q[2], q[3]);
    const Lanes zw01 = Pair<2, 6, 3, 7>(q[0], q[1]), zw23 = Pair<2, 6, 3, 7>(q[2], q[3]);
    const Lanes x = Pair<0, 1, 4, 5>(xy01, xy23), y = Pair<2, 3, 6, 7>(xy01, xy23);
    const Lanes z = Pair<0, 1, 4, 5>(zw01, zw23), w = Pair<2, 3, 6, 7>(zw01, zw23);
    // btMatrix3x3::setRotation, entry by entry.
    const Lanes s = 2.f / (((x * x + y * y) + z * z) + w * w);
    const Lanes xs = x * s, ys = y * s, zs = z * s;
    const Lanes wx = w * xs, wy = w * ys, wz = w * zs;
    const Lanes xx = x * xs, xy = x * ys, xz = x * zs;
    const Lanes yy = y * ys, yz = y * zs, zz = z * zs;
    const Lanes one = Lanes{} + 1.f, zero{};
    const Lanes rows[3][3] = {{one - (yy + zz), xy - wz, xz + wy},
                              {xy + wz, one - (xx + zz), yz - wx},
                              {xz - wy, yz + wx, one - (xx + yy)}};
    // Back to one body a lane: each row's three entries and a zero, as btVector3 keeps them.
    Lanes out[3][4];
    for (int r = 0; r < 3; ++r) {
      const Lanes ab01 = Pair<0, 4, 1, 5>(rows[r][0], rows[r][1]), ab23 = Pair<2, 6, 3, 7>(rows[r][0], rows[r][1]);
      const Lanes c01 = Pair<0, 4, 1, 5>(rows[r][2], zero), c23 = Pair<2, 6, 3, 7>(rows[r][2], zero);
      out[r][0] = Pair<0, 1, 4, 5>(ab01, c01);
      out[r][1] = Pair<2, 3, 6, 7>(ab01, c01);
      out[r][2] = Pair<0, 1, 4, 5>(ab23, c23);
      out[r][3] = Pair<2, 3, 6, 7>(ab23, c23);
    }
    for (size_t i = 0; i < n; ++i) {
      // The world position, read with the float after it, which gives way to the origin's zero.
      const Lanes origin = Pair<0, 1, 2, 4>(lanes::LoadFollowed(moved[first + i].transform->worldPosition_), zero);
      btTransform pose;
      for (int r = 0; r < 3; ++r) std::memcpy(static_cast<void*>(&pose.getBasis()[r]), &out[r][i], sizeof(Lanes));
      std::memcpy(static_cast<void*>(&pose.getOrigin()), &origin, sizeof(Lanes));
      moved[first + i].body->setWorldTransform(pose);
    }
  }
}

// Catches up a body whose push WriteBack put off. Unless posePending is set nothing happens, and
// an ordinary transform change waits for PushPoses. Storing the version keeps PushPoses from
// pushing the same pose again.
void FollowTransform(BodyData& d, const Transform& t) {
  if (!d.posePending) return;
  d.posePending = false;
  const uint64_t v = t.version();
  if (v == d.syncedVersion) return;
  d.body->setWorldTransform(WorldPose(t));  // swept from where the last step left it, as at the push
  d.syncedVersion = v;
}

btTransform WorldPose(const Transform& t, const Vec3& localOffset) {
  Quat q = t.rotation();
  Vec3 p = t.position();
  // The offset uses the signed scale, unlike the shape's size: centre (0, 1, 0) under a y scale of
  // -2 lands 2 units below an unrotated object.
  if (localOffset != Vec3(0)) p += q * (t.lossyScale() * localOffset);
  return ToBt(p, q);
}

void WorldImpl::AddBody(RigidBody& rb) {
  auto data = std::make_unique<BodyData>();
  data->serial = nextBodySerial++;
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape);
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = 0.2f;
  info.m_angularSleepingThreshold = 0.3f;
  data->body = std::make_unique<btRigidBody>(info);
  data->tag = ObjectTag{ObjectKind::Body, &rb, nullptr};
  data->body->setUserPointer(&data->tag);
  data->body->setUserIndex(0);  // no collider yet
  btTransform pose = WorldPose(rb.transform());
  data->body->setWorldTransform(pose);
  data->body->setInterpolationWorldTransform(pose);
  data->syncedVersion = rb.transform().version();
  data->depth = Depth(rb.transform());
  rb.data_ = std::move(data);
  ApplyBodySettings(rb, settingsDt > 0 ? settingsDt : 0.02f);
  if (!rb.isKinematic_) {
    rb.data_->body->setLinearVelocity(ToBt(rb.pendingVelocity()));
    rb.data_->body->setAngularVelocity(ToBt(rb.pendingAngularVelocity()));
  }
  // It joins Bullet's world with its shape, at the next step.
  bodies.push_back(&rb);
  membershipDirty = orderDirty = jointsDirty = true;
  SceneryChanged();
  PhysicsWorld::Get().Retain();
}

void WorldImpl::AddBodyToWorld(BodyData& d) {
  // The filters are explicit because Bullet's own choice would put a kinematic body in the static
  // group, which does not pair with static objects, and SetKinematic changes the kind without
  // adding the body again.
  world.addRigidBody(d.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::RemoveBody(RigidBody& rb) {
  if (!rb.data_) return;
  DropJointsOf(rb);
  BodyData& d = *rb.data_;
  for (Collider* c : PartsOf(d)) {
    c->data_->body = nullptr;
    c->data_->inBodyShape = false;
  }
  // Colliders whose own objects followed this body fall back to static (or an ancestor's body).
  for (Collider* c : colliders)
    if (c->data_->body == &rb) c->data_->body = nullptr;
  world.removeRigidBody(d.body.get());
  if (!rb.isKinematic_) {
    rb.SetPending(FromBt(d.body->getLinearVelocity()), FromBt(d.body->getAngularVelocity()));
  }
  chainedBodies.erase(std::remove(chainedBodies.begin(), chainedBodies.end(), &rb), chainedBodies.end());
  rb.data_.reset();
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
  membershipDirty = true;
  SceneryChanged();
  PhysicsWorld::Get().Release();  // may free this world: nothing after
}

void WorldImpl::AddCollider(Collider& c) {
  c.data_ = std::make_unique<ColliderData>();
  colliders.push_back(&c);
  membershipDirty = true;
  SceneryChanged();
  PhysicsWorld::Get().Retain();
}

void WorldImpl::RemoveCollider(Collider& c) {
  if (!c.data_) return;
  ColliderData& d = *c.data_;
  if (d.inBodyShape && d.body && d.body->data_) {
    // The body's shape must not keep pointing at this collider's shape.
    std::vector<Collider*> parts = PartsOf(*d.body->data_);
    parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
    RebuildBodyShape(*d.body, parts);
  }
  RemoveOwnObject(d);
  c.data_.reset();
  colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
  owned.erase(std::remove(owned.begin(), owned.end(), &c), owned.end());
  membershipDirty = true;
  SceneryChanged();
  PhysicsWorld::Get().Release();  // may free this world: nothing after
}

void WorldImpl::RemoveOwnObject(ColliderData& d) {
  if (!d.own) return;
  world.removeCollisionObject(d.own->object.get());
  d.own.reset();
}

void WorldImpl::DetectHierarchyChanges() {
  for (RigidBody* b : chainedBodies) {
    BodyData& d = *b->data_;
    const CompoundInfo& ci = *d.compound;
    for (size_t i = 0; i < ci.parts.size(); ++i)
      if (&ci.parts[i]->object() != &b->object() && !ChainStill(ci.parts[i]->object(), b->object(), ci.chains[i])) {
        d.shapeDirty = true;
        membershipDirty = true;
      }
  }
  for (Collider* c : owned) {
    ColliderData& d = *c->data_;
    uint64_t v = c->transform().version();
    if (v == d.own->poseVersion) continue;
    if (NearestLiveBody(c->object()) != d.body) membershipDirty = true;
    PlaceOwnObject(*c);
  }
}

void WorldImpl::PlaceOwnObject(Collider& c) {
  ColliderData& d = *c.data_;
  if (!d.own) return;
  if (Abs(c.transform().lossyScale()) != d.builtScale) {
    d.shapeDirty = true;
    membershipDirty = true;
  }
  btCollisionObject& o = *d.own->object;
  o.setWorldTransform(WorldPose(c.transform(), c.center()));
  o.setInterpolationWorldTransform(o.getWorldTransform());
  world.updateSingleAabb(&o);
  d.own->poseVersion = c.transform().version();
  if (d.own->tag.kind == ObjectKind::StaticCollider) SceneryChanged();  // not the triggers bodies carry about
}

void WorldImpl::Refresh(float dt) {
  if (dt != settingsDt) {
    settingsDt = dt;
    for (RigidBody* b : bodies) ApplyBodySettings(*b, dt);
  }
  if (membershipDirty) {
    membershipDirty = false;
    SceneryChanged();
    std::unordered_map<const SceneObject*, RigidBody*> bodyAt;
    for (RigidBody* b : bodies) bodyAt.emplace(&b->object(), b);
    std::vector<RigidBody*> touched;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed once no shape refers to them
    for (Collider* c : colliders) {
      ColliderData& d = *c->data_;
      Vec3 scale = Abs(c->transform().lossyScale());
      bool reshaped = false;
      if (d.shapeDirty || !d.shape || scale != d.builtScale) {
        retired.push_back(std::move(d.shape));
        d.shape = MakeShape(c->shape(), scale);
        d.builtScale = scale;
        d.shapeDirty = false;
        reshaped = true;
      }
      RigidBody* owner = NearestBody(c->object(), bodyAt);
      bool part = owner && !c->isTrigger();
      if (d.inBodyShape && d.body && (reshaped || d.body != owner || !part)) touched.push_back(d.body);
      if (part && (reshaped || d.body != owner || !d.inBodyShape)) touched.push_back(owner);
      bool ownChanged = !part && (reshaped || !d.own || d.body != owner || d.own->object->hasContactResponse() == c->isTrigger());
      d.body = owner;
      d.inBodyShape = part;
      if (part) {
        RemoveOwnObject(d);
      } else if (ownChanged) {
        RemoveOwnObject(d);
        d.own = std::make_unique<OwnObject>();
        btCollisionObject& o = *d.own->object;
        d.own->tag = ObjectTag{owner ? ObjectKind::BodyTrigger : ObjectKind::StaticCollider, owner, c};
        o.setUserPointer(&d.own->tag);
        o.setUserIndex(static_cast<int>(c->serial()));
        o.setCollisionShape(d.shape.get());
        o.setFriction(kFriction);
        int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setWorldTransform(WorldPose(c->transform(), c->center()));
        if (owner) {
          world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
          o.forceActivationState(DISABLE_DEACTIVATION);
        } else {
          world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
          o.forceActivationState(ISLAND_SLEEPING);  // met only by awake bodies
        }
        world.updateSingleAabb(&o);
        d.own->poseVersion = c->transform().version();
      }
    }
    owned.clear();
    for (Collider* c : colliders)
      if (c->data_->own) owned.push_back(c);
    for (RigidBody* b : bodies)
      if (b->data_->shapeDirty) touched.push_back(b);
    std::sort(touched.begin(), touched.end(),
              [](RigidBody* x, RigidBody* y) { return x->data_->serial < y->data_->serial; });
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    if (!touched.empty()) {
      std::unordered_map<RigidBody*, std::vector<Collider*>> partsOf;
      for (Collider* c : colliders)
        if (c->data_->inBodyShape) partsOf[c->data_->body].push_back(c);
      for (RigidBody* b : touched) RebuildBodyShape(*b, partsOf[b]);
    }
  }
  if (orderDirty) {
    orderDirty = false;
    std::stable_sort(bodies.begin(), bodies.end(), [](RigidBody* x, RigidBody* y) {
      if (x->data_->depth != y->data_->depth) return x->data_->depth < y->data_->depth;
      return x->data_->serial < y->data_->serial;
    });
  }
  // A joint is made or dropped only when some body joined or left (which marks the joints), or a connected body
  // was set; a connected body that is destroyed leaves the world first. Otherwise every joint is as it was.
  const uint64_t connections = ConnectedBody::changes();
  if (!jointsDirty && connections == connectionsAt) return;
  connectionsAt = connections;
  bool remake = jointsDirty;
  jointsDirty = false;
  for (Joint* j : joints) {
    JointData& jd = *j->data_;
    if (jd.constraint && jd.bodyB != j->connectedBody.get()) DropJoint(jd);
    if (!jd.constraint && (remake || j->connectedBody.get() != jd.bodyB)) MakeJoint(*j);
  }
}

void WorldImpl::RebuildBodyShape(RigidBody& rb, const std::vector<Collider*>& parts) {
  BodyData& d = *rb.data_;
  FollowTransform(d, rb.transform());  // it re-enters the broadphase bounded at its Bullet pose
  world.removeRigidBody(d.body.get());
  auto oldCompound = std::move(d.compound);  // freed after the body lets go of it
  btCollisionShape* shape = &emptyShape;
  d.tag.collider = nullptr;
  if (parts.size() == 1 && &parts[0]->object() == &rb.object() && parts[0]->center() == Vec3(0)) {
    shape = parts[0]->data_->shape.get();
    d.tag.collider = parts[0];
  } else if (!parts.empty()) {
    d.compound = std::make_unique<CompoundInfo>();
    btTransform toBody = WorldPose(rb.transform()).inverse();
    for (Collider* c : parts) {
      c->data_->shape->setUserPointer(c);
      d.compound->shape.addChildShape(toBody * WorldPose(c->transform(), c->center()), c->data_->shape.get());
      d.compound->parts.push_back(c);
      d.compound->chains.push_back(ChainTo(c->object(), rb.object()));
    }
    shape = &d.compound->shape;
  }
  // Only a part below the body's own object has a chain of poses to check each step.
  const bool chained = d.compound && std::any_of(d.compound->parts.begin(), d.compound->parts.end(),
                                                 [&](const Collider* c) { return &c->object() != &rb.object(); });
  auto listed = std::find(chainedBodies.begin(), chainedBodies.end(), &rb);
  if (chained && listed == chainedBodies.end()) chainedBodies.push_back(&rb);
  if (!chained && listed != chainedBodies.end()) chainedBodies.erase(listed);
  d.body->setUserIndex(d.tag.collider ? static_cast<int>(d.tag.collider->serial()) : 0);
  d.body->setCollisionShape(shape);
  d.shapeDirty = false;
  ApplyBodySettings(rb, settingsDt > 0 ? settingsDt : 0.02f);
  AddBodyToWorld(d);
  d.body->activate(true);
}

btVector3 LocalInertia(const BodyData& d, float mass) {
  const btCollisionShape* shape = d.body->getCollisionShape();
  btVector3 inertia(0, 0, 0);
  if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(mass, inertia);
  // The value equals that of a solid sphere of radius 0.5 (0.4 * mass * 0.25), so mass 2 gives 0.2
  // per axis.
  if (inertia.isZero()) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a shapeless body still turns
  return inertia;
}

void WorldImpl::PushPoses() {
  // Depths change only with a parent.
  const uint64_t parentChanges = SceneObject::parentChanges();
  const bool depthsMayChange = parentChanges != depthsAt;
  depthsAt = parentChanges;
  // Room for every body and three more, so gathering the moved ones is a store each and the last group of four
  // can be read whole.
  if (movedKinematic.size() < bodies.size() + 3) movedKinematic.resize(bodies.size() + 3);
  MovedBody* moved = movedKinematic.data();
  for (RigidBody* b : bodies) {
    BodyData& d = *b->data_;
    const Transform& t = b->transform();
    if (depthsMayChange)
      if (int depth = Depth(t); depth != d.depth) {
        d.depth = depth;
        orderDirty = true;
      }
    if (b->isKinematic_) {
      // Marked changed, it has nearly always moved since it was pushed, and its world pose is about to be worked
      // out for the push: working it out first makes its version the one the pose keeps, instead of the same
      // number found by a walk up the changed ancestors.
      if (!t.worldPoseKept()) t.WorkOutWorldPose();
      const uint64_t v = t.worldVersion_;  // the pose is kept now
      if (v != d.syncedVersion) {
        // Swept from its last pose, so it pushes what it meets.
        moved->body = d.body.get();
        moved->transform = &t;
        ++moved;
        d.syncedVersion = v;
        d.posePending = false;
      }
      d.velocityBeforeStep = FromBt(d.body->getLinearVelocity());
      continue;
    }
    btRigidBody& body = *d.body;
    const uint64_t v = t.version();
    if (v != d.syncedVersion) {
      btTransform pose = WorldPose(t);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      d.syncedVersion = v;
      d.posePending = false;
    }
    btVector3 w = body.getAngularVelocity();
    float cap = b->maxAngularVelocity;
    if (cap >= 0 && w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
    d.velocityBeforeStep = FromBt(body.getLinearVelocity());
  }
  // Nothing above reads a body's Bullet pose, so the moved ones are given theirs together.
  const size_t movedCount = static_cast<size_t>(moved - movedKinematic.data());
  if (movedCount > 0) {
    std::fill(moved, moved + 3, movedKinematic.front());
    SetWorldPoses(movedKinematic.data(), movedCount);
  }
  if (orderDirty) {
    orderDirty = false;
    std::stable_sort(bodies.begin(), bodies.end(), [](RigidBody* x, RigidBody* y) {
      if (x->data_->depth != y->data_->depth) return x->data_->depth < y->data_->depth;
      return x->data_->serial < y->data_->serial;
    });
  }
}

void WorldImpl::ApplyGravity() {
  Vec3 g = Physics::gravity();
  // Leaving early matters: the loop below wakes bodies, so running it at each step would keep them
  // from sleeping.
  if (g == appliedGravity) return;
  appliedGravity = g;
  world.setGravity(ToBt(g));
  for (RigidBody* b : bodies) {
    if (b->isKinematic_ || !b->useGravity_) continue;
    // Setting gravity on Bullet's world passes sleeping bodies by, so they are reached here. A
    // kinematic body gets the current gravity from ApplyBodySettings when it turns dynamic.
    b->data_->body->setGravity(ToBt(g));
    b->data_->body->activate(true);
  }
}

void WorldImpl::WriteBack() {
  // Parents first: a child's local pose is worked out against its parent's new pose.
  for (RigidBody* b : bodies) {
    BodyData& d = *b->data_;
    Transform& t = b->transform();
    if (b->isKinematic_) {
      // Riding on a body just written: it follows at the next push, which would push it again anyway once its
      // own animation moves it; until then whatever reads its Bullet pose brings it along first. The push left
      // every body's world pose worked out, and bodies are written parents first, so a pose no longer kept is
      // one a body above this one moved (FollowTransform still compares versions).
      if (!t.worldPoseKept()) d.posePending = true;
      continue;
    }
    bool awake = d.body->isActive();
    if (!awake && !d.awakeAtWrite && t.version() == d.syncedVersion) continue;  // asleep and left alone
    d.awakeAtWrite = awake;
    const btTransform& pose = d.body->getWorldTransform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // The write took the pose clock's newest tick, so no ancestor's is newer: it is the transform's version, read
    // without the walk up that a pose marked changed takes.
    d.syncedVersion = t.localVersion();
  }
}

}  // namespace rt::physics_detail
