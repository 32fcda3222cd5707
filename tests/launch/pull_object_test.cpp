// The slingshot's pull from pointer drags, the snap back and the release.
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

// Records the pull sent with each release. The event belongs to the PullObject class rather than
// to a scene, so the listener has to unsubscribe when disabled or its subscription would outlast
// it.
class ReleaseListener : public rt::Component {
 public:
  std::vector<float> pulls;
  void OnEnable() override { game::PullObject::OnReleasingSlingShot.Subscribe(this, &ReleaseListener::Heard); }
  void OnDisable() override { game::PullObject::OnReleasingSlingShot.Unsubscribe(this, &ReleaseListener::Heard); }
  void Heard(float pull) { pulls.push_back(pull); }
};

// Gives each test an armed slingshot whose startup is done. The listener is added before Activate
// so that it comes up with the rest of the scene.
class Slingshot : public testing::Test {
 protected:
  Slingshot() : scene(world) {
    listener = world.Object("Listener")->AddComponent<ReleaseListener>();
    scene.Activate();
    world.Frame();
    scene.pull->isPullable = true;
    scene.pull->sensitivity = 0.25f;  // a pixel of drag pulls a quarter
    // Read after the first frame, as the resting place that later poses are measured from: (0, 20,
    // 0) with the default options.
    start = scene.vehicleObject->transform.position();
  }

  TestWorld world;
  LaunchScene scene;
  ReleaseListener* listener = nullptr;
  rt::Vec3 start;
};

// Two pixels at 0.25 each give t = 0.5, which puts the vehicle at (0, 19, -2), halfway between (0,
// 20, 0) and (0, 18, -4). The rotation is blended by the same t, so position and tilt stay in
// step.
TEST_F(Slingshot, ADownwardDragPosesTheVehicleTowardTheFullPull) {
  Press(world, {300, 500});
  MoveTo(world, {300, 498});
  EXPECT_FLOAT_EQ(scene.pull->t, 0.5f);
  rt::Vec3 halfway = start + (scene.fullPull->transform.position() - start) * 0.5f;
  EXPECT_TRUE(rt::Approximately(scene.vehicleObject->transform.position(), halfway));
  EXPECT_TRUE(rt::SameRotation(scene.vehicleObject->transform.rotation(),
                               rt::Nlerp(rt::Identity(), scene.fullPull->transform.rotation(), 0.5f)));
  MoveTo(world, {300, 400});  // far down: the step is capped at 1, the pull at 1
  EXPECT_FLOAT_EQ(scene.pull->t, 1);
  EXPECT_TRUE(rt::Approximately(scene.vehicleObject->transform.position(), scene.fullPull->transform.position()));
  MoveTo(world, {300, 401});  // back up a pixel
  EXPECT_FLOAT_EQ(scene.pull->t, 0.75f);
  // A drag far upward brings t down to 0 and no lower.
  MoveTo(world, {300, 900});
  EXPECT_FLOAT_EQ(scene.pull->t, 0);
}

struct ReleaseCase {
  float pull;
  bool launches;
};

class SlingshotRelease : public Slingshot, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(SlingshotRelease, AWeakPullSnapsBackAndAStrongOneReleasesInItsOwnFrame) {
  Press(world, {300, 500});
  // Set directly because dragging at this sensitivity gives only quarter steps, which cannot reach
  // 0.3 or 0.3001.
  scene.pull->t = GetParam().pull;
  MoveTo(world, {300, 500});  // held still: the pull stays
  Release(world, {300, 500});
  if (GetParam().launches) {
    ASSERT_EQ(listener->pulls.size(), 1u);
    EXPECT_FLOAT_EQ(listener->pulls[0], GetParam().pull);
    // After a launch t ends at 1 although the vehicle is back at its start pose, so t no longer
    // describes the pose.
    EXPECT_FLOAT_EQ(scene.pull->t, 1);
    EXPECT_FALSE(scene.pull->enabled());
  } else {
    EXPECT_TRUE(listener->pulls.empty());
    EXPECT_FLOAT_EQ(scene.pull->t, 0);
    EXPECT_TRUE(scene.pull->enabled());
  }
  // Holds for both outcomes: even a launched vehicle is still at its start pose when the release
  // frame ends.
  EXPECT_TRUE(rt::Approximately(scene.vehicleObject->transform.position(), start));
  EXPECT_TRUE(rt::SameRotation(scene.vehicleObject->transform.rotation(), rt::Identity()));
}

// The limit itself is a weak pull: 0.3 snaps back, while 0.3001 launches.
INSTANTIATE_TEST_SUITE_P(Pulls, SlingshotRelease,
                         testing::Values(ReleaseCase{0.f, false}, ReleaseCase{0.3f, false}, ReleaseCase{0.3001f, true},
                                         ReleaseCase{0.75f, true}, ReleaseCase{1.f, true}));

// Three pixels held give 0.75. The release happens seven pixels further down, which would make a
// full pull if its position counted, yet the listener hears 0.75.
TEST_F(Slingshot, TheReleaseCarriesTheLastHeldPull) {
  Press(world, {300, 500});
  MoveTo(world, {300, 497});
  Release(world, {300, 490});
  ASSERT_EQ(listener->pulls.size(), 1u);
  EXPECT_FLOAT_EQ(listener->pulls[0], 0.75f);
}

// The first pull is one pixel, 0.25, and snaps back. The second is four pixels, 1.0, and launches,
// so the listener hears exactly one value.
TEST_F(Slingshot, ASnapBackLeavesTheSlingshotArmed) {
  Press(world, {300, 500});
  MoveTo(world, {300, 499});
  Release(world, {300, 499});
  Press(world, {300, 500});
  MoveTo(world, {300, 496});
  Release(world, {300, 496});
  EXPECT_EQ(listener->pulls, std::vector<float>{1.f});
}

