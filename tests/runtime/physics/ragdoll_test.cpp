// Joints for ragdolls: chains hang together, a whole ragdoll lies down, hinges keep their limits.
#include <gtest/gtest.h>

#include "ragdoll_fixture.h"
#include "runtime/physics/hinge_joint.h"

namespace {
using namespace testing_support;
using rt::Vec3;

TEST(Ragdoll, HangingChainStaysConnected) {
  testing_support::TestWorld world;
  Scene s{world};
  std::vector<rt::RigidBody*> links;
  std::vector<Vec3> pivotsOnParent;
  rt::SceneObject* parent = nullptr;
  // Link i has its centre at x = 0.5 + i and its pivot half a unit back, at x = i, exactly on the
  // far end of the link before it.
  for (int i = 0; i < 6; ++i) {
    // Laid out sideways, so it swings down from the first pivot.
    rt::SceneObject* o = s.Object("Link" + std::to_string(i), Vec3(0.5f + 1.0f * static_cast<float>(i), 10, 0), parent);
    auto* c = o->AddComponent<rt::CapsuleCollider>();
    c->SetRadius(0.1f);
    c->SetHeight(1.0f);
    c->SetDirection(0);
    auto* rb = o->AddComponent<rt::RigidBody>();
    auto* j = o->AddComponent<rt::CharacterJoint>();
    j->anchor = Vec3(-0.5f, 0, 0);
    // The first link has to turn a full quarter circle, from sideways to straight down.
    j->swing1Limit = j->swing2Limit = 90;
    if (parent) j->connectedBody = parent->GetComponent<rt::RigidBody>();
    // The first link has no connected body, so its entry is a fixed world point; the others are in
    // the previous link's local space.
    pivotsOnParent.push_back(parent ? Vec3(0.5f, 0, 0) : Vec3(0, 10, 0));
    links.push_back(rb);
    parent = o;
  }
  // Checked before any step: the joints are counted as soon as the components are set up.
  EXPECT_EQ(rt::Physics::jointCount(), 6);
  for (int second = 0; second < 4; ++second) {
    s.Steps(50);
    float worst = 0;
    for (size_t i = 0; i < links.size(); ++i) {
      Vec3 onLink = links[i]->transform().TransformPoint(Vec3(-0.5f, 0, 0));
      Vec3 onParent = i == 0 ? pivotsOnParent[0] : links[i - 1]->transform().TransformPoint(pivotsOnParent[i]);
      worst = std::max(worst, rt::Distance(onLink, onParent));
    }
    EXPECT_LT(worst, 0.05f) << "after " << second + 1 << " s";
  }
  // It swung down: the far end hangs well below the top pivot.
  EXPECT_LT(links.back()->position().y, 7);
}

TEST(Ragdoll, ElevenBoneRagdollFallsAndLiesDownInOnePiece) {
  testing_support::TestWorld world;
  Scene s{world};
  s.Ground();
  Ragdoll r = MakeRagdoll(s, "Bot", Vec3(0, 2, 0));
  ASSERT_EQ(r.bones.size(), 11u);
  r.bones[0].body->SetVelocity(Vec3(0, 0, 4));
  // One shared velocity for all the bones, so the joints are not strained before the landing.
  for (const Bone& b : r.bones) b.body->SetVelocity(Vec3(0.5f, 0, 4));
  s.Steps(1);
  // The ground has a collider but no rigid body, so it does not count.
  EXPECT_EQ(rt::Physics::bodyCount(), 11);
  float worstGap = 0;
  for (int i = 0; i < 300; ++i) {
    s.Steps(1);
    // Sampled after each of the 300 steps, so a joint that stretches on impact and closes again
    // still fails the test.
    worstGap = std::max(worstGap, r.WorstJointGap());
  }
  EXPECT_LT(worstGap, 0.1f);
  for (const Bone& b : r.bones) {
    Vec3 p = b.body->position();
    EXPECT_GT(p.y, -0.05f) << b.body->object().name;  // nothing sank through the ground
    // The head starts 1.65 above the ragdoll's origin, so a figure still upright on the ground
    // would break this bound.
    EXPECT_LT(p.y, 0.9f) << b.body->object().name;    // lying, not standing
    EXPECT_LT(glm::length(b.body->velocity()), 0.5f) << b.body->object().name;
    // Bones are nested; each transform was written after its parent's.
    EXPECT_LT(rt::Distance(b.body->transform().position(), p), 1e-3f) << b.body->object().name;
  }
}

TEST(Ragdoll, SameSceneSameTrajectories) {
  // Each run builds its own world and drops it on return, so the second starts with nothing from
  // the first but what the process itself keeps.
  auto run = [] {
    testing_support::TestWorld world;
    Scene s{world};
    s.Ground();
    Ragdoll r = MakeRagdoll(s, "Bot", Vec3(0, 3, 0));
    for (const Bone& b : r.bones) b.body->SetVelocity(Vec3(1, 2, 6));
    std::vector<Vec3> trace;
    for (int i = 0; i < 150; ++i) {
      s.Steps(1);
      for (const Bone& b : r.bones) trace.push_back(b.body->position());
    }
    return trace;
  };
  std::vector<Vec3> first = run();
  std::vector<Vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Exact float equality over 150 steps of 11 bones, 1650 positions. A tolerance would hide small
  // differences in solving order that grow with time.
  EXPECT_TRUE(first == second);
}

TEST(Ragdoll, HingeTurnsAboutItsAxisWithinItsLimits) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::SceneObject* door = s.Object("Door", Vec3(0.5f, 1, 0));
  door->AddComponent<rt::BoxCollider>()->SetSize(Vec3(1, 2, 0.1f));
  auto* rb = door->AddComponent<rt::RigidBody>();
  rb->SetUseGravity(false);
  auto* hinge = door->AddComponent<rt::HingeJoint>();
  // The door is 1 wide and centred at x = 0.5, so this pivot is its edge at world (0, 1, 0). With
  // no connected body it hangs from the world.
  hinge->anchor = Vec3(-0.5f, 0, 0);
  hinge->axis = Vec3(0, 1, 0);
  hinge->useLimits = true;
  hinge->minLimit = -30;
  hinge->maxLimit = 30;
  s.Steps(1);
  ASSERT_TRUE(hinge->jointActive());
  // 3 rad/s is about 3.4 degrees a step, so the door meets its 30 degree limit after roughly nine
  // of the 100 steps.
  rb->SetAngularVelocity(Vec3(0, 3, 0));
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    s.Steps(1);
    widest = std::max(widest, std::abs(hinge->angle()));
    Vec3 pivot = door->transform.TransformPoint(Vec3(-0.5f, 0, 0));
    ASSERT_LT(rt::Distance(pivot, Vec3(0, 1, 0)), 0.02f);
  }
  // The lower bound shows that the hinge really turned, the upper one allows 3 degrees of
  // overshoot at the limit.
  EXPECT_GT(widest, 20);
  EXPECT_LT(widest, 33);
  // Only about y: the door stays upright.
  EXPECT_GT(door->transform.up().y, 0.999f);
}

