/*
 * Checks that registering the game's content makes its sounds, poses and animator states available
 * by name. Each test registers again, so the call has to bear repetition within one process.
 * Lookups are compared with their source, which would reveal a stray built-in or a second copy.
 */
#include "game/game_content.h"

#include <gtest/gtest.h>

#include "bots/bot_poses.h"
#include "feedback/sound_set.h"
#include "runtime/animation/animator_controller.h"
#include "runtime/animation/pose_library.h"
#include "runtime/audio/audio_clip_field.h"
#include "runtime/audio/audio_clip_library.h"

namespace game {
namespace {

TEST(GameContent, ScenesFindTheSoundSetByNameAndNothingElseBuiltIn) {
  RegisterGameContent();
  EXPECT_EQ(rt::AudioClipLibrary::Names(), SoundSet::Names());
  for (const std::string& name : SoundSet::Names()) {
    std::string error;
    // The name must lead to the very clip the shared sound set holds, not just to some clip.
    EXPECT_EQ(rt::AudioClipNames::Resolve(name, error), SoundSet::Shared().Find(name)) << name;
    EXPECT_TRUE(error.empty()) << error;
  }
  std::string error;
  EXPECT_FALSE(rt::AudioClipNames::Resolve("kazoo", error));
  // The error text lists the known names, which tells a scene's author what could have been
  // written instead.
  EXPECT_NE(error.find("(pull, launch, pop"), std::string::npos) << error;
}

TEST(GameContent, TheBotPosesAreReadyToSampleAndStayPutWhenRegisteredAgain) {
  RegisterGameContent();
  const rt::PoseClip* running = rt::PoseLibrary::Find("Running");
  ASSERT_NE(running, nullptr);
  // The tracks are derived from the key poses, so one track entry per key shows they were prepared
  // before any sampling.
  EXPECT_EQ(running->tracks.keys[0].size(), running->keys.size());
  const auto names = rt::PoseLibrary::ClipNames();
  RegisterBotPoses();
  // The same address after a second registration means that pointers taken earlier stay valid.
  EXPECT_EQ(rt::PoseLibrary::Find("Running"), running);
  EXPECT_EQ(rt::PoseLibrary::ClipNames(), names);
  EXPECT_EQ(rt::PoseLibrary::Find("Moonwalk"), nullptr);
}

TEST(GameContent, EveryStateTheGameNamesIsOnTheBotRigWithAPose) {
  RegisterGameContent();
  rt::AnimatorController rig;
  ASSERT_TRUE(rt::AnimatorController::Preset("BotRig", rig));
  // Names are compared exactly: "Sitting Talking" and "SittingTalking" are two states, and each
  // needs its own entry and pose.
  for (const char* state :
       {"Idle", "Waving", "Sitting Talking", "Sitting Laughing", "Cheering While Sitting and talking neighbor",
        "Sitting Clapping", "Cheering", "Floating", "Getting Up 2", "Swing Dancing", "Surprise", "Getting Up Slowly",
        "Running", "Sitting", "SittingTalking", "Jumping", "Walking", "SittingIdle", "Talking", "Typing"}) {
    EXPECT_TRUE(rig.HasState(state)) << state;
    EXPECT_NE(rt::PoseLibrary::Find(state), nullptr) << state;
  }
}

}  // namespace
}  // namespace game
