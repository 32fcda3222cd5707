// How bodies move: gravity, forces in their four modes, drag, kinematic switching, placement and sleep.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "physics_fixture.h"

namespace {
using namespace testing_support;
using rt::ForceMode;
using rt::Vec3;

// The expected steps follow from velocity being updated before position: after n steps the fall is
// g * kStep^2 * n(n+1)/2, slightly more than the continuous g t^2 / 2.
struct FallCase {
  float drop;
  float gravityY;
  int expectedStep;  // first step after which the body has fallen at least `drop`
};

class FallTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallTest, BodyFallingFromRestReachesTheHeightAtTheExpectedStep) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::Physics::SetGravity(Vec3(0, GetParam().gravityY, 0));
  rt::RigidBody* rb = s.Ball("Ball", Vec3(0, 100, 0));
  // Stays -1 if 200 steps pass without the drop being covered, so a body that hangs in the air
  // fails the comparison below instead of looping forever.
  int reached = -1;
  for (int step = 1; step <= 200 && reached < 0; ++step) {
    s.Steps(1);
    if (rb->transform().position().y <= 100 - GetParam().drop) reached = step;
  }
  EXPECT_EQ(reached, GetParam().expectedStep);
  // The fixed-step answer stays within a step of free fall's sqrt(2 h / g).
  float continuous = std::sqrt(2 * GetParam().drop / -GetParam().gravityY) / kStep;
  // For a drop of 1 at 9.81 the continuous time is 0.4515 s, or 22.6 steps of 0.02 s, against 23
  // counted.
  EXPECT_NEAR(static_cast<float>(reached), continuous, 1.0f);
}

// With g = 9.81 one step squared contributes 0.003924. A drop of 1 needs n(n+1)/2 of at least
// 254.8: 22 steps give 253, 23 give 276. A change to the step length or to the integration order
// moves these numbers.
INSTANTIATE_TEST_SUITE_P(Heights, FallTest,
                         ::testing::Values(FallCase{1, -9.81f, 23}, FallCase{5, -9.81f, 50}, FallCase{10, -9.81f, 71},
                                           FallCase{1, -6.54f, 28}));

TEST(RigidBodyMotion, VelocityChangeGivesExactlyThatVelocityWhateverTheMass) {
  for (float mass : {0.1f, 1.f, 2.f, 1000.f}) {
    testing_support::TestWorld world;
    Scene s{world};
    rt::RigidBody* rb = s.Box("Vehicle", Vec3(0, 2, 0), Vec3(1), mass);
    // The body spends two steps kinematic first, so the velocity change lands on one that has just
    // become dynamic and must already have its real mass back.
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    s.Steps(2);
    rb->SetKinematic(false);
    rb->AddForce(Vec3(0, 2750, 5000), ForceMode::VelocityChange);
    // Read before any step has run: the change shows at once. The same exact comparison after the
    // step also rules out drag or gravity creeping in.
    EXPECT_EQ(rb->velocity(), Vec3(0, 2750, 5000)) << "mass " << mass;
    s.Steps(1);
    EXPECT_EQ(rb->velocity(), Vec3(0, 2750, 5000)) << "mass " << mass;
    EXPECT_NEAR(rb->transform().position().z, 5000 * kStep, 1e-2f);
  }
}

// Force is divided by mass and multiplied by the step, Acceleration is multiplied by the step,
// Impulse is divided by mass, and VelocityChange is taken as it is.
struct ForceCase {
  ForceMode mode;
  float mass;
  float expectedSpeed;  // along z after one step, from 50 units along z
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, OneStepOfFifty) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Body", Vec3(0), Vec3(1), GetParam().mass);
  rb->SetUseGravity(false);
  s.Steps(1);
  rb->AddForce(Vec3(0, 0, 50), GetParam().mode);
  s.Steps(1);
  EXPECT_NEAR(rb->velocity().z, GetParam().expectedSpeed, 1e-4f);
  // Nothing carries over into the next step.
  s.Steps(1);
  EXPECT_NEAR(rb->velocity().z, GetParam().expectedSpeed, 1e-4f);
}

// Force and Acceleration each appear with two masses: going from 2 to 10 cuts the Force result
// from 0.5 to 0.1 and leaves the Acceleration result at 1.0.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 2, 0.5f},            // 50 / 2 * 0.02
                                           ForceCase{ForceMode::Force, 10, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 2, 1.0f},     // 50 * 0.02
                                           ForceCase{ForceMode::Acceleration, 10, 1.0f},
                                           ForceCase{ForceMode::Impulse, 2, 25.f},          // 50 / 2
                                           ForceCase{ForceMode::VelocityChange, 10, 50.f}));

