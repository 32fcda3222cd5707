/*
 * Builds a jointed figure out of nested scene objects and measures how far its joints have pulled
 * apart. MakeRagdoll places each bone in world space, gives it a body and collider, then links it
 * to its parent while everything is still in the starting pose. The pivot seen from the parent is
 * recorded at that moment, and WorstJointGap later compares it with the pivot seen from the bone.
 * Parents come before their children in the list, with the hips at index 0.
 */
#pragma once
// A ragdoll of eleven bones (hips, spine, head, arms and legs in two parts each), as a bot rig carries one.
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "runtime/physics/character_joint.h"

namespace testing_support {

struct Bone {
  rt::RigidBody* body;
  rt::CharacterJoint* joint;  // nullptr for the hips
  rt::Vec3 anchorOnParent;    // the joint's pivot in the parent bone's local space, as made
};

struct Ragdoll {
  rt::SceneObject* root;
  std::vector<Bone> bones;

  // Largest gap between a joint's pivot on its bone and the same pivot carried by the parent bone.
  float WorstJointGap() const {
    float worst = 0;
    for (const Bone& b : bones) {
      if (!b.joint) continue;
      rt::Vec3 onChild = b.body->transform().TransformPoint(b.joint->anchor);
      rt::Vec3 onParent = b.joint->connectedBody->transform().TransformPoint(b.anchorOnParent);
      worst = std::max(worst, rt::Distance(onChild, onParent));
    }
    return worst;
  }
};

inline Ragdoll MakeRagdoll(Scene& s, const std::string& name, rt::Vec3 at) {
  Ragdoll r;
  r.root = s.Object(name, at);
  // Offsets are from the ragdoll's origin, not from the parent bone. The body is added here
  // because link looks it up on both ends.
  auto bone = [&](const std::string& boneName, rt::SceneObject* parent, rt::Vec3 offset, float mass) {
    rt::SceneObject* o = s.Object(boneName, at + offset, parent ? parent : r.root);
    auto* rb = o->AddComponent<rt::RigidBody>();
    rb->SetMass(mass);
    return o;
  };
  auto link = [&](rt::SceneObject* o, rt::SceneObject* parent, rt::Vec3 anchor) {
    auto* j = o->AddComponent<rt::CharacterJoint>();
    j->connectedBody = parent->GetComponent<rt::RigidBody>();
    j->anchor = anchor;
    j->axis = rt::Vec3(0, 1, 0);
    j->swingAxis = rt::Vec3(0, 0, 1);
    // The bone's pivot goes through world space into the parent's. For the spine, 1.3 - 0.2 = 1.1
    // above the origin, which is 0.1 above the hips' centre at 1.0. This must happen before any
    // step moves the bones.
    rt::Vec3 world = o->transform.TransformPoint(anchor);
    r.bones.push_back({o->GetComponent<rt::RigidBody>(), j, parent->transform.InverseTransformPoint(world)});
  };
  auto capsule = [](rt::SceneObject* o, float radius, float height) {
    auto* c = o->AddComponent<rt::CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
  };

  rt::SceneObject* hips = bone("Hips", nullptr, {0, 1.0f, 0}, 3);
  hips->AddComponent<rt::BoxCollider>()->SetSize({0.3f, 0.2f, 0.2f});
  // The hips have no joint, so they are listed by hand; link lists the others.
  r.bones.push_back({hips->GetComponent<rt::RigidBody>(), nullptr, {}});
  rt::SceneObject* spine = bone("Spine", hips, {0, 1.3f, 0}, 3);
  spine->AddComponent<rt::BoxCollider>()->SetSize({0.3f, 0.4f, 0.2f});
  link(spine, hips, {0, -0.2f, 0});
  rt::SceneObject* head = bone("Head", spine, {0, 1.65f, 0}, 1);
  head->AddComponent<rt::SphereCollider>()->SetRadius(0.12f);
  link(head, spine, {0, -0.12f, 0});
  for (float side : {-1.f, 1.f}) {
    std::string s1 = side < 0 ? "L" : "R";
    rt::SceneObject* upperArm = bone("UpperArm" + s1, spine, {0.25f * side, 1.25f, 0}, 0.6f);
    capsule(upperArm, 0.06f, 0.34f);
    link(upperArm, spine, {0, 0.17f, 0});
    rt::SceneObject* lowerArm = bone("LowerArm" + s1, upperArm, {0.25f * side, 0.9f, 0}, 0.5f);
    capsule(lowerArm, 0.05f, 0.34f);
    link(lowerArm, upperArm, {0, 0.17f, 0});
    rt::SceneObject* upperLeg = bone("UpperLeg" + s1, hips, {0.1f * side, 0.68f, 0}, 1.5f);
    capsule(upperLeg, 0.08f, 0.44f);
    link(upperLeg, hips, {0, 0.22f, 0});
    rt::SceneObject* lowerLeg = bone("LowerLeg" + s1, upperLeg, {0.1f * side, 0.24f, 0}, 1);
    capsule(lowerLeg, 0.07f, 0.42f);
    link(lowerLeg, upperLeg, {0, 0.21f, 0});
  }
  return r;
}

}  // namespace testing_support
