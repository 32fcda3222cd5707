#pragma once
// What a collision callback receives: the collider hit, its body, the contact points, the approach speed.
#include <vector>

#include "runtime/core/math.h"

namespace rt {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point{0, 0, 0};        // world position
  Vec3 normal{0, 1, 0};       // from the other collider towards this one
  float separation = 0;       // negative when the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Valid during the callback only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the receiver's side
  RigidBody* rigidbody = nullptr;    // the other collider's body; nullptr for a static collider
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0, 0, 0};  // the other side's velocity minus this side's, just before the contact

  SceneObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace rt