TEST(RigidBodyMotion, TorqueSpinsAndSpinIsCapped) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Piece", Vec3(0), Vec3(1), 1);
  rb->SetUseGravity(false);
  // Without this, angular drag would eat into the spin of 1 that is compared closely after the
  // next step.
  rb->SetAngularDrag(0);
  s.Steps(1);
  rb->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
  s.Steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 1.f, 1e-4f);
  rb->AddTorque(Vec3(0, 30, 0), ForceMode::Force);
  s.Steps(2);
  EXPECT_GT(rb->angularVelocity().y, 1.f);
  EXPECT_LE(rb->angularVelocity().y, rb->maxAngularVelocity + 1e-3f);
}

// A step scales velocity by 1 - drag * kStep, held at zero from below. Drag 1 turns 10 into 9.8;
// drag 60 would give a factor of 1 - 1.2 and throw the body backwards at -2, so it has to stop at
// 0 instead.
TEST(RigidBodyMotion, DragSlowsByItsRatePerStep) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* slow = s.Box("Slow", Vec3(0), Vec3(1), 1);
  rt::RigidBody* stopped = s.Box("Stopped", Vec3(10, 0, 0), Vec3(1), 1);
  for (auto* rb : {slow, stopped}) {
    rb->SetUseGravity(false);
    rb->SetVelocity(Vec3(0, 0, 10));
  }
  slow->SetDrag(1);
  stopped->SetDrag(60);  // more than one step's worth: stops at once
  s.Steps(1);
  EXPECT_NEAR(slow->velocity().z, 10 * (1 - 1 * kStep), 1e-3f);
  EXPECT_NEAR(stopped->velocity().z, 0, 1e-4f);
}

TEST(RigidBodyMotion, GravitySwitchAndGlobalGravity) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* floating = s.Ball("Floating", Vec3(0, 10, 0));
  rt::RigidBody* falling = s.Ball("Falling", Vec3(5, 10, 0));
  floating->SetUseGravity(false);
  s.Steps(10);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 10);
  EXPECT_LT(falling->velocity().y, 0);

  // Static so that the observer can reach it without a capture, and cleared because a static keeps
  // its contents when the test is repeated in one process.
  static std::vector<Vec3> changes;
  changes.clear();
  rt::Physics::SetGravityObserver([](const Vec3&, const Vec3& now) { changes.push_back(now); });
  rt::Physics::SetGravity(Vec3(0, 5, 0));
  // Taken off before the first assertion can leave the test, so later gravity changes are not
  // recorded here.
  rt::Physics::SetGravityObserver(nullptr);
  ASSERT_EQ(changes.size(), 1u);
  float before = falling->velocity().y;
  s.Steps(1);
  // The ball is still falling at this point, so the test compares the change in velocity, 5 * 0.02
  // = 0.1 upwards, and not its sign.
  EXPECT_NEAR(falling->velocity().y - before, 5 * kStep, 1e-4f);
  floating->SetUseGravity(true);
  s.Steps(1);
  EXPECT_GT(floating->velocity().y, 0);
}

TEST(RigidBodyMotion, GravityOutlivesSceneLoads) {
  testing_support::TestWorld world;
  world.engine().SetBuildList({{"First", nullptr}, {"Second", [](rt::Scene& scene, std::string&) {
                                  auto* o = scene.CreateObject("Ball");
                                  o->transform.SetPosition(Vec3(0, 10, 0));
                                  o->AddComponent<rt::SphereCollider>();
                                  o->AddComponent<rt::RigidBody>();
                                  return true;
                                }}});
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  // Set after the first scene is in place, so that the load of the second is what could reset it.
  rt::Physics::SetGravity(Vec3(0, -2, 0));
  world.engine().LoadScene(1);
  world.Frames(1, kStep);  // the load, then one step
  EXPECT_EQ(rt::Physics::gravity(), Vec3(0, -2, 0));
  // Looked up after the frame because the ball does not exist until the requested load has run.
  // Its speed of -0.04 is exactly one step of the gravity set earlier.
  auto* ball = world.scene().Find("Ball")->GetComponent<rt::RigidBody>();
  EXPECT_NEAR(ball->velocity().y, -2 * kStep, 1e-4f);
}

