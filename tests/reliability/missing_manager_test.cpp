// A level whose designer left out a manager that its components call: the game names the missing manager and
// the caller once, skips the call and plays on to the end of the run.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "e2e/game_run.h"
#include "support/temp_dir.h"

namespace reliability {
namespace {

struct MissingCase {
  const char* manager;
  bool called;                  // some component of the level calls it
  const char* extraObject = "";  // an object added to the level, for managers only such objects call
};

void DropComponents(nlohmann::json& object, const std::string& type) {
  if (auto it = object.find("components"); it != object.end() && it->is_array()) {
    auto& list = *it;
    for (size_t i = list.size(); i-- > 0;)
      if (list[i].value("type", "") == type) list.erase(i);
  }
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (auto& child : *it) DropComponents(child, type);
}

class MissingManagerTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingManagerTest, TheGameNamesItAndTheCallerOnceAndPlaysOn) {
  const MissingCase& c = GetParam();
  testing_support::TempDir dir;
  nlohmann::json level = nlohmann::json::parse(std::ifstream(e2e::SceneFile("level01.json")));
  for (auto& object : level["objects"]) DropComponents(object, c.manager);
  if (*c.extraObject) level["objects"].push_back(nlohmann::json::parse(c.extraObject));
  const auto file = dir.path() / "level.json";
  std::ofstream(file) << level.dump(1);

  e2e::Run run = e2e::RunGame("replay --scene " + file.string() + " --autopilot --seconds 25 --seed 3 --data-dir " +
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
                      MissingCase{"ShakeOpticCam", true}, MissingCase{"LevelManager", true},
                      MissingCase{"GameManager", false}, MissingCase{"Vehicle", true},
                      MissingCase{"ThrowableObject", true}, MissingCase{"PullObject", true},
                      MissingCase{"SlingshotManager", true}, MissingCase{"BotsManager", true},
                      MissingCase{"TutorialView", false}, MissingCase{"TutorialActivator", false},
                      MissingCase{"WinView", false}, MissingCase{"FastFX", true}, MissingCase{"TextSpawner", true},
                      MissingCase{"PickUpsSystem", true, R"({"name": "Coin", "components": [{"type": "Coin"}]})"}),
    [](const auto& info) { return std::string(info.param.manager); });

}  // namespace
}  // namespace reliability
