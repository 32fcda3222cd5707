// The camera rig as the player sees it: which bot camera is live when, and what the cycle leaves behind.
#include "cameras/camera_system.h"

#include <gtest/gtest.h>

#include "runtime/camera/camera_brain.h"
#include "support/test_world.h"

namespace game {
namespace {

// Holds a camera rig and the brain that picks the live camera. Tests add as many optic cameras as
// they need, then read priorities for what the rig did and Live() for what the player would see.
class CameraSystemTest : public ::testing::Test {
 protected:
  CameraSystemTest() {
    world.Object("Main Camera")->AddComponent<rt::CameraBrain>();
    rig = world.Object("CameraSystem")->AddComponent<CameraSystem>();
  }
  // Camera 0 gets the given priority and the rest get 5, so with 10 it starts on top and the
  // arithmetic in the tests counts up from 10.
  void Cameras(int count, int priority0) {
    for (int i = 0; i < count; ++i) {
      auto* c = world.Object("Optic" + std::to_string(i))->AddComponent<rt::VirtualCamera>();
      c->priority = i == 0 ? priority0 : 5;
      rig->opticVirtualCameras.push_back(c);
    }
  }
  rt::VirtualCamera* Optic(int i) { return rig->opticVirtualCameras[static_cast<size_t>(i)].get(); }
  // The brain chooses while frames run, so call this after running the world, not straight after
  // changing a priority.
  rt::VirtualCamera* Live() { return world.scene().FindObjectOfType<rt::CameraBrain>()->activeVirtualCamera(); }

  testing_support::TestWorld world;
  CameraSystem* rig = nullptr;
};

TEST_F(CameraSystemTest, TheCycleGivesEachBotTwoSecondsAndLeavesCameraZeroOnTop) {
  Cameras(4, 10);
  // Switched off to show that the cycle itself activates a camera when its turn comes.
  Optic(2)->object().SetActive(false);
  rt::SceneObject* bots[3] = {world.Object("Bot0"), world.Object("Bot1"), world.Object("Bot2")};
  for (int i = 0; i < 3; ++i) rig->SubscribeVirtualCameraToBot(bots[i]->transform, i);
  EXPECT_FALSE(Optic(2)->object().activeSelf());  // subscribing does not switch it on
  EXPECT_EQ(Optic(2)->follow.get(), bots[2]);
  EXPECT_EQ(Optic(2)->lookAt.get(), bots[2]);

  rig->StartSequence(rig->LoopCameras(3));
  // The sequence runs up to its first wait as soon as it is started, so the first turn is already
  // visible before a frame has passed.
  EXPECT_EQ(Optic(0)->priority, 11);
  struct Turn {
    double at;
    int live;
    int priority;
  };
  double t = 0;
  // Samples the middle of each two-second turn, away from the switches. Each turn lifts its camera
  // one above the highest so far, giving 11, 12, 13, and then 14 when camera 0 comes round again.
  for (Turn turn : {Turn{1, 0, 11}, Turn{3, 1, 12}, Turn{5, 2, 13}, Turn{7, 0, 14}, Turn{9, 1, 15}}) {
    world.RunFor(turn.at - t);
    t = turn.at;
    EXPECT_EQ(Live(), Optic(turn.live)) << "at " << turn.at;
    EXPECT_EQ(Live()->priority, turn.priority) << "at " << turn.at;
  }
  EXPECT_TRUE(Optic(2)->object().activeSelf());
  world.RunFor(60 - t + 0.1);
  // Ten passes of three cameras are 30 turns, or 60 s. The last pass leaves 38, 39 and 40, and the
  // end then puts camera 0 two above the top: 40 + 2 = 42.
  EXPECT_EQ(Optic(0)->priority, 42);
  EXPECT_EQ(Optic(1)->priority, 39);
  EXPECT_EQ(Optic(2)->priority, 40);
  EXPECT_EQ(Optic(3)->priority, 5);  // a camera past the bots is never touched
  world.RunFor(5);
  EXPECT_EQ(Live(), Optic(0));
  EXPECT_EQ(Optic(0)->priority, 42);
}

TEST_F(CameraSystemTest, WithNoBotsTheCycleEndsAtOnce) {
  Cameras(2, 10);
  rig->StartSequence(rig->LoopCameras(0));
  // With no turns to take, just the closing step remains: 10 + 2 = 12, reached without waiting.
  EXPECT_EQ(Optic(0)->priority, 12);
  world.RunFor(1);
  EXPECT_EQ(Optic(0)->priority, 12);
  EXPECT_EQ(Optic(1)->priority, 5);
}

TEST_F(CameraSystemTest, ASecondSubscriptionOnlyRetargets) {
  Cameras(2, 10);
  rig->SubscribeVirtualCameraToBot(world.Object("First"), 1);
  rt::SceneObject* second = world.Object("Second");
  rig->SubscribeVirtualCameraToBot(second, 1);
  EXPECT_EQ(Optic(1)->follow.get(), second);
  EXPECT_EQ(Optic(1)->lookAt.get(), second);
  // Subscribing sets the targets and leaves the priority alone, so it cannot change which camera
  // is live.
  EXPECT_EQ(Optic(1)->priority, 5);
  EXPECT_TRUE(Optic(1)->object().activeSelf());
}

TEST_F(CameraSystemTest, BotsBeyondTheCamerasGetNoneWithOneWarningAndTheCycleUsesTheCamerasThereAre) {
  Cameras(2, 10);
  // Bots 2 and 3 both find no camera, yet one warning is logged, and asking the cycle for four
  // bots adds no further one.
  for (int i = 0; i < 4; ++i) rig->SubscribeVirtualCameraToBot(world.Object("Bot" + std::to_string(i)), i);
  rig->StartSequence(rig->LoopCameras(4));
  EXPECT_EQ(world.log().Count("CameraSystem: no optic virtual camera"), 1);
  world.RunFor(40.1);  // ten passes of two cameras
  // Twenty turns raise the top from 10 to 30, and the closing step adds 2.
  EXPECT_EQ(Optic(0)->priority, 10 + 20 + 2);
  EXPECT_EQ(world.log().Count("CameraSystem: no optic virtual camera"), 1);
}

TEST_F(CameraSystemTest, TheBotsCameraAimsAtOneBotAtPriorityFifteen) {
  auto* botsCam = world.Object("BotsCam")->AddComponent<rt::VirtualCamera>();
  rig->bots_Cam = botsCam;
  rt::SceneObject* bot = world.Object("Bot");
  rig->EnableBotsCamera(bot);
  EXPECT_EQ(botsCam->priority, 15);
  EXPECT_EQ(botsCam->follow.get(), bot);
  EXPECT_EQ(botsCam->lookAt.get(), bot);
  EXPECT_EQ(CameraSystem::instance.get(), rig);
}

}  // namespace
}  // namespace game