// Twist of `child` relative to `parent` about the world axis, in degrees, from their poses as made.
float Twist(const rt::Quat& parentNow, const rt::Quat& childNow, const rt::Quat& rest, const Vec3& axis) {
  // The child's pose relative to the parent, with the starting pose taken out, so the result is
  // zero at rest. The part of the rotation along the axis gives half the angle: for 60 degrees the
  // dot product is 0.5 and w is 0.866, atan2 gives 30 and doubling gives 60.
  rt::Quat q = glm::inverse(rest) * (glm::inverse(parentNow) * childNow);
  return 2 * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w) * rt::kRadToDeg;
}

TEST(Ragdoll, CharacterJointKeepsItsUnevenTwistLimits) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* torso = s.Box("Torso", Vec3(0, 5, 0));
  // Kinematic, so the torso cannot turn along with the arm and hide the limit.
  torso->SetKinematic(true);
  rt::RigidBody* arm = s.Box("Arm", Vec3(0, 3.5f, 0), Vec3(0.3f, 2, 0.3f));
  arm->SetUseGravity(false);
  auto* j = arm->object().AddComponent<rt::CharacterJoint>();
  j->connectedBody = torso;
  // The arm's top end, at y = 4.5, which is also the underside of the torso.
  j->anchor = Vec3(0, 1, 0);
  j->axis = Vec3(0, 1, 0);
  // Uneven on purpose: limits that were swapped or mirrored would show up as 10 and -60.
  j->lowTwistLimit = -10;
  j->highTwistLimit = 60;
  s.Steps(1);
  rt::Quat rest = glm::inverse(torso->rotation()) * arm->rotation();
  float high = 0, low = 0;
  for (float spin : {4.f, -4.f}) {
    for (int i = 0; i < 60; ++i) {
      // Set again before each step because the limit takes the spin away. At 4 rad/s, 60 free
      // steps would turn the arm about 275 degrees, so only the joint can hold it near 60 and -10.
      arm->SetAngularVelocity(Vec3(0, spin, 0));
      s.Steps(1);
      float t = Twist(torso->rotation(), arm->rotation(), rest, Vec3(0, 1, 0));
      high = std::max(high, t);
      low = std::min(low, t);
    }
  }
  EXPECT_NEAR(high, 60, 6);
  EXPECT_NEAR(low, -10, 6);
}

TEST(Ragdoll, JointWithoutABodyOnItsObjectIsReported) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::SceneObject* o = s.Object("Loose", Vec3(0));
  auto* j = o->AddComponent<rt::CharacterJoint>();
  s.Steps(2);
  EXPECT_FALSE(j->jointActive());
  // One line after two steps: the problem is logged once, not at each step.
  EXPECT_EQ(world.log().Count("A joint needs a rigid body on its own object"), 1);
}

}  // namespace
