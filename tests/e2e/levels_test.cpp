// The shipped game played end to end by the executable: the autopilot, scripted players and restarts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "e2e/game_run.h"
#include "support/temp_folder.h"

using testing_support::RunGame;
using testing_support::SceneFile;

namespace {

std::string Replay(const std::string& scene, const std::string& data, const std::string& extra = "--autopilot") {
  return "replay --scene " + SceneFile(scene) + " " + extra + " --seconds 30 --seed 3 --data-dir " + data + " --trace -";
}

std::vector<std::string> AnalyticsNames(const testing_support::Run& run) {
  std::vector<std::string> names;
  for (auto& a : run.Kind("analytics"))
    names.push_back(a.value("status", std::string("design")) + " " + a["name"].get<std::string>());
  return names;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, TheAutopilotClearsItAndTheAnalyticsPairsComeInOrder) {
  testing_support::TempFolder data;
  testing_support::Run run = RunGame(Replay(GetParam(), data.path().string()));
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  auto outcome = run.Kind("outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(outcome[0]["outcome"], "cleared") << GetParam();
  std::vector<std::string> names = AnalyticsNames(run);
  ASSERT_EQ(names.size(), 6u) << run.out.substr(0, 2000);
  EXPECT_EQ(names[0].rfind("Start Level_ ", 0), 0u) << names[0];
  EXPECT_EQ(names[1].rfind("design Level Start:", 0), 0u) << names[1];
  EXPECT_EQ(names[2].rfind("Complete Level_ ", 0), 0u) << names[2];
  EXPECT_EQ(names[3].rfind("design Level Finished:", 0), 0u) << names[3];
  EXPECT_EQ(names[4].rfind("Complete Level_", 0), 0u) << names[4];
  EXPECT_EQ(names[5].rfind("design Level_Finished:", 0), 0u) << names[5];
  EXPECT_LT(run.FirstTime("event", "OnLevelClear"), run.FirstTime("event", "OnNextLevelLoad"));
}

constexpr int kLoopLevels = 20;

std::string LevelFile(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", number);
  return name;
}

std::vector<std::string> ShippedLevelFiles() {
  std::vector<std::string> files;
  for (int n = 1; n <= kLoopLevels; ++n) files.push_back(LevelFile(n));
  files.push_back("game_scene_example.json");
  return files;
}

INSTANTIATE_TEST_SUITE_P(Game, ShippedLevel, ::testing::ValuesIn(ShippedLevelFiles()));

// The cells of the survey's row for its one level: number, name, clear rate, water, obstacle, missed zone, most
// common failure, then the autopilot's, the straight full pull's and the weak pull's outcome.
std::vector<std::string> SurveyRow(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| #", 0) == 0) continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|')) cells.push_back(cell.substr(1, cell.size() - 2));
    return cells;
  }
  return {};
}

class SurveyedLevel : public ::testing::TestWithParam<int> {};

// The three throws of note decide a level: the planning autopilot clears it, a weak pull falls short, and from
// the third level on an unsteered full pull ends in the water or on an obstacle.
TEST_P(SurveyedLevel, SteeringDecidesItAndAWeakPullFallsShort) {
  int number = GetParam();
  testing_support::Run run = RunGame("survey --throws 1 --scene " + SceneFile(LevelFile(number)));
  ASSERT_EQ(run.status, 0) << run.out;
  std::vector<std::string> row = SurveyRow(run.out);
  ASSERT_EQ(row.size(), 10u) << run.out;
  EXPECT_EQ(row[1], "Level " + std::to_string(number));
  EXPECT_EQ(row[7], "cleared") << "the autopilot";
  EXPECT_NE(row[9], "cleared") << "a weak pull";
  if (number <= 2) EXPECT_EQ(row[8], "cleared") << "a straight full pull";
  else EXPECT_TRUE(row[8] == "water" || row[8] == "obstacle") << "a straight full pull: " << row[8];
}

INSTANTIATE_TEST_SUITE_P(Game, SurveyedLevel, ::testing::Range(1, kLoopLevels + 1));

TEST(Survey, ByDefaultItSurveysEveryLevelOfTheBuildListAndPassesOverTheMenu) {
  testing_support::Run run = RunGame("survey --throws 1");
  ASSERT_EQ(run.status, 0) << run.out;
  std::vector<std::string> numbers;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("| ", 0) == 0 && line.rfind("| #", 0) != 0) numbers.push_back(line.substr(2, line.find(' ', 2) - 2));
  std::vector<std::string> expected;
  for (int n = 1; n <= kLoopLevels; ++n) expected.push_back(std::to_string(n));
  expected.push_back(std::to_string(kLoopLevels + 2));  // the bonus level, after the customization scene
  EXPECT_EQ(numbers, expected) << run.out;
}

