/*
 * Mirrors a game's Bullet world in a second, plain one whose steps can be timed alone. SyncFrom
 * compares a signature of the game world with the one kept from the last call, rebuilds the copy
 * when they differ, and then copies each object's motion state. Step advances the copy without
 * touching the game. It relies on SyncFrom having run, and does nothing until then. The copies
 * share no shape, body or constraint with the game: the world class owns them all and frees them
 * in dependency order.
 */
#pragma once
// The physical floor: a plain Bullet world holding copies of the game's bodies, shapes and joints, given the
// game world's state right before each of the game's steps and stepped on its own, so its cost is Bullet's alone.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/physics/physics_world.h"

namespace bench {

// The game's pair rule, restated on Bullet's own data: a body's own shapes never meet, two solids meet only
// when one is dynamic, a trigger meets anything that is not static. A copy's user pointer names the copy that
// carries it, as cheap to read as the game's own tag.
class RawFilter : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  // Bullet asks this for each overlapping pair before it makes a collision algorithm, so a refusal
  // here saves the whole narrow phase for that pair.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // Bullet's own test goes first: it turns down pairs in which both objects are inactive, and
    // bodies told to ignore each other, as jointed ones may be.
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const void* ca = a->getUserPointer();
    const void* cb = b->getUserPointer();
    // The null test matters: two objects without a carrier both hold null, and must not pass for
    // parts of one body.
    if (ca && ca == cb) return false;
    // An object flagged both static and kinematic counts as kinematic here, since it can be moved.
    auto isStatic = [](const btCollisionObject* o) { return o->isStaticObject() && !o->isKinematicObject(); };
    // One object without contact response makes this a trigger pair, which needs just one side
    // that is not static. A static trigger meets a kinematic door, and a kinematic trigger meets a
    // static floor, but a static trigger and a static wall are refused.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return !isStatic(a) || !isStatic(b);
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
  }
};

class RawBulletWorld {
 public:
  // Copies the game's world when its make-up changed since the last call, then its state; untimed work.
  void SyncFrom(const btDiscreteDynamicsWorld& game) {
    // The signature is taken before any stored game pointer is followed. Objects that the game has
    // since destroyed change the list, so the rebuild drops their entries in time for the loop
    // below.
    std::vector<const void*> signature = Signature(game);
    if (!world_ || signature != signature_) Rebuild(game);
    signature_ = std::move(signature);
    for (auto& [from, to] : objects_) CopyState(*from, *to);
  }

  void Step(int steps, float dt) {
    if (!world_) return;
    // Zero substeps puts Bullet in variable step mode: each call simulates exactly one step of dt,
    // with no accumulator and no interpolation left over between calls.
    for (int i = 0; i < steps; ++i) world_->stepSimulation(dt, 0, dt);
  }

  int objectCount() const { return world_ ? world_->getNumCollisionObjects() : 0; }
  int constraintCount() const { return world_ ? world_->getNumConstraints() : 0; }
  // Counts the contact caches the dispatcher holds, which may include pairs that overlap in bounds
  // but have no contact points.
  int manifoldCount() const { return dispatcher_ ? dispatcher_->getNumManifolds() : 0; }

  ~RawBulletWorld() { Clear(); }

