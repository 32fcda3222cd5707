// The release of all bots at once, their tracking order, the camera hand-out and the forward speed cap.
#include <gtest/gtest.h>

#include "launch/course_scene.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace {

using testing_support::CourseScene;
using testing_support::TestBot;

// The flight as the slingshot's release leaves it: weak gravity, slow time.
void WeakFlightPhysics() {
  // Both values differ from the -9.81 and 1 that a release sets, so a test can tell whether they
  // were restored. They are global and have to be set again in each test that needs them.
  rt::Physics::SetGravity({0, -6.54f, 0});
  rt::Time::SetTimeScale(0.75f);
}

// The rig's first bone, which is tracked as the hip unless the bot also has one on child one.
rt::RigidBody* Hip(const TestBot& bot) { return bot.bones[0]; }

TEST(BotsRelease, AnEmptyListStillRestoresPhysicsPlaysTheCueAndRunsAnEmptyCycle) {
  CourseScene course;
  course.Activate();
  WeakFlightPhysics();
  int before = course.botCameras[0]->priority;
  course.launch.botsManager->ReleaseBots();

  EXPECT_TRUE(course.launch.botsManager->haveBotsRleased);
  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -9.81f);
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.f);
  // Compared as a whole list, so a repeated cue or an extra one fails as well.
  EXPECT_EQ(course.Cues(), std::vector<int>{6});
  EXPECT_TRUE(course.launch.botsManager->botsHipRigidbodies.empty());
  // The cycle over no bots starts 0.7 s later and ends at once, leaving camera 0 two above its start.
  course.RunFor(0.65);
  EXPECT_EQ(course.botCameras[0]->priority, before);
  course.RunFor(0.1);
  EXPECT_EQ(course.botCameras[0]->priority, before + 2);
}

TEST(BotsRelease, OnlyTheFirstReleaseActs) {
  struct Case {
    const char* name;
    bool firstIsDrop;
    bool secondIsDrop;
  };
  // The order matters: a first drop must block a later release just as a release blocks a later
  // drop.
  for (Case c : {Case{"release, release", false, false}, Case{"release, drop", false, true},
                 Case{"drop, release", true, false}}) {
    SCOPED_TRACE(c.name);
    CourseScene course;
    TestBot bot = course.AddSeatedBot("Bot", {0, 20, 0});
    course.AddChildOneHip(bot);
    course.Activate();
    auto* manager = course.launch.botsManager;
    c.firstIsDrop ? manager->DropBots() : manager->ReleaseBots();
    // Values that neither call would set, placed between the two. If the second call acted, the
    // time scale would return to 1, and a release would also bring gravity back to -9.81.
    rt::Physics::SetGravity({0, -5, 0});
    rt::Time::SetTimeScale(0.5f);
    c.secondIsDrop ? manager->DropBots() : manager->ReleaseBots();
    EXPECT_EQ(course.CueCount(6), 1);
    EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -5.f);
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 0.5f);
    // A second pass over the bots would have added the same hip again.
    EXPECT_EQ(manager->botsHipRigidbodies.size(), 1u);
  }
}

TEST(BotsRelease, ReleasedBotsLeaveTheVehicleAsRagdollsWithItsVelocity) {
  CourseScene course;
  TestBot bot = course.AddSeatedBot("Bot", {0, 21, 0});
  course.Activate();
  course.Launch({0, 2, 10});
  course.launch.botsManager->ReleaseBots();

  EXPECT_EQ(bot.object()->transform.parent(), nullptr);
  // The root stays kinematic although it is given the vehicle's velocity; the bones are what
  // physics moves from now on.
  EXPECT_TRUE(bot.root->isKinematic());
  EXPECT_TRUE(rt::Approximately(bot.root->velocity(), rt::Vec3(0, 2, 10)));
  EXPECT_EQ(bot.bot->botState, game::Bot::BotState::ragdolling);
  EXPECT_FALSE(Hip(bot)->isKinematic());
  ASSERT_EQ(course.launch.botsManager->botsHipRigidbodies.size(), 1u);
  // This bot has no hip on child one, so the search falls back to the rig's own bone.
  EXPECT_EQ(course.launch.botsManager->botsHipRigidbodies[0].get(), Hip(bot));
}