void WriteScript(const std::filesystem::path& file, const std::string& events) {
  std::ofstream(file) << "{\"events\": [" << events << "]}";
}

// The start tap, then a drag down to `pullToY` once the bots are aboard and the slingshot is armed.
std::string StartAndPull(const std::string& pullToY) {
  return R"({"time": 0.7, "type": "button", "path": "Canvas Start/Overlay/Start Button"},
      {"time": 5.0, "type": "down", "x": 540, "y": 900},
      {"time": 5.1, "type": "move", "x": 540, "y": )" + pullToY + R"(},
      {"time": 5.2, "type": "up", "x": 540, "y": )" + pullToY + "}";
}

TEST(ScriptedPlayer, AWeakLaunchIntoTheWaterFailsTheLevelTwoSecondsAfterTheFirstBotFloats) {
  testing_support::TempFolder data;
  std::filesystem::path script = data.path() / "weak.json";
  // A pull of 0.35: the vehicle falls short, over the lake.
  WriteScript(script, StartAndPull("899.965"));
  testing_support::Run run = RunGame(Replay("level02.json", (data.path() / "d").string(), "--input " + script.string()));
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  double floated = run.FirstTime("animator", "Floating");
  double failed = run.FirstTime("event", "OnLevelFail");
  ASSERT_GT(floated, 0) << "no bot floated";
  EXPECT_NEAR(failed - floated, 2.0, 0.02);
  EXPECT_EQ(run.Kind("outcome")[0]["outcome"], "failed");
  EXPECT_EQ(run.Kind("canvas").back()["canvas"], "Canvas Lose");
}

TEST(ScriptedPlayer, AnUnsteeredThrowIntoTheRockFailsTheLevelFourSecondsAfterTheContact) {
  testing_support::TempFolder data;
  std::filesystem::path script = data.path() / "rock.json";
  // Level 3's rock stands across the straight line.
  WriteScript(script, StartAndPull("880"));
  testing_support::Run run = RunGame(Replay("level03.json", (data.path() / "d").string(), "--input " + script.string()));
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  double contact = run.FirstTime("event", "OnCollidingObstacle");
  ASSERT_GT(contact, 0) << "the vehicle never hit the rock";
  EXPECT_NEAR(run.FirstTime("event", "OnLevelFail") - contact, 4.0, 0.02);
  EXPECT_EQ(run.Kind("outcome")[0]["outcome"], "failed");
}

TEST(ScriptedPlayer, InTheOfficeEveryBotThatRodeTheVehicleEndsOnAChair) {
  testing_support::TempFolder data;
  std::filesystem::path script = data.path() / "office.json";
  // Level 14 ends in the office, three bots aboard: a full pull, then a swipe of some 4.5 units left, past the
  // rock and over the landing zone. No one presses NEXT, so the office has all the time it needs.
  WriteScript(script, StartAndPull("880") + R"(,
      {"time": 5.4, "type": "down", "x": 540, "y": 700},
      {"time": 5.5, "type": "move", "x": 40, "y": 700},
      {"time": 5.6, "type": "move", "x": -460, "y": 700},
      {"time": 5.7, "type": "move", "x": -960, "y": 700},
      {"time": 5.8, "type": "move", "x": -1460, "y": 700},
      {"time": 5.9, "type": "move", "x": -1710, "y": 700},
      {"time": 6.0, "type": "up", "x": -1710, "y": 700})");
  testing_support::Run run = RunGame("replay --scene " + SceneFile("level14.json") + " --input " + script.string() +
                         " --seconds 30 --data-dir " + (data.path() / "d").string() + " --trace -");
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  EXPECT_EQ(run.Kind("outcome").at(0)["outcome"], "cleared");
  auto bots = run.Kind("outcome").at(0)["bots"];
  ASSERT_EQ(bots.size(), 3u);
  std::set<std::string> chairs;
  for (auto& b : bots) {
    std::string path = b["bot"];
    ASSERT_EQ(path.rfind("Office/Chairs/Chair ", 0), 0u) << path;
    chairs.insert(path.substr(0, path.find("/Seat")));
    EXPECT_NEAR(b["position"][1].get<double>(), 9, 2) << path;  // at floor height, on the chair
  }
  EXPECT_EQ(chairs.size(), 3u);  // one chair each
}