 private:
  // What a rebuild depends on: the objects, their shapes and flags, the constraints.
  static std::vector<const void*> Signature(const btDiscreteDynamicsWorld& game) {
    std::vector<const void*> s;
    const btCollisionObjectArray& objects = game.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* o = objects[i];
      s.push_back(o);
      s.push_back(o->getCollisionShape());
      s.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(o->getCollisionFlags())));
      // The inverse mass is scaled before the cast drops its fraction: a mass of 2 gives 0.5 and
      // is stored as 500000, while an immovable body gives 0.
      if (auto* b = btRigidBody::upcast(o))
        s.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(b->getInvMass() * 1e6f)));
    }
    for (int i = 0; i < game.getNumConstraints(); ++i)
      s.push_back(const_cast<btDiscreteDynamicsWorld&>(game).getConstraint(i));
    return s;
  }

  // Returns a borrowed pointer; shapes_ keeps the ownership until Clear. Each call makes a new
  // copy, even for a shape that several game objects share.
  btCollisionShape* CloneShape(const btCollisionShape* shape) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        copy = std::make_unique<btBoxShape>(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(shape)->getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(shape);
        // Bullet's constructors take the length of the cylinder part without its caps. A radius of
        // 0.5 and a half height of 1 give h = 2, for a capsule 3 long in all.
        float r = c->getRadius(), h = 2 * c->getHalfHeight();
        if (c->getUpAxis() == 0) copy = std::make_unique<btCapsuleShapeX>(r, h);
        else if (c->getUpAxis() == 2) copy = std::make_unique<btCapsuleShapeZ>(r, h);
        else copy = std::make_unique<btCapsuleShape>(r, h);
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCompoundShape*>(shape);
        // The child tree is built only if the source has one, so looking up children costs the
        // same kind of work. Children are cloned by recursion and land in shapes_ ahead of their
        // parent.
        auto compound = std::make_unique<btCompoundShape>(c->getDynamicAabbTree() != nullptr);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
          compound->addChildShape(c->getChildTransform(i), CloneShape(c->getChildShape(i)));
        copy = std::move(compound);
        break;
      }
      default:
        // Other shape types become an empty shape: the object still exists and is counted, but
        // makes no contacts.
        copy = std::make_unique<btEmptyShape>();
        break;
    }
    // For a box this leaves the outer size alone: it was built from extents that include the
    // margin, and Bullet adjusts the inner core when the margin changes.
    copy->setMargin(shape->getMargin());
    shapes_.push_back(std::move(copy));
    return shapes_.back().get();
  }

  void Rebuild(const btDiscreteDynamicsWorld& game) {
    Clear();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<RawFilter>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Bullet now refreshes bounds only for active objects in a step, which is why CopyState has to
    // update those of inactive ones that moved.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(game.getGravity());
    std::unordered_map<const btCollisionObject*, btCollisionObject*> copyOf;
    const btCollisionObjectArray& objects = game.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* from = objects[i];
      btCollisionShape* shape = CloneShape(from->getCollisionShape());
      const btBroadphaseProxy* proxy = from->getBroadphaseHandle();
      // An object without a broadphase proxy has no filter to copy, so it gets Bullet's defaults.
      int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
      int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
      btCollisionObject* to;
      if (const btRigidBody* b = btRigidBody::upcast(from)) {
        // Bullet stores inverses and its constructor wants plain values. An inverse mass of 0.25
        // becomes 4, and 0 stays 0, Bullet's mark for a body that forces cannot move; the inertia
        // is treated the same way on each axis.
        float mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
        btVector3 inv = b->getInvInertiaDiagLocal();
        btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_linearDamping = b->getLinearDamping();
        info.m_angularDamping = b->getAngularDamping();
        info.m_friction = b->getFriction();
        info.m_restitution = b->getRestitution();
        info.m_linearSleepingThreshold = b->getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = b->getAngularSleepingThreshold();
        auto body = std::make_unique<btRigidBody>(info);
        // Flags are set before the body joins the world, because addRigidBody reads them to decide
        // whether the body is static and whether it takes the world's gravity.
        body->setCollisionFlags(b->getCollisionFlags());
        body->setFlags(b->getFlags());
        body->setLinearFactor(b->getLinearFactor());
        body->setAngularFactor(b->getAngularFactor());
        body->setCcdMotionThreshold(b->getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(b->getCcdSweptSphereRadius());
        world_->addRigidBody(body.get(), group, mask);
        // This must follow addRigidBody, which may overwrite the body's gravity with the world's.
        body->setGravity(b->getGravity());
        to = body.get();
        owned_.push_back(std::move(body));
      } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setCollisionFlags(from->getCollisionFlags());
        object->setFriction(from->getFriction());
        object->setCcdMotionThreshold(from->getCcdMotionThreshold());
        object->setCcdSweptSphereRadius(from->getCcdSweptSphereRadius());
        world_->addCollisionObject(object.get(), group, mask);
        to = object.get();
        owned_.push_back(std::move(object));
      }
      copyOf[from] = to;
      objects_.emplace_back(from, to);
    }
    // A second pass, since a carrier can come later in the list than the objects it carries.
    // Objects without a copied carrier keep a null user pointer.
    for (auto& [from, to] : objects_)
      if (const btRigidBody* carrier = rt::PhysicsWorld::CarryingBody(*from))
        if (auto it = copyOf.find(carrier); it != copyOf.end()) to->setUserPointer(it->second);
    auto& g = const_cast<btDiscreteDynamicsWorld&>(game);
    auto bodyCopy = [&](btRigidBody& b) -> btRigidBody& {
      auto it = copyOf.find(&b);
      // A joint to the world uses Bullet's shared fixed body, which is not among the world's
      // objects, so a failed lookup attaches the copy to that same fixed body.
      return it == copyOf.end() ? btTypedConstraint::getFixedBody() : *btRigidBody::upcast(it->second);
    };
    for (int i = 0; i < g.getNumConstraints(); ++i) {
      btTypedConstraint* c = g.getConstraint(i);
      btRigidBody& a = bodyCopy(c->getRigidBodyA());
      btRigidBody& b = bodyCopy(c->getRigidBodyB());
      std::unique_ptr<btTypedConstraint> made;
      if (c->getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
        auto* ct = static_cast<btConeTwistConstraint*>(c);
        auto copy = std::make_unique<btConeTwistConstraint>(a, b, ct->getAFrame(), ct->getBFrame());
        copy->setLimit(ct->getSwingSpan1(), ct->getSwingSpan2(), ct->getTwistSpan(), ct->getLimitSoftness(),
                       ct->getBiasFactor(), ct->getRelaxationFactor());
        made = std::move(copy);
      } else if (c->getConstraintType() == HINGE_CONSTRAINT_TYPE) {
        auto* h = static_cast<btHingeConstraint*>(c);
        auto copy = std::make_unique<btHingeConstraint>(a, b, h->getAFrame(), h->getBFrame(), h->getUseReferenceFrameA());
        if (h->hasLimit()) copy->setLimit(h->getLowerLimit(), h->getUpperLimit());
        made = std::move(copy);
      } else {
        // Only cone twist and hinge constraints are copied, so constraintCount can be lower than
        // the game's count.
        continue;
      }
      // Asked of the game's bodies, whose ignore lists record how the joint was added: if they
      // ignore each other, the copy is added with collisions between the linked pair disabled.
      bool linkedCollide = c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB());
      world_->addConstraint(made.get(), !linkedCollide);
      constraints_.push_back(std::move(made));
    }
  }

  void CopyState(const btCollisionObject& from, btCollisionObject& to) {
    // Compared before the next line overwrites the old transform, or nothing would ever seem to
    // have moved.
    bool moved = !(from.getWorldTransform() == to.getWorldTransform());
    to.setWorldTransform(from.getWorldTransform());
    to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
    // The forced form is needed because setActivationState will not leave the states that disable
    // deactivation or simulation.
    to.forceActivationState(from.getActivationState());
    to.setDeactivationTime(from.getDeactivationTime());
    if (const btRigidBody* b = btRigidBody::upcast(&from)) {
      btRigidBody* t = btRigidBody::upcast(&to);
      t->setLinearVelocity(b->getLinearVelocity());
      t->setAngularVelocity(b->getAngularVelocity());
      t->setInterpolationLinearVelocity(b->getInterpolationLinearVelocity());
      t->setInterpolationAngularVelocity(b->getInterpolationAngularVelocity());
      t->setGravity(b->getGravity());
      t->setDamping(b->getLinearDamping(), b->getAngularDamping());
    }
    // An awake object's bounds are Bullet's to bring up to date at the start of its step, as they are in the
    // game's world, so the broadphase work of everything that moved stays in the timed step; only objects the
    // step leaves alone (asleep, or static) are re-bounded here.
    if (moved && !to.isActive()) world_->updateSingleAabb(&to);
  }

  // Constraints leave the world while their bodies are still alive, because removal edits the
  // bodies' constraint lists. removeCollisionObject serves both kinds in owned_, passing rigid
  // bodies on to removeRigidBody.
  void Clear() {
    if (world_) {
      for (auto& c : constraints_) world_->removeConstraint(c.get());
      for (auto& o : owned_) world_->removeCollisionObject(o.get());
    }
    // Users are freed before what they point to: constraints, then bodies, then shapes. Below, the
    // world goes before the solver, broadphase and dispatcher it refers to, and the configuration
    // goes last because the dispatcher uses its memory pools.
    constraints_.clear();
    owned_.clear();
    shapes_.clear();
    objects_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
  }

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<RawFilter> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> owned_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  // Pairs of game object and copy. Neither side is owned here: the game owns the first, owned_ the
  // second.
  std::vector<std::pair<const btCollisionObject*, btCollisionObject*>> objects_;
  std::vector<const void*> signature_;
};

}  // namespace bench
