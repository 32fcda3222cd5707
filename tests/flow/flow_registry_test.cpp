/*
 * Holds the registry to the names that scene files use for the flow components. For each table row
 * it looks the type up, compares its field names and then asks for the listed operations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/assets/registry.h"

namespace game {
namespace {

struct Registered {
  const char* type;
  std::vector<std::string> fields;
  std::vector<std::string> operations;  // what the scenes' controls bind to
};

// Scene files name these types, fields and operations; a missing one would make a level fail to load.
TEST(FlowRegistryTest, EveryFlowComponentIsKnownByItsSceneNames) {
  // Names are matched letter for letter, case and spelling included, so renaming a member in the
  // registry also means changing this table and the scene files.
  const Registered table[] = {
      {"init", {}, {}},
      {"LevelManager", {"LevelCount", "isLevelFailed", "levelCountText"},
       {"LoadNextLevel", "RestartLevel", "SaveProgression", "SaveData"}},
      {"GameManager", {"Coins", "Gems", "newlyEarnedCoins", "newlyEarnedgems", "reuseCollisionCallbacks"}, {}},
      {"WinView", {}, {"LoadNextLevel"}},
      {"LoseView", {}, {"RestartLevel"}},
      {"InGameManager", {}, {"LoadNextLevel", "RestartLevel"}},
      {"UIManager", {"levelStartCanvas", "inGameCanvas", "levelClearCanvas", "levelFailCanvas", "mainMenuCanvas"}, {}},
      {"TutorialView", {"tutorial"}, {"StartGame", "DisableTutorial"}},
      {"TutorialActivator", {"tutorialCanvas"}, {"ActivateSwerveTutorial"}},
      {"SettingsButton", {"settingsButtonAnimator"}, {"ToggleSettings"}},
      {"ProgressBar", {"maximumValue", "currentValue", "progressBarFill"}, {}},
      {"MainMenuView", {}, {}},
      {"GameAnalyticsEventsHandler", {}, {}},
  };
  for (const auto& r : table) {
    const rt::ComponentType* type = rt::Registry::Get().Find(r.type);
    // A missing type ends the test here, since the lines below read through the pointer.
    ASSERT_NE(type, nullptr) << r.type;
    std::vector<std::string> fields;
    for (const auto& f : type->fields) fields.push_back(f.name);
    // Fields must match completely and in registration order, so an added field fails too.
    // Operations are just checked for presence, and further ones may exist.
    EXPECT_EQ(fields, r.fields) << r.type;
    for (const auto& op : r.operations) EXPECT_NE(type->FindOperation(op), nullptr) << r.type << "." << op;
  }
}

}  // namespace
}  // namespace game