TEST(RigidBodyMotion, KinematicBodyFollowsItsTransformAndDynamicStartsFromThere) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Vehicle", Vec3(0, 5, 0));
  rb->SetKinematic(true);
  s.Steps(5);
  EXPECT_EQ(rb->position(), Vec3(0, 5, 0));  // gravity does not move it

  rb->transform().SetPosition(Vec3(1, 5, -2));  // posed by code, as a slingshot pull does
  s.Steps(1);
  EXPECT_EQ(rb->position(), Vec3(1, 5, -2));
  // Moving from (0, 5, 0) to (1, 5, -2) within one 0.02 s step would amount to 50 and -100 units a
  // second if velocity were derived from the poses; it must read zero.
  EXPECT_EQ(rb->velocity(), Vec3(0));

  // No step runs between this move and the switch, so the switch itself has to pick up the new
  // pose. Otherwise the body would start from x = 1.
  rb->transform().SetPosition(Vec3(2, 5, -2));
  rb->SetKinematic(false);
  EXPECT_EQ(rb->position(), Vec3(2, 5, -2));
  EXPECT_EQ(rb->velocity(), Vec3(0));  // the pose change is not a throw
  rb->SetVelocity(Vec3(0, 0, 3));
  s.Steps(1);
  Vec3 p = rb->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5f);
  EXPECT_NEAR(p.z, -2 + 3 * kStep, 1e-4f);
  EXPECT_LT(p.y, 5);
}

TEST(RigidBodyMotion, KinematicBodiesArePushedWithBulletsOwnMatricesOfTheirPosesBitForBit) {
  // The push works out the matrices of the moved poses four bodies at a time; every entry must be the one Bullet's
  // own btTransform(rotation, position) gives. Random poses under a turned parent, so the rotations pushed are
  // not quite of unit length; seven bodies, so a step fills one group of four and part of another, and a body
  // left still now and then changes which lane each moved one takes.
  testing_support::TestWorld world;
  Scene s{world};
  rt::SceneObject* parent = s.Object("Rig", Vec3(1, 2, 3));
  parent->transform.SetLocalRotation(rt::Euler(10, 20, 30));
  std::vector<rt::RigidBody*> bones;
  for (int i = 0; i < 7; ++i) {
    bones.push_back(s.Box("Bone", Vec3(3.f * static_cast<float>(i), 5, 0), Vec3(1), 1, parent));
    bones.back()->SetKinematic(true);
  }
  s.Steps(1);
  const btDiscreteDynamicsWorld* bullet = rt::PhysicsWorld::Get().bulletWorld();
  ASSERT_TRUE(bullet);
  // The loop below uses a bone's index as its index in Bullet's list, which holds as long as
  // nothing else is in the world.
  ASSERT_EQ(bullet->getNumCollisionObjects(), 7);
  uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The seed wraps at 32 bits and its top 24 bits are divided by 2^24, giving a value from -180
    // up to but not including 180. The fixed starting seed makes a failure repeatable.
    return -180 + 360 * static_cast<float>(seed >> 8) / 16777216.f;
  };
  for (int i = 0; i < 150; ++i) {
    // At i = 0 bodies 0 and 5 stay still, at i = 1 body 4 alone does. Five or six bodies therefore
    // move per step: a full group of four and a remainder of one or two.
    for (size_t b = 0; b < bones.size(); ++b)
      if ((i + b) % 5 != 0)
        bones[b]->transform().SetLocalPositionAndRotation(
            Vec3(3.f * static_cast<float>(b), 0, 0) + Vec3(next(), next(), next()) * 0.01f,
            rt::Euler(next(), next(), next()));
    s.Steps(1);
    for (size_t b = 0; b < bones.size(); ++b) {  // Bullet lists the bodies in the order they were made
      const rt::Quat q = bones[b]->transform().rotation();
      const Vec3 p = bones[b]->transform().position();
      const btTransform expected(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
      const btTransform& pushed = bullet->getCollisionObjectArray()[static_cast<int>(b)]->getWorldTransform();
      // Comparing bytes covers all four floats of a btVector3, the unused fourth included, and
      // tells -0 from 0, which an ordinary comparison would not.
      for (int r = 0; r < 3; ++r)
        EXPECT_EQ(std::memcmp(&pushed.getBasis()[r], &expected.getBasis()[r], sizeof(btVector3)), 0)
            << i << " body " << b << " row " << r;
      EXPECT_EQ(std::memcmp(&pushed.getOrigin(), &expected.getOrigin(), sizeof(btVector3)), 0) << i << " body " << b;
    }
  }
}

TEST(RigidBodyMotion, VelocitySetWhileKinematicIsKeptForTheSwitch) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Bone", Vec3(0, 5, 0));
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(0, 2, 10));
  EXPECT_EQ(rb->velocity(), Vec3(0, 2, 10));
  s.Steps(3);
  EXPECT_EQ(rb->position(), Vec3(0, 5, 0));  // a kinematic body is not moved by its velocity
  rb->SetKinematic(false);
  s.Steps(1);
  // Exact equality works because gravity is off: the stored velocity comes through the switch and
  // a step unchanged.
  EXPECT_EQ(rb->velocity(), Vec3(0, 2, 10));
}

