/*
 * Runs SaveDataExample in a test world with scripted key presses and compares its health log lines
 * and the PlayerStats file with what each key should do. The first frame loads, A takes 10 off the
 * health and saves, and B loads again. Each test gets a fresh data folder, so without a written
 * file the health starts at 100.
 */
#include "persistence/save_data_example.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/save_folder.h"
#include "runtime/assets/registry.h"
#include "support/test_world.h"

namespace game {
namespace {

using rt::KeyCode;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class SaveDataExampleTest : public ::testing::Test {
 protected:
  // Health lines in the order they were logged.
  std::vector<std::string> HealthLines() {
    // A search from position 0 backwards can match only at the start, so other lines, such as the
    // ones a load writes itself, are dropped.
    std::vector<std::string> out;
    for (const auto& e : world.log().entries())
      if (e.message.rfind("Health ", 0) == 0) out.push_back(e.message);
    return out;
  }
  // Turns a frame number into seconds at 60 frames a second: frame 3 is pressed at 0.05 s.
  void PressAt(int frame, KeyCode key) { world.input().Key(frame / 60.0, key); }

  // Declared before the world, so the data folder is in place before the world exists and is reset
  // only after it is gone.
  SaveFolder folder;
  testing_support::TestWorld world;
};

TEST_F(SaveDataExampleTest, PressingAThreeTimesFromAHundredSavesSeventy) {
  world.Object("Saves")->AddComponent<SaveDataExample>();
  for (int frame : {3, 6, 9}) PressAt(frame, KeyCode::A);
  world.Frames(12);
  EXPECT_EQ(HealthLines(), (std::vector<std::string>{"Health loaded is: 100", "Health saved is: 90",
                                                     "Health saved is: 80", "Health saved is: 70"}));
  EXPECT_EQ(ReadBytes(folder / "PlayerStats"), R"({"health":70})");
}

TEST_F(SaveDataExampleTest, TheFirstFrameLoadsTheStoredHealthAndBReadsItAgain) {
  WriteBytes(folder / "PlayerStats", R"({"health":40})");
  auto* example = world.Object("Saves")->AddComponent<SaveDataExample>();
  world.Frame();
  EXPECT_EQ(example->playerStats.health, 40);
  // The file changes behind the component's back, so 25 can only come from reading it again.
  WriteBytes(folder / "PlayerStats", R"({"health":25})");
  PressAt(3, KeyCode::B);
  world.Frames(3);
  EXPECT_EQ(example->playerStats.health, 25);
  EXPECT_EQ(HealthLines(), (std::vector<std::string>{"Health loaded is: 40", "Health loaded is: 25"}));
}

TEST_F(SaveDataExampleTest, BothKeysInOneFrameSaveFirstThenLoadWhatWasSaved) {
  world.Object("Saves")->AddComponent<SaveDataExample>();
  // B is queued before A, yet the save comes first: loading 90 and not 100 proves the order.
  PressAt(2, KeyCode::B);
  PressAt(2, KeyCode::A);
  world.Frames(3);
  EXPECT_EQ(HealthLines(), (std::vector<std::string>{"Health loaded is: 100", "Health saved is: 90",
                                                     "Health loaded is: 90"}));
}

TEST_F(SaveDataExampleTest, TheSceneSetsTheHeldRecordAndRejectsAMisspeltMember) {
  const rt::ComponentType* type = rt::Registry::Get().Find("SaveDataExample");
  ASSERT_NE(type, nullptr);
  const rt::FieldInfo* field = type->FindField("playerStats");
  ASSERT_NE(field, nullptr);
  auto* example = world.Object("Saves")->AddComponent<SaveDataExample>();

  rt::FieldContext good;
  EXPECT_TRUE(field->read(*example, rt::Json::parse(R"({"health":55})"), good)) << good.error;
  EXPECT_EQ(example->playerStats.health, 55);
  EXPECT_EQ(field->write(*example), rt::Json::parse(R"({"health":55})"));

  rt::FieldContext bad;
  bad.pointer = "/objects/0/components/0/playerStats";
  EXPECT_FALSE(field->read(*example, rt::Json::parse(R"({"heath":55})"), bad));
  EXPECT_NE(bad.error.find("/objects/0/components/0/playerStats"), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("heath"), std::string::npos) << bad.error;
  // The rejected read leaves the earlier value in place.
  EXPECT_EQ(example->playerStats.health, 55);
}

}  // namespace
}  // namespace game