TEST(BotsRelease, TheHipOnChildOneIsTrackedAndDetached) {
  CourseScene course;
  TestBot bot = course.AddSeatedBot("Bot", {0, 21, 0});
  // The rig's own hip bone is still there, so the bot now has two candidates and the one on child
  // one must win.
  rt::RigidBody* hip = course.AddChildOneHip(bot);
  course.Activate();
  course.launch.botsManager->ReleaseBots();

  ASSERT_EQ(course.launch.botsManager->botsHipRigidbodies.size(), 1u);
  EXPECT_EQ(course.launch.botsManager->botsHipRigidbodies[0].get(), hip);
  // Detached from its bot, the hip moves freely in the world and no longer follows the root.
  EXPECT_EQ(hip->transform().parent(), nullptr);
}

TEST(BotsRelease, BotsAreTrackedRearmostFirstAndCameraZeroFollowsTheRearmost) {
  CourseScene course;
  // Added in the order 4, 2, 3, so neither the list order nor its reverse passes for the sorted
  // one.
  TestBot at4 = course.AddSeatedBot("Front", {0, 20, 4});
  TestBot at2 = course.AddSeatedBot("Back", {0, 20, 2});
  TestBot at3 = course.AddSeatedBot("Middle", {0, 20, 3});
  course.Activate();
  course.launch.botsManager->ReleaseBots();

  const auto& hips = course.launch.botsManager->botsHipRigidbodies;
  ASSERT_EQ(hips.size(), 3u);
  EXPECT_EQ(hips[0].get(), Hip(at2));
  EXPECT_EQ(hips[1].get(), Hip(at3));
  EXPECT_EQ(hips[2].get(), Hip(at4));

  // The cameras are handed out 0.2 s after the release, in the tracked order.
  course.RunFor(0.15);
  // Checked at 0.15 s, before the hand-out at 0.2 s; the next 0.1 s takes the time past it.
  EXPECT_FALSE(course.botCameras[0]->follow);
  course.RunFor(0.1);
  EXPECT_EQ(course.botCameras[0]->follow.get(), &Hip(at2)->object());
  // Camera 2 belongs to the third tracked hip, the foremost bot, which shows that the cameras keep
  // to the sorted order.
  EXPECT_EQ(course.botCameras[2]->lookAt.get(), &Hip(at4)->object());
}

TEST(BotsRelease, TheCameraCycleStartsSevenTenthsOfASecondAfterTheRelease) {
  CourseScene course;
  course.AddSeatedBot("Bot", {0, 20, 0});
  course.Activate();
  int before = course.botCameras[0]->priority;
  course.launch.botsManager->ReleaseBots();
  course.RunFor(0.65);
  EXPECT_EQ(course.botCameras[0]->priority, before);
  course.RunFor(0.1);
  // Only the raise at the cycle's start has happened: with one bot the cycle is still running,
  // while with none it ends at once and the priority is already two higher.
  EXPECT_EQ(course.botCameras[0]->priority, before + 1);
}

TEST(BotsRelease, TheHipsForwardSpeedIsHeldBetweenZeroAndTwentyForFiftySeconds) {
  // Started 500 m up and without a slingshot, so nothing gets in the way during the long run.
  CourseScene course({.vehiclePosition = {0, 500, 0}, .withSlingshot = false});
  TestBot bot = course.AddSeatedBot("Bot", {0, 500, 0});
  course.Activate();
  rt::Physics::SetGravity({0, 0, 0});
  course.Launch({0, 0, 22});
  course.launch.botsManager->ReleaseBots();
  // The release has just set gravity back to -9.81, so it is switched off a second time; otherwise
  // the bot would fall for the next 50 s.
  rt::Physics::SetGravity({0, 0, 0});
  // No frame has run since the release, so the cut from 22 to 20 was made inside the call itself.
  EXPECT_FLOAT_EQ(Hip(bot)->velocity().z, 20.f) << "capped in the release frame";

  // Every bone moves alike, so the joints pull the hip nowhere.
  auto setAll = [&](rt::Vec3 v) {
    for (rt::RigidBody* bone : bot.bones) bone->SetVelocity(v);
  };
  setAll({1, 2, -3});
  course.RunFor(0.5);
  EXPECT_FLOAT_EQ(Hip(bot)->velocity().z, 0.f) << "backward motion is raised to 0 at the next pass";

  // Together with the 0.5 s above this makes 50.5 s after the release, just past the 50 s for
  // which the speed is held.
  course.RunFor(50);
  setAll({0, 0, 30});
  course.RunFor(1);
  // A pass still running would have cut 30 to 20; the bound of 25 tells the two apart and leaves
  // room for drag.
  EXPECT_GT(Hip(bot)->velocity().z, 25.f) << "no cap after the last pass";
}