// Both events are stamped for the same frame, so no frame passes with the pointer held down. The
// 100 pixels between them would be a full pull, but t stays at 0.
TEST_F(Slingshot, APressAndReleaseInOneFrameSnapsBack) {
  world.input().PointerDown(world.nextFrameTime(), {300, 500});
  world.input().PointerUp(world.nextFrameTime(), {300, 400});
  world.Frame();
  EXPECT_TRUE(listener->pulls.empty());
  EXPECT_FLOAT_EQ(scene.pull->t, 0);
}

TEST_F(Slingshot, NothingMovesBeforeTheSlingshotIsArmed) {
  scene.pull->isPullable = false;
  Press(world, {300, 500});
  MoveTo(world, {300, 400});
  Release(world, {300, 400});
  EXPECT_FLOAT_EQ(scene.pull->t, 0);
  EXPECT_TRUE(listener->pulls.empty());
  EXPECT_TRUE(rt::Approximately(scene.vehicleObject->transform.position(), start));
}

// Gravity starts with sideways parts so the check covers the whole vector: x and z end at 0 and y
// at -6.54, two thirds of -9.81.
TEST_F(Slingshot, TheReleaseWeakensGravityAndSlowsTime) {
  rt::Physics::SetGravity({1, -9.81f, 2});
  Press(world, {300, 500});
  MoveTo(world, {300, 496});
  Release(world, {300, 496});
  EXPECT_TRUE(rt::Approximately(rt::Physics::gravity(), rt::Vec3(0, -6.54f, 0)));
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 0.75f);
}

TEST_F(Slingshot, TheReleaseRaisesTheInAirCamera) {
  int before = scene.inAirCamera->priority;
  Press(world, {300, 500});
  MoveTo(world, {300, 496});
  Release(world, {300, 496});
  EXPECT_EQ(scene.inAirCamera->priority, before + 3);
}

// The cue needs a pull above a threshold between 0.125 and 0.25. Sixteen pixels at 1/64 give
// exactly 0.25, and pulling on to 0.625 during the same press does not play it again.
TEST_F(Slingshot, ThePullSoundPlaysOncePerPressWithinTheFirstSecond) {
  scene.pull->sensitivity = 1.f / 64;  // eight pixels pull 0.125
  Press(world, {300, 500});
  MoveTo(world, {300, 492});
  EXPECT_EQ(scene.CueCount(7), 0);
  MoveTo(world, {300, 484});  // 0.25
  EXPECT_EQ(scene.CueCount(7), 1);
  MoveTo(world, {300, 470});
  MoveTo(world, {300, 460});
  EXPECT_EQ(scene.CueCount(7), 1);
  // Sixty pixels up take off 0.9375, more than the 0.625 pulled so far, so t is 0 and the release
  // snaps back instead of launching, which would disable the pull for the next press.
  MoveTo(world, {300, 520});
  Release(world, {300, 520});  // snaps back

  Press(world, {300, 500});
  MoveTo(world, {300, 484});
  EXPECT_EQ(scene.CueCount(7), 2);
  MoveTo(world, {300, 520});
  Release(world, {300, 520});

  // Held for more than a second before reaching 0.2: no sound.
  Press(world, {300, 500});
  MoveTo(world, {300, 500});
  world.RunFor(1.1);
  MoveTo(world, {300, 484});
  EXPECT_EQ(scene.CueCount(7), 2);
}

// The ropes are tied during startup, which the fixture has already run, so the first checks need
// no input.
TEST_F(Slingshot, TheRopesAreTiedToTheHooksThenCutAndTheSolverGoesLater) {
  for (size_t i = 0; i < scene.ropeEnds.size(); ++i) {
    EXPECT_EQ(scene.ropeEnds[i]->transform().parent(), &scene.hooks[i]->transform);
    EXPECT_TRUE(rt::Approximately(scene.ropeEnds[i]->transform().localPosition(), rt::Vec3(0, 0, 0)));
  }
  // The back rope hangs from the rope ends, which hang from the hooks, so it follows the vehicle
  // during a pull.
  EXPECT_EQ(scene.backRopeStart->transform.parent(), &scene.ropeEnds[0]->transform());
  EXPECT_EQ(scene.backRopeEnd->transform.parent(), &scene.ropeEnds[1]->transform());
  EXPECT_TRUE(rt::SameRotation(scene.backRopeEnd->transform.localRotation(), rt::Euler(0, 180, 0)));

  Press(world, {300, 500});
  MoveTo(world, {300, 496});
  Release(world, {300, 496});
  std::vector<rt::Vec3> hookPlaces;
  for (auto* hook : scene.hooks) hookPlaces.push_back(hook->transform.position());
  // Cut ends lose their parent but keep their world position, so each is still found where its
  // hook is.
  for (size_t i = 0; i < scene.ropeEnds.size(); ++i) {
    EXPECT_FALSE(scene.ropeEnds[i]->enabled());
    EXPECT_EQ(scene.ropeEnds[i]->transform().parent(), nullptr);
    EXPECT_TRUE(rt::Approximately(scene.ropeEnds[i]->transform().position(), hookPlaces[i], 1e-3f));
  }
  world.RunFor(0.35);  // 0.26 s of time slowed to 0.75
  EXPECT_TRUE(scene.solver->object().activeSelf());
  // Now 0.45 s have run, about 0.34 s of slowed time, so the solver object goes off between 0.26
  // and 0.34 s.
  world.RunFor(0.1);
  EXPECT_FALSE(scene.solver->object().activeSelf());
}

}  // namespace
