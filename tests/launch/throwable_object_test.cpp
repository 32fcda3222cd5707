// The launch impulse and the sideways steering within the lane.
#include <gtest/gtest.h>

#include "launch/launch_scene.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace {

using testing_support::LaunchScene;
using testing_support::MoveTo;
using testing_support::Press;
using testing_support::Release;
using testing_support::TestWorld;

// Counts the frame's fixed steps, to tell frames with a physics step from those without.
class StepCounter : public rt::Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class Launch : public testing::Test {
 protected:
  Launch() : scene(world, {.vehiclePosition = {2, 30, 0}, .fullPullPosition = {2, 28, -4}}) {
    steps = world.Object("Steps")->AddComponent<StepCounter>();
    scene.Activate();
    world.Frame();
    scene.pull->isPullable = true;
    scene.pull->sensitivity = 0.25f;
  }

  // A drag down by `pixels` and a release; a quarter of the pull per pixel.
  void PullAndRelease(float pixels) {
    Press(world, {300, 500});
    MoveTo(world, {300, 500 - pixels});
    Release(world, {300, 500 - pixels});
  }

  TestWorld world;
  LaunchScene scene;
  StepCounter* steps = nullptr;
};

struct ImpulseCase {
  float pixels;
  rt::Vec3 velocity;
};

class LaunchImpulse : public Launch, public testing::WithParamInterface<ImpulseCase> {};

TEST_P(LaunchImpulse, ForwardAtFullStrengthUpwardByThePull) {
  ASSERT_TRUE(scene.body->isKinematic());
  PullAndRelease(GetParam().pixels);
  EXPECT_FALSE(scene.body->isKinematic());
  EXPECT_TRUE(rt::Approximately(scene.body->velocity(), GetParam().velocity, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Pulls, LaunchImpulse,
                         testing::Values(ImpulseCase{4, {0, 2750, 5000}}, ImpulseCase{2, {0, 1375, 5000}}));

TEST_F(Launch, TheLaunchMarksTheVehicleAndAllowsTheReleaseTwoSecondsLater) {
  PullAndRelease(4);
  EXPECT_EQ(scene.vehicle->vehicleState, game::Vehicle::VehicleState::launchedIntoAir);
  EXPECT_TRUE(scene.vehicle->boostButton->activeSelf());
  EXPECT_EQ(scene.CueCount(8), 1);
  EXPECT_TRUE(scene.throwable->controlsEnabled());
  world.RunFor(2.6);  // 1.95 s of time slowed to 0.75
  EXPECT_FALSE(scene.vehicle->botsFallingSupportedNow());
  world.RunFor(0.1);
  EXPECT_TRUE(scene.vehicle->botsFallingSupportedNow());
}

TEST_F(Launch, SteeringBeforeTheLaunchMovesNothing) {
  world.input().PointerDown(world.nextFrameTime(), {300, 500});
  world.Frame();
  for (int i = 1; i <= 5; ++i) MoveTo(world, {300.f + 500 * i, 500});
  Release(world, {2800, 500});
  EXPECT_FLOAT_EQ(scene.throwable->steeredX(), 0);
  EXPECT_FLOAT_EQ(scene.vehicleObject->transform.position().x, 2);
}

TEST_F(Launch, SteeringStaysWithinTheLaneAndStopsWithTheBotsRelease) {
  PullAndRelease(4);
  rt::Physics::SetGravity({0, 0, 0});
  scene.throwable->sensitivity = 0.01f;
  Press(world, {100, 300});
  float widest = 0;
  for (int i = 1; i <= 12; ++i) {
    MoveTo(world, {100.f + 1000 * i, 300});  // ten units a frame ask for more than one
    widest = std::max(widest, std::abs(scene.body->position().x));
    EXPECT_LE(scene.throwable->steeredX(), 5);
  }
  world.Frames(3);
  EXPECT_FLOAT_EQ(scene.throwable->steeredX(), 5);
  EXPECT_NEAR(scene.body->position().x, 5, 1e-3);
  EXPECT_LE(widest, 5 + 1e-3);

  scene.botsManager->haveBotsRleased = true;
  for (int i = 1; i <= 5; ++i) MoveTo(world, {12100.f - 1000 * i, 300});
  world.Frames(3);
  EXPECT_FLOAT_EQ(scene.throwable->steeredX(), 5);
  EXPECT_NEAR(scene.body->position().x, 5, 1e-3);
}

TEST_F(Launch, TheFirstSteeringStepMeasuresFromTheLaneCentre) {
  PullAndRelease(4);
  Press(world, {400, 300});
  MoveTo(world, {700, 300});
  EXPECT_NEAR(scene.throwable->steeredX(), 0.3f, 1e-5);
  world.Frames(2);
  EXPECT_NEAR(scene.body->position().x, 0.3f, 1e-3);  // launched at x = 2, steered to the lane's x
}

struct ModeCase {
  bool fixedSteps;
  float expectedX;
};

class SteeringMode : public Launch, public testing::WithParamInterface<ModeCase> {};

TEST_P(SteeringMode, AFixedStepModeMissesAPressWithoutAPhysicsStep) {
  scene.throwable->updateOverFixedUpdate = GetParam().fixedSteps;
  PullAndRelease(4);
  // A frame too short for a physics step.
  int before = steps->steps;
  world.input().PointerDown(world.nextFrameTime(0.001f), {400, 300});
  world.Frame(0.001f);
  ASSERT_EQ(steps->steps, before);
  // Frames long enough for one step each.
  for (int i = 1; i <= 3; ++i) {
    world.input().PointerMove(world.nextFrameTime(0.03f), {400.f + 10 * i, 300});
    world.Frame(0.03f);
  }
  EXPECT_NEAR(scene.throwable->steeredX(), GetParam().expectedX, 1e-4);
}

// Missed, the press leaves the measure at 0 pixels: the first step jumps by 0.41.
INSTANTIATE_TEST_SUITE_P(Modes, SteeringMode, testing::Values(ModeCase{false, 0.03f}, ModeCase{true, 0.43f}));

}  // namespace
