/*
 * Follows the player's progress through boots, level changes, restarts and quits, and checks what
 * is loaded, shown and stored at each point. Tests seed the store first, boot, press buttons by
 * path and then read the scene index, the label and the store log. The scene index and the level
 * counter are separate values: the index wraps round within the build list while the counter keeps
 * rising.
 */
#include <gtest/gtest.h>

#include "runtime/physics/physics.h"
#include <gmock/gmock.h>

#include "flow/events_manager.h"
#include "flow/flow_fixture.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "runtime/loop/time.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/key_value_store.h"

namespace game {
namespace {

using testing_support::FlowFixture;

using rt::KeyValueStore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LevelFlowTest : public FlowFixture {
 protected:
  // A player who has played before: the store as the game leaves it.
  void Stored(int sceneIndex, int levelCount) {
    // The first-run marker. Without it the boot would empty the store and the two values below
    // would be lost.
    KeyValueStore::SetInt("Profile1", 1);
    KeyValueStore::SetInt("SceneIndex", sceneIndex);
    KeyValueStore::SetInt("LevelCount", levelCount);
  }
};

// The leftover scene 4 must not survive: with no marker the store is emptied, and play starts at
// scene 1 with the marker set.
TEST_F(LevelFlowTest, FirstRunEmptiesTheStoreAndStartsAtTheFirstLevel) {
  KeyValueStore::SetInt("AudioEnabled", 0);  // left by an earlier install, without the first-run marker
  KeyValueStore::SetInt("SceneIndex", 4);
  Boot();
  EXPECT_EQ(scene().buildIndex(), 1);
  EXPECT_EQ(Label(), "Level 1");
  EXPECT_FALSE(KeyValueStore::HasKey("AudioEnabled"));
  EXPECT_EQ(KeyValueStore::GetInt("Profile1"), 1);
  EXPECT_EQ(KeyValueStore::GetInt("SceneIndex"), 1);
  EXPECT_TRUE(rt::AnalyticsClient::initialized());
}

TEST_F(LevelFlowTest, SecondRunKeepsTheStoreAndLoadsTheStoredScene) {
  Stored(3, 5);
  KeyValueStore::SetInt("AudioEnabled", 0);
  Boot();
  EXPECT_EQ(scene().buildIndex(), 3);
  EXPECT_EQ(Label(), "Level 5");
  EXPECT_TRUE(KeyValueStore::HasKey("AudioEnabled"));
}

TEST_F(LevelFlowTest, QuittingInTheMiddleOfALevelResumesItWithTheSameCounter) {
  Boot();
  // Three presses lead from scene 1 to scene 4 and raise the counter from 1 to 4 as well.
  for (int i = 0; i < 3; ++i) Press("InGameCanvas/NextButton");
  ASSERT_EQ(scene().buildIndex(), 4);
  ASSERT_EQ(Label(), "Level 4");
  Restart();
  EXPECT_EQ(scene().buildIndex(), 4);
  EXPECT_EQ(Label(), "Level 4");
  Restart();  // and the marker keeps a later boot from emptying the store
  EXPECT_EQ(scene().buildIndex(), 4);
}

struct NextCase {
  int from;
  int to;
};

TEST_F(LevelFlowTest, NextLevelGoesOnThroughTheLoopAndWrapsToTheSecondScene) {
  // With six scenes the last index is 5. From there play goes on at 2, so neither the boot scene
  // nor the first level comes round again.
  const NextCase cases[] = {{1, 2}, {3, 4}, {5, 2}};
  for (const auto& c : cases) {
    Stored(c.from, 6);
    Boot();
    ASSERT_EQ(scene().buildIndex(), c.from);
    // Drops the entries made while booting, so the log compared below holds what the level change
    // wrote.
    storeLog.clear();
    Press("WinCanvas/NextButton");  // hidden until the clear
    EXPECT_EQ(scene().buildIndex(), c.from) << "a hidden control cannot be pressed";
    EventsManager::LevelCleared();
    Press("WinCanvas/NextButton");
    EXPECT_EQ(scene().buildIndex(), c.to) << "from " << c.from;
    EXPECT_EQ(Label(), "Level 7");
    // The counter is stored and flushed before the next scene records itself.
    EXPECT_THAT(StoreLog(), ElementsAre("SetInt LevelCount 7", "Save", "SetInt SceneIndex " + std::to_string(c.to)));
    // Reads the counter back from the reopened file, which proves that 7 was saved and not merely
    // set.
    Restart();
    EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 7);
    // Ends the running game before the next case writes its own start values to the store.
    world.reset();
  }
}

TEST_F(LevelFlowTest, RestartReloadsTheSameSceneAndStoresNothingNew) {
  Stored(3, 6);
  Boot();
  // The boot's own writes are dropped here, so the empty log below speaks for the restart alone.
  storeLog.clear();
  Press("InGameCanvas/RestartButton");
  EXPECT_EQ(scene().buildIndex(), 3);
  EXPECT_EQ(Label(), "Level 6");
  // The reloaded scene records its own index again, the value already stored: nothing changes or is flushed.
  EXPECT_THAT(StoreLog(), IsEmpty());
  EXPECT_EQ(KeyValueStore::GetInt("SceneIndex"), 3);
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 6);
}