TEST(RigidBodyMotion, MovePositionPlacesAtOnceAndKeepsVelocity) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Vehicle", Vec3(0, 10, 0));
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(0, 1, 20));
  s.Steps(3);
  // The y and z reached after three steps are fed back in, so the placement changes x alone and
  // the later z check measures one step of travel, 20 * 0.02 = 0.4.
  Vec3 p = rb->position();
  rb->MovePosition(Vec3(4, p.y, p.z));
  EXPECT_EQ(rb->position(), Vec3(4, p.y, p.z));
  EXPECT_EQ(rb->transform().position(), Vec3(4, p.y, p.z));
  EXPECT_EQ(rb->velocity(), Vec3(0, 1, 20));
  s.Steps(1);
  EXPECT_NEAR(rb->position().x, 4, 1e-5f);
  EXPECT_NEAR(rb->position().z, p.z + 20 * kStep, 1e-3f);
}

TEST(RigidBodyMotion, TransformMovedByCodeMovesTheDynamicBody) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Bot", Vec3(0, 10, 0));
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(0, 0, 1));
  s.Steps(2);
  // Unlike MovePosition, this writes to the transform, and the body is checked after the next
  // step. That step starts from the new pose with the old velocity, so z ends at 7.02.
  rb->transform().SetPosition(Vec3(-3, 2, 7));
  s.Steps(1);
  EXPECT_NEAR(rb->position().x, -3, 1e-5f);
  EXPECT_NEAR(rb->position().y, 2, 1e-5f);
  EXPECT_NEAR(rb->position().z, 7 + kStep, 1e-4f);
}

TEST(RigidBodyMotion, SleepingNeverHidesAChangeMadeByCode) {
  testing_support::TestWorld world;
  Scene s{world};
  s.Ground();
  rt::RigidBody* rb = s.Box("Crate", Vec3(0, 0.5f, 0));
  s.Steps(200);
  ASSERT_TRUE(rb->IsSleeping());
  rb->SetVelocity(Vec3(0, 5, 0));
  EXPECT_FALSE(rb->IsSleeping());
  s.Steps(1);
  // One step at 5 units a second lifts the crate by nearly 0.1 from its rest at about 0.5. Had it
  // stayed asleep, it would not have passed 0.55.
  EXPECT_GT(rb->transform().position().y, 0.55f);

  // The jump lasts about a second, some 51 steps, which leaves the rest for landing, settling and
  // falling asleep again.
  s.Steps(300);
  ASSERT_TRUE(rb->IsSleeping());
  rb->AddForce(Vec3(0, 500, 0));
  s.Steps(2);
  EXPECT_GT(rb->transform().position().y, 0.51f);

  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vec3(0));
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

TEST(RigidBodyMotion, BadSettingsAreRefusedWithALogLine) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Crate", Vec3(0), Vec3(1), 3);
  rb->SetMass(0);
  rb->SetMass(-2);
  EXPECT_EQ(rb->mass(), 3);
  auto* capsule = rb->object().AddComponent<rt::CapsuleCollider>();
  capsule->SetDirection(3);
  // The refused value leaves the direction the capsule already had, just as the two refused masses
  // leave 3 in place above.
  EXPECT_EQ(capsule->direction(), 1);
  EXPECT_EQ(world.log().Count("mass must be a number above zero"), 2);
  EXPECT_EQ(world.log().Count("direction is 0 (x), 1 (y) or 2 (z), not 3"), 1);
}

}  // namespace

// A process that exits while bodies are still in the world (the window's display went away, say) frees the
// world once, cleanly.
TEST(RigidBodyMotionDeathTest, ExitingWithBodiesInTheWorldIsClean) {
  // In this style the child process runs the test binary afresh up to the death test, instead of
  // carrying on from a fork of a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Code 3 comes back only if the cleanup run by exit() finishes; a crash there would end the
  // child by a signal or another code. Neither the heap-allocated world nor the local scene is
  // destroyed first, so static cleanup meets a world that still holds both bodies.
  EXPECT_EXIT(
      {
        auto* world = new testing_support::TestWorld();  // left alive, as exit() leaves the game's engine
        Scene s{*world};
        s.Box("Crate", Vec3(0, 2, 0), Vec3(1), 1);
        s.Box("Other", Vec3(3, 2, 0), Vec3(1), 1);
        s.Steps(2);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}
