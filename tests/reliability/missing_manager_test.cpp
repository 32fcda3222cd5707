// A level whose designer left out a manager that its components call: the game names the missing manager and
// the caller once, skips the call and plays on to the end of the run.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>

#include "e2e/game_run.h"
#include "support/temp_folder.h"

namespace {

using namespace testing_support;

struct MissingCase {
  const char* manager;
  bool called;                   // some component of the level calls it in this run
  const char* scene = "level01.json";
  const char* extraObject = "";  // an object added to the level, for managers only such objects call
  const char* script = "";       // input events instead of the autopilot
};

// Start tap, then a pull of 0.35: the vehicle falls short, into the lake.
const char* kIntoTheWater = R"({"events": [
    {"time": 0.7, "type": "button", "path": "Canvas Start/Overlay/Start Button"},
    {"time": 5.0, "type": "down", "x": 540, "y": 900},
    {"time": 5.1, "type": "move", "x": 540, "y": 899.965},
    {"time": 5.2, "type": "up", "x": 540, "y": 899.965}]})";

// Drops the components of `type`, and empties the fields that referred to one (named after it, "vehicle").
void DropComponents(nlohmann::json& object, const std::string& type) {
  std::string field = type;
  field[0] = static_cast<char>(std::tolower(field[0]));
  if (auto it = object.find("components"); it != object.end() && it->is_array()) {
    auto& list = *it;
    for (size_t i = list.size(); i-- > 0;)
      if (list[i].value("type", "") == type) list.erase(i);
      else if (list[i].contains(field)) list[i][field] = nullptr;
  }
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (auto& child : *it) DropComponents(child, type);
}
// A switch of the steering mode, and a script that presses it.
const char* kModeButton = R"({"name": "Mode Switch", "components": [{"type": "Button", "onClick": [
    {"target": "Managers", "component": "MovementUpdateMethodToggler", "operation": "ToggleMovementUpdateMethod"}]}]})";
const char* kModeSwitch = R"({"events": [{"time": 1.0, "type": "button", "path": "Mode Switch"}]})";

class MissingManagerTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingManagerTest, TheGameNamesItAndTheCallerOnceAndPlaysOn) {
  const MissingCase& c = GetParam();
  testing_support::TempFolder dir;
  nlohmann::json level = nlohmann::json::parse(std::ifstream(testing_support::SceneFile(c.scene)));
  for (auto& object : level["objects"]) DropComponents(object, c.manager);
  if (*c.extraObject) level["objects"].push_back(nlohmann::json::parse(c.extraObject));
  const auto file = dir.path() / "level.json";
  std::ofstream(file) << level.dump(1);

  std::string input = "--autopilot";
  if (*c.script) {
    std::ofstream(dir.path() / "input.json") << c.script;
    input = "--input " + (dir.path() / "input.json").string();
  }
  testing_support::Run run = testing_support::RunGame("replay --scene " + file.string() + " " + input + " --seconds 25 --seed 3 --data-dir " +
                              (dir.path() / "data").string() + " --trace -");
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  EXPECT_EQ(run.Kind("outcome").size(), 1u) << "the run did not reach its end";

  const std::string missing = std::string(c.manager) + " is missing from the scene; ";
  std::map<std::string, int> linesByCaller;
  for (const auto& line : run.Kind("log")) {
    const std::string message = line.value("message", "");
    if (message.rfind(missing, 0) != 0) continue;
    EXPECT_EQ(line.value("level", ""), "error");
    const std::string caller = message.substr(missing.size(), message.find(' ', missing.size()) - missing.size());
    EXPECT_NE(message.find(caller + " on '"), std::string::npos) << message;
    ++linesByCaller[caller];
  }
  EXPECT_EQ(!linesByCaller.empty(), c.called) << (c.called ? "no line names the missing " : "a line names the ")
                                               << c.manager;
  for (const auto& [caller, lines] : linesByCaller) EXPECT_EQ(lines, 1) << caller << " was reported " << lines << " times";
}

// Office scenes are built in code only; none of the level's components call OfficeScene.
INSTANTIATE_TEST_SUITE_P(
    Managers, MissingManagerTest,
    ::testing::Values(MissingCase{"AudioManager", true}, MissingCase{"CameraSystem", true},
                      MissingCase{"ShakeOpticCam", true}, MissingCase{"LevelManager", true, "level02.json", "", kIntoTheWater},
                      MissingCase{"GameManager", false}, MissingCase{"Vehicle", true},
                      MissingCase{"ThrowableObject", true, "level01.json", kModeButton, kModeSwitch}, MissingCase{"PullObject", true},
                      MissingCase{"SlingshotManager", true}, MissingCase{"BotsManager", true},
                      MissingCase{"TutorialView", false}, MissingCase{"TutorialActivator", false},
                      MissingCase{"WinView", false}, MissingCase{"FastFX", true}, MissingCase{"TextSpawner", true, "level05.json"},
                      MissingCase{"PickUpsSystem", true, "level01.json", R"({"name": "Coin", "components": [{"type": "Coin"}]})"}),
    [](const auto& info) { return std::string(info.param.manager); });

}  // namespace