TEST_F(LevelFlowTest, SaveProgressionCountsAndStoresTheNextSceneOnlyWhenThereIsOne) {
  // Scene 3 has a successor, so 4 is stored. Scene 5 is the last, so the index stays at 5 instead
  // of wrapping, while the counter still goes from 6 to 7.
  const NextCase cases[] = {{3, 4}, {5, 5}};
  for (const auto& c : cases) {
    Stored(c.from, 6);
    Boot();
    LevelManager::instance->SaveProgression();
    EXPECT_EQ(LevelManager::instance->LevelCount, 7);
    EXPECT_EQ(KeyValueStore::GetInt("SceneIndex"), c.to);
    // The call must flush by itself; a quit straight afterwards would otherwise lose the progress.
    EXPECT_FALSE(KeyValueStore::HasUnsavedChanges());
    world->Frame();
    EXPECT_EQ(scene().buildIndex(), c.from) << "nothing is loaded";
    world.reset();
  }
}

TEST_F(LevelFlowTest, AStoredSceneIndexOutsideTheBuildListStartsAtTheFirstLevel) {
  // With valid indices 0 to 5, 9 is past the end and -3 is below it. 0 is inside the list but is
  // the boot scene, so it is refused as well. The counter of 4 is kept in each case.
  for (int bad : {9, 0, -3}) {
    Stored(bad, 4);
    world.reset();
    Boot();
    EXPECT_EQ(scene().buildIndex(), 1) << bad;
    EXPECT_TRUE(world->log().Contains("Stored SceneIndex " + std::to_string(bad))) << bad;
    EXPECT_EQ(Label(), "Level 4");
  }
}

TEST_F(LevelFlowTest, EveryLevelStartsAtNormalSpeedAndGravity) {
  Stored(2, 1);
  Boot();
  // Time scale and gravity are global and outlast a scene, so the reloaded level has to put them
  // back itself.
  rt::Time::SetTimeScale(0.75f);  // left in the slowed flight
  rt::Physics::SetGravity({0, -6.54f, 0});
  Press("InGameCanvas/RestartButton");
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.f);
  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -9.81f);
}

TEST_F(LevelFlowTest, GameManagerReadsTheBalancesAndAsksForSixtyFrames) {
  Stored(2, 1);
  KeyValueStore::SetInt("MoneyCount", 120);
  Boot();
  // Changed after the first boot, so that the 60 read below can come only from the reloaded scene.
  rt::Time::SetTargetFrameRate(30);
  Press("InGameCanvas/RestartButton");  // the manager of the reloaded scene asks again
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->Coins, 120);
  // No gem balance was stored, so it reads as 0.
  EXPECT_EQ(GameManager::instance->Gems, 0);
  EXPECT_EQ(rt::Time::targetFrameRate(), 60);
}

TEST_F(LevelFlowTest, InLevelRelaysWithoutALevelManagerDoNothing) {
  Stored(2, 3);
  Boot();
  // The buttons and their relay still work, but with the level manager disabled nobody acts on
  // them: no scene is loaded, nothing is counted and no event is reported.
  LevelManager::instance->SetEnabled(false);
  Press("InGameCanvas/NextButton");
  Press("InGameCanvas/RestartButton");
  EXPECT_EQ(scene().buildIndex(), 2);
  EXPECT_TRUE(rt::AnalyticsClient::events().empty());
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 3);
}

}  // namespace
}  // namespace game