TEST(BotsRelease, DropLeavesGravityAndVelocityAndNeverCaps) {
  CourseScene course({.vehiclePosition = {0, 500, 0}, .withSlingshot = false});
  TestBot bot = course.AddSeatedBot("Bot", {0, 500, 0});
  rt::RigidBody* hip = course.AddChildOneHip(bot);
  course.Activate();
  // A drop restores only one of the two values set here: the time scale returns to 1, gravity
  // stays at -6.54.
  WeakFlightPhysics();
  course.Launch({0, 0, 30});
  course.launch.botsManager->DropBots();

  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -6.54f);
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.f);
  EXPECT_EQ(course.Cues().back(), 6);
  EXPECT_TRUE(rt::Approximately(bot.root->velocity(), rt::Vec3(0, 0, 0))) << "the root keeps no vehicle speed";
  ASSERT_EQ(course.launch.botsManager->botsHipRigidbodies.size(), 1u);
  EXPECT_EQ(course.launch.botsManager->botsHipRigidbodies[0].get(), hip);
  // Set by hand because a drop passes on no vehicle speed; still above 25 a second later, it shows
  // that no cap is at work.
  hip->SetVelocity({0, 0, 30});
  course.RunFor(1);
  EXPECT_GT(hip->velocity().z, 25.f);
}

TEST(BotsRelease, ABrokenRigFliesOffUntrackedWithOneWarningWhileTheOthersGoNormally) {
  CourseScene course;
  TestBot good = course.AddSeatedBot("Good", {0, 20, 1});
  rt::SceneObject* crate = course.world.Object("Crate");
  auto* crateBody = crate->AddComponent<rt::RigidBody>();
  crateBody->SetKinematic(true);
  // Put straight into the list of bodies to release, since the crate has no Bot and the helper
  // adds only proper bots.
  course.launch.botsManager->botsRigidbody.emplace_back(crateBody);
  TestBot hipless = course.AddSeatedBot("Hipless", {0, 20, 2});
  course.Activate();
  rt::Destroy(hipless.object()->Find("Armature"));  // neither hip location is left
  // One frame lets the destruction take effect before the release looks for a hip.
  course.Frame();

  course.launch.botsManager->ReleaseBots();

  ASSERT_EQ(course.launch.botsManager->botsHipRigidbodies.size(), 1u);
  EXPECT_EQ(course.launch.botsManager->botsHipRigidbodies[0].get(), Hip(good));
  EXPECT_EQ(good.bot->botState, game::Bot::BotState::ragdolling);
  // The missing hip only costs the bot its tracking; it still turns into a ragdoll.
  EXPECT_EQ(hipless.bot->botState, game::Bot::BotState::ragdolling);
  EXPECT_EQ(crate->transform.parent(), nullptr);
  // Each broken entry is reported once, with its own reason.
  EXPECT_EQ(course.world.log().Count("has no Bot; released without tracking"), 1);
  EXPECT_EQ(course.world.log().Count("has no hip body; released without tracking"), 1);
  course.RunFor(1);
  // Cameras are handed out from the tracked hips alone, so the untracked entries leave no empty
  // camera at the front.
  EXPECT_EQ(course.botCameras[0]->follow.get(), &Hip(good)->object());
}

}  // namespace
