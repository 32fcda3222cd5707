/*
 * Plays a level to a win, a fail or a bare restart and checks the exact list of events this leaves
 * in the analytics client. Raising a level event and pressing the button that follows report
 * separately: the raise gives names with a space, as "Level_ 7", and the press gives "Level_7".
 * Progression names carry the level counter, design names the scene index.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "flow/events_manager.h"
#include "flow/flow_fixture.h"
#include "runtime/services/analytics_client.h"

namespace game {
namespace {

using testing_support::FlowFixture;

using ::testing::ElementsAre;

class AnalyticsReportingTest : public FlowFixture {
 protected:
  // The values must be in the store before Boot, which empties a store that lacks Profile1. Scene
  // 3 and counter 7 differ so that a mix-up of the two would show in the event names.
  void AtLevelSeven() {
    rt::KeyValueStore::SetInt("Profile1", 1);
    rt::KeyValueStore::SetInt("SceneIndex", 3);
    rt::KeyValueStore::SetInt("LevelCount", 7);
    Boot();
  }
  void StartTap() { Press("TutorialView/StartOverlay/TapToStart"); }
};

TEST_F(AnalyticsReportingTest, AClearedLevelReportsThreePairsInOrder) {
  AtLevelSeven();
  StartTap();
  EventsManager::LevelCleared();
  // The win canvas starts hidden, so this press works only because the raise above has shown it.
  Press("WinCanvas/NextButton");
  EXPECT_THAT(Analytics(), ElementsAre("Start Level_ 7", "design Level Start:Level3",        //
                                       "Complete Level_ 7", "design Level Finished:Level3",  //
                                       "Complete Level_7", "design Level_Finished:Level3"));
  EXPECT_EQ(scene().buildIndex(), 4);
  EXPECT_EQ(rt::KeyValueStore::GetInt("LevelCount"), 8);

  // The same events reached the outbox, in that order.
  std::ifstream in(folder / "outbox.jsonl");
  // The name field leaves out status and kind, so the Start and the Complete entry both read
  // "Level_ 7" here.
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  EXPECT_THAT(names, ElementsAre("Level_ 7", "Level Start:Level3", "Level_ 7", "Level Finished:Level3", "Level_7",
                                 "Level_Finished:Level3"));
}

TEST_F(AnalyticsReportingTest, AFailedLevelReportsTheFailTwiceAndReloads) {
  AtLevelSeven();
  StartTap();
  EventsManager::LevelFailed();
  Press("LoseCanvas/RestartButton");
  EXPECT_THAT(Analytics(), ElementsAre("Start Level_ 7", "design Level Start:Level3",      //
                                       "Fail Level_ 7", "design Level Failed:Level3",      //
                                       "Fail Level_7", "design Level_Failed:Level3"));
  EXPECT_EQ(scene().buildIndex(), 3);
  EXPECT_EQ(rt::KeyValueStore::GetInt("LevelCount"), 7);
}

TEST_F(AnalyticsReportingTest, ARestartWithoutAFailSendsOnlyTheLevelManagersPair) {
  AtLevelSeven();
  // With no start tap and no fail raised, the pair sent by the press itself is all that is left.
  Press("InGameCanvas/RestartButton");
  EXPECT_THAT(Analytics(), ElementsAre("Fail Level_7", "design Level_Failed:Level3"));
}

TEST_F(AnalyticsReportingTest, AFirstRunReportsLevelOneEverywhere) {
  Boot();
  StartTap();
  EventsManager::LevelCleared();
  Press("WinCanvas/NextButton");
  EXPECT_THAT(Analytics(), ElementsAre("Start Level_ 1", "design Level Start:Level1",        //
                                       "Complete Level_ 1", "design Level Finished:Level1",  //
                                       "Complete Level_1", "design Level_Finished:Level1"));
}

}  // namespace
}  // namespace game
