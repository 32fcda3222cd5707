#pragma once
// Small scenes for physics tests: bodies and colliders in a few lines, and a component that records contacts.
#include <string>
#include <vector>

#include "runtime/physics/box_collider.h"
#include "runtime/physics/capsule_collider.h"
#include "runtime/physics/collision.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/physics/sphere_collider.h"
#include "support/test_world.h"

namespace testing_support {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

// Records what reaches it; works while switched off too, as contact callbacks do.
class ContactRecorder : public rt::Component {
 public:
  struct Hit {
    std::string other;          // the other collider's object
    std::string otherBody;      // its body's object, or empty
    std::string self;           // the receiver's collider's object
    int points = 0;
    rt::Vec3 relativeVelocity{0};
    rt::Vec3 normal{0};
    const rt::Collision* report = nullptr;
    rt::Vec3 receiverPosition{0};  // this object's position when called
  };
  std::vector<std::string> triggers;
  std::vector<Hit> hits;

  void OnTriggerEnter(rt::Collider& other) override { triggers.push_back(other.object().name.str()); }
  void OnCollisionEnter(const rt::Collision& c) override {
    Hit h;
    h.other = c.collider->object().name;
    h.otherBody = c.rigidbody ? c.rigidbody->object().name : "";
    h.self = c.thisCollider->object().name;
    h.points = c.contactCount();
    h.relativeVelocity = c.relativeVelocity;
    h.normal = c.contactCount() ? c.GetContact(0).normal : rt::Vec3(0);
    h.report = &c;
    h.receiverPosition = transform().position();
    hits.push_back(h);
  }
};

struct Scene {
  testing_support::TestWorld& world;

  rt::SceneObject* Object(const std::string& name, rt::Vec3 position, rt::SceneObject* parent = nullptr) {
    rt::SceneObject* o = world.Object(name, parent);
    o->transform.SetPosition(position);
    return o;
  }
  // A dynamic body with a box collider, gravity on.
  rt::RigidBody* Box(const std::string& name, rt::Vec3 position, rt::Vec3 size = rt::Vec3(1), float mass = 1,
                     rt::SceneObject* parent = nullptr) {
    rt::SceneObject* o = Object(name, position, parent);
    o->AddComponent<rt::BoxCollider>()->SetSize(size);
    auto* rb = o->AddComponent<rt::RigidBody>();
    rb->SetMass(mass);
    return rb;
  }
  rt::RigidBody* Ball(const std::string& name, rt::Vec3 position, float radius = 0.5f, float mass = 1) {
    rt::SceneObject* o = Object(name, position);
    o->AddComponent<rt::SphereCollider>()->SetRadius(radius);
    auto* rb = o->AddComponent<rt::RigidBody>();
    rb->SetMass(mass);
    return rb;
  }
  // A static box (no body anywhere above it).
  rt::BoxCollider* Wall(const std::string& name, rt::Vec3 position, rt::Vec3 size, bool trigger = false) {
    rt::SceneObject* o = Object(name, position);
    auto* c = o->AddComponent<rt::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
  }
  rt::BoxCollider* Ground(float y = 0) { return Wall("Ground", rt::Vec3(0, y - 0.5f, 0), rt::Vec3(100, 1, 100)); }

  void Steps(int n) { world.Frames(n, kStep); }
};

}  // namespace testing_support