TEST(ScriptedPlayer, TheCustomizationSceneStoresItsTenChoices) {
  testing_support::TempFolder data;
  std::filesystem::path script = data.path() / "style.json";
  std::string events;
  const char* rows[] = {"Hair", "Hat", "Accessory 1", "Accessory 2", "Accessory 3", "Gloves", "Shirts", "Bottoms",
                        "Shoes", "Skin"};
  double t = 0.5;
  for (const char* row : rows) {
    events += std::string(events.empty() ? "" : ",") + R"({"time": )" + std::to_string(t) +
              R"(, "type": "button", "path": "Canvas/)" + row + R"( Next"})";
    t += 0.2;
  }
  events += R"(, {"time": 3.0, "type": "key", "key": "e"})";
  WriteScript(script, events);
  testing_support::Run run = RunGame("replay --scene " + SceneFile("customization.json") + " --input " + script.string() +
                         " --seconds 5 --data-dir " + (data.path() / "d").string() + " --trace -");
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  std::map<std::string, int> stored;
  for (auto& line : run.Kind("store"))
    if (line.contains("set") && line.contains("int")) stored[line["set"]] = line["int"];
  for (const char* key : {"HairID", "HatID", "Acessories1ID", "Acessories2ID", "Acessories3ID", "GlovesID", "ShirtsID",
                          "BottomsID", "ShoesID", "SkinID"})
    EXPECT_EQ(stored[key], 1) << key;
}

TEST(Replay, TheSameSeedAndInputGiveTheSameTraceByteForByte) {
  testing_support::TempFolder a, b;
  testing_support::Run first = RunGame(Replay("level03.json", a.path().string()));
  testing_support::Run second = RunGame(Replay("level03.json", b.path().string()));
  ASSERT_EQ(first.status, 0);
  EXPECT_GT(first.trace.size(), 100u);
  EXPECT_EQ(first.out, second.out);
}

// The build index of every "level N  build B  ..." line the play command printed.
std::vector<int> PlayedBuildIndices(const std::string& out) {
  std::vector<int> builds;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find(" build ");
    if (line.rfind("level ", 0) == 0 && at != std::string::npos) builds.push_back(std::atoi(line.c_str() + at + 7));
  }
  return builds;
}

TEST(Play, ASecondRunContinuesWhereTheFirstStoppedAndTheAutopilotClearsTheWholeLoop) {
  testing_support::TempFolder data;
  std::string args = "play --headless --seed 5 --data-dir " + data.path().string();
  testing_support::Run first = RunGame(args + " --levels 2");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(PlayedBuildIndices(first.out), (std::vector<int>{1, 2}));
  // The loop levels, the customization scene and the bonus level, then round again from the second scene.
  const int lastScene = kLoopLevels + 2;
  testing_support::Run second = RunGame(args + " --levels " + std::to_string(lastScene));
  ASSERT_EQ(second.status, 0) << second.out;
  std::vector<int> expected;
  for (int b = 3; b <= lastScene; ++b) expected.push_back(b);
  expected.insert(expected.end(), {2, 3});
  // The scene stored last is resumed (not the first level again), and after the last scene the loop goes on at 2.
  EXPECT_EQ(PlayedBuildIndices(second.out), expected);
  EXPECT_EQ(second.out.find("failed"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("stuck"), std::string::npos) << second.out;
}

TEST(Validate, EveryShippedSceneAndTheBuildListPass) {
  testing_support::Run run = RunGame("validate");
  EXPECT_EQ(run.status, 0) << run.out;
}

TEST(Validate, ALevelWithContentFaultsFailsWithEachFaultOnALineOfItsOwn) {
  const std::string file = std::string(SLINGSHOT_SOURCE_DIR) + "/tests/game/fixtures/old_scenes/level06.json";
  testing_support::Run run = RunGame("validate " + file);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find(file + ": Gate/Hinge: nothing sets doorMechBool"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(file + ": Canvas Swerve: TutorialActivator sits on an object that is inactive at load"),
            std::string::npos)
      << run.out;
}

TEST(Usage, ABadOptionPrintsTheUsageAndExitsWithTwo) {
  EXPECT_EQ(RunGame("--no-such-option").status, 2);
  EXPECT_EQ(RunGame("replay").status, 2);
  EXPECT_EQ(RunGame("survey --throws 0").status, 2);
  testing_support::Run help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: slingshot"), std::string::npos);
}

}  // namespace
