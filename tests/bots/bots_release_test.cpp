#include <gtest/gtest.h>

#include "support/course_world.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace {

using testing_support::BotRig;
using testing_support::CourseWorld;

class BotsReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    course.AddVehicle({0, 20, 0});
    course.Frame();
    // The flight as the launch leaves it: weak gravity, slow time.
    rt::Physics::SetGravity({0, -6.54f, 0});
    rt::Time::SetTimeScale(0.75f);
  }
  CourseWorld course;
};

TEST_F(BotsReleaseTest, EmptyListStillRestoresPhysicsPlaysTheCueAndRunsAnEmptyCycle) {
  int before = course.cameras->opticVirtualCameras[0]->priority;
  course.bots->ReleaseBots();

  EXPECT_TRUE(course.bots->haveBotsRleased);
  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -9.81f);
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.f);
  EXPECT_EQ(course.Cues(), std::vector<int>{6});
  EXPECT_TRUE(course.bots->botsHipRigidbodies.empty());
  // The cycle over no bots starts 0.7 s later and ends at once, leaving camera 0 raised by 2 ten times.
  course.RunFor(0.8);
  EXPECT_EQ(course.cameras->opticVirtualCameras[0]->priority, before + 20);
}

TEST(BotsRelease, OnlyTheFirstReleaseActs) {
  struct Case {
    const char* name;
    bool firstIsDrop;
    bool secondIsDrop;
  };
  for (Case c : {Case{"release, release", false, false}, Case{"release, drop", false, true},
                 Case{"drop, release", true, false}}) {
    SCOPED_TRACE(c.name);
    CourseWorld fresh;
    fresh.AddVehicle({0, 20, 0});
    fresh.AddBot({0, 20, 0});
    fresh.Frame();
    c.firstIsDrop ? fresh.bots->DropBots() : fresh.bots->ReleaseBots();
    rt::Physics::SetGravity({0, -5, 0});
    rt::Time::SetTimeScale(0.5f);
    c.secondIsDrop ? fresh.bots->DropBots() : fresh.bots->ReleaseBots();
    EXPECT_EQ(fresh.CueCount(6), 1);
    EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -5.f);
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 0.5f);
    EXPECT_EQ(fresh.bots->botsHipRigidbodies.size(), 1u);
  }
}

TEST_F(BotsReleaseTest, ReleasedBotsAreDetachedRagdollsLaunchedWithTheVehicle) {
  BotRig rig = course.AddBot({0, 21, 0});
  rig.root->transform.SetParent(&course.vehicle->transform(), true);
  course.Launch({0, 2, 10});
  course.bots->ReleaseBots();

  EXPECT_EQ(rig.root->transform.parent(), nullptr);
  EXPECT_EQ(rig.hip->transform.parent(), nullptr) << "the hip bone leaves the root";
  EXPECT_TRUE(rig.rootBody->isKinematic());
  EXPECT_EQ(rig.bot->botState, Bot::BotState::ragdolling);
  EXPECT_FALSE(rig.hipBody->isKinematic());
  EXPECT_TRUE(rt::Approximately(rig.hipBody->velocity(), rt::Vec3(0, 2, 10)));
  ASSERT_EQ(course.bots->botsHipRigidbodies.size(), 1u);
  EXPECT_EQ(course.bots->botsHipRigidbodies[0].get(), rig.hipBody);
}

TEST_F(BotsReleaseTest, TrackedRearmostFirstAndCameraZeroFollowsTheRearmostBot) {
  BotRig at4 = course.AddBot({0, 20, 4});
  BotRig at2 = course.AddBot({0, 20, 2});
  BotRig at3 = course.AddBot({0, 20, 3});
  course.Frame();
  course.bots->ReleaseBots();

  const auto& hips = course.bots->botsHipRigidbodies;
  ASSERT_EQ(hips.size(), 3u);
  EXPECT_EQ(hips[0].get(), at2.hipBody);
  EXPECT_EQ(hips[1].get(), at3.hipBody);
  EXPECT_EQ(hips[2].get(), at4.hipBody);

  // Cameras are handed out 0.2 s after the release, in the tracked order.
  course.RunFor(0.15);
  EXPECT_FALSE(course.cameras->opticVirtualCameras[0]->follow);
  course.RunFor(0.1);
  EXPECT_EQ(course.cameras->opticVirtualCameras[0]->follow.get(), at2.hip);
  EXPECT_EQ(course.cameras->opticVirtualCameras[2]->lookAt.get(), at4.hip);
}

