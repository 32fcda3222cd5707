#pragma once
// Private to the physics module: the Bullet world and the bookkeeping around one step.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "runtime/physics/collision.h"
#include "runtime/physics/physics_detail.h"
#include "runtime/physics/static_scenery.h"

namespace rt {
class StepObserver;
}

namespace rt::physics_detail {

// Decides which overlapping pairs get contacts: a body's own shapes never meet, two solids meet only when
// one of them is a dynamic body, and a trigger meets anything that is not static.
class ContactFilter : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct ContactKey {
  uint64_t pair = 0;  // the two collider serials, lower one high
  bool trigger = false;
  auto operator<=>(const ContactKey&) const = default;
};

// One collider pair seen in one manifold during a step.
struct Seen {
  ContactKey key;
  uint32_t manifold;  // index in the dispatcher's list
  bool touching;
  uint32_t order;  // place in the step's list as found
};

struct Contact {
  ContactKey key;
  Ref<Collider> a, b;  // a has the lower serial
  uint32_t firstPoint = 0, pointCount = 0;  // in the list's points, seen from a: normals point from b towards a
  Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

// The touches one step began, for handing out after it. Kept from step to step with its room: its first `count`
// entries are this step's, and the ones after keep their handles, so taking a handle to the same collider again
// makes nothing new.
struct ContactList {
  std::vector<Contact> contacts;
  std::vector<ContactPoint> points;
  size_t count = 0;
  void Clear() {
    count = 0;
    points.clear();
  }
};

// A kinematic body moved since the last push, with the transform it follows (its world pose worked out).
struct MovedBody {
  btRigidBody* body;
  const Transform* transform;
};

struct WorldImpl {
  // Mostly Bullet's world objects, so it lives in Bullet's (aligned) memory like the rest of Bullet's state.
  BT_DECLARE_ALIGNED_ALLOCATOR();
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;
  // The running engine's world, or null when there is none (for the module's queries and placements).
  static WorldImpl* Existing();

  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void ColliderChanged() {
    membershipDirty = true;
    SceneryChanged();
  }
  // Takes a new revision, from one clock for every world, whenever what a query of the fixed scenery meets may
  // have changed.
  void SceneryChanged();

  // The step, in order.
  void Step(float dt, StepObserver* observer);
  void DetectHierarchyChanges();
  void Refresh(float dt);
  void PushPoses();
  // Gives each of `count` moved bodies its transform's world pose: Bullet's matrix of each rotation
  // (btMatrix3x3::setRotation) worked out for four bodies at a time, one body a lane, each entry by the very
  // operations Bullet gives it. The list is read in whole groups of four: up to three entries past `count` must be
  // readable (any moved body; they are given nothing).
  static void SetWorldPoses(const MovedBody* first, size_t count);
  void ApplyGravity();
  void WriteBack();
  void CollectContacts();
  void SortSeen();
  void Report(const Seen* first, const Seen* last);
  void Dispatch();

  // Shapes and membership.
  void RebuildBodyShape(RigidBody& body, const std::vector<Collider*>& parts);
  void PlaceOwnObject(Collider& collider);
  void RemoveOwnObject(ColliderData& data);
  void AddBodyToWorld(BodyData& data);
  // Joints.
  void MakeJoint(Joint& joint);
  void DropJoint(JointData& data);
  void DropJointsOf(const RigidBody& body);

  btDefaultCollisionConfiguration config;
  ContactFilter dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;

  std::vector<RigidBody*> bodies;  // parents before children
  std::vector<RigidBody*> chainedBodies;  // those with a part below their own object, for the parts' checks
  std::vector<Collider*> colliders;
  std::vector<Collider*> owned;  // colliders with collision objects of their own
  std::vector<Joint*> joints;
  std::vector<MovedBody> movedKinematic;  // room for the push to list the moved kinematic bodies in
  bool membershipDirty = true;
  bool orderDirty = true;
  bool jointsDirty = true;
  uint64_t connectionsAt = ~uint64_t(0);  // the count of connected bodies set when the joints were last looked at
  uint64_t depthsAt = ~uint64_t(0);  // the count of parent changes when the bodies' depths were last worked out
  Vec3 appliedGravity{0, 0, 0};
  float settingsDt = 0;  // step time the bodies' damping was worked out for
  int64_t steps = 0;
  uint64_t sceneryRevision = 0;
  StaticScenery staticScenery;  // the fixed scenery alone, for its queries; brought in step by them
  uint32_t nextBodySerial = 1;

  std::vector<ContactKey> active;  // pairs in touch after the last step, sorted
  std::vector<ContactKey> nextActive;  // the list being made by a step, kept for its room
  std::vector<Seen> seen;
  std::vector<Seen> sortedSeen;
  std::vector<ContactKey> lastSeenKeys;    // the last step's pairs as found
  std::vector<uint32_t> lastSortedOrder;   // and where each of its sorted entries was found
  ContactList begun;
  ContactList spareContacts;  // the last list handed out, for its room
  std::vector<Ref<Component>> heldReceivers;  // the last dispatch's receivers, so their handles stay made
  std::vector<Ref<Component>> receiverRoom;  // the dispatch before's, for its room
  Collision reused;
};

}  // namespace rt::physics_detail