TEST_F(BotsReleaseTest, TheCameraCycleStartsSevenTenthsOfASecondAfterTheRelease) {
  course.AddBot({0, 20, 0});
  course.Frame();
  int before = course.cameras->opticVirtualCameras[0]->priority;
  course.bots->ReleaseBots();
  course.RunFor(0.65);
  EXPECT_EQ(course.cameras->opticVirtualCameras[0]->priority, before);
  course.RunFor(0.1);
  EXPECT_EQ(course.cameras->opticVirtualCameras[0]->priority, before + 1);
}

TEST_F(BotsReleaseTest, HipForwardSpeedIsCappedForFiftySeconds) {
  BotRig rig = course.AddBot({0, 200, 0});
  course.Frame();
  rt::Physics::SetGravity({0, 0, 0});
  course.Launch({0, 0, 22});
  course.bots->ReleaseBots();
  EXPECT_FLOAT_EQ(rig.hipBody->velocity().z, 20.f) << "capped in the release frame";

  rt::Physics::SetGravity({0, 0, 0});
  rig.hipBody->SetVelocity({1, 2, -3});
  course.RunFor(0.5);
  EXPECT_FLOAT_EQ(rig.hipBody->velocity().z, 0.f) << "backward motion is raised to 0 at the next pass";
  EXPECT_FLOAT_EQ(rig.hipBody->velocity().x, 1.f);

  course.RunFor(50);
  rig.hipBody->SetVelocity({0, 0, 30});
  course.RunFor(1);
  EXPECT_GT(rig.hipBody->velocity().z, 25.f) << "no cap after the last pass";
}

TEST_F(BotsReleaseTest, DropLeavesGravityAndNeverCapsTheHips) {
  BotRig rig = course.AddBot({0, 200, 0});
  course.Frame();
  course.Launch({0, 0, 30});
  course.bots->DropBots();

  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -6.54f);
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.f);
  EXPECT_EQ(course.Cues().back(), 6);
  EXPECT_TRUE(rt::Approximately(rig.rootBody->velocity(), rt::Vec3(0, 0, 0))) << "the root keeps no vehicle speed";
  course.RunFor(1);
  EXPECT_GT(rig.hipBody->velocity().z, 25.f);
}

TEST_F(BotsReleaseTest, ABrokenRigIsReleasedUntrackedWithOneWarningAndTheOthersNormally) {
  BotRig good = course.AddBot({0, 20, 1});
  rt::SceneObject* notABot = course.world.Object("Crate");
  auto* crateBody = notABot->AddComponent<rt::RigidBody>();
  crateBody->SetKinematic(true);
  course.bots->botsRigidbody.push_back(crateBody);
  BotRig noHip = course.AddBot({0, 20, 2});
  rt::Destroy(noHip.hip);  // leaves the rig with neither hip location
  course.Frame();

  course.bots->ReleaseBots();

  ASSERT_EQ(course.bots->botsHipRigidbodies.size(), 1u);
  EXPECT_EQ(course.bots->botsHipRigidbodies[0].get(), good.hipBody);
  EXPECT_EQ(good.bot->botState, Bot::BotState::ragdolling);
  EXPECT_EQ(noHip.bot->botState, Bot::BotState::ragdolling);
  EXPECT_EQ(course.world.log().Count("has no Bot; released without tracking"), 1);
  EXPECT_EQ(course.world.log().Count("has no hip body; released without tracking"), 1);
  course.RunFor(1);  // the camera hand-out skips nothing it cannot follow
  EXPECT_EQ(course.cameras->opticVirtualCameras[0]->follow.get(), good.hip);
}

}  // namespace
