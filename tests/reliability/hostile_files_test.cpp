// Files that once broke a loader: each is turned away with a message naming the file, and nothing throws.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "persistence/player_stats.h"
#include "persistence/saving_system.h"
#include "runtime/assets/scene_file.h"
#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

struct HostileFile {
  const char* name;
  const char* fileName;
  const char* bytes;
  // Loads the file; returns the error text the player or designer sees (empty: it loaded).
  std::function<std::string(const fs::path&)> load;
};

std::string LoadAsBuildList(const fs::path& file) {
  std::vector<rt::SceneEntry> entries;
  return rt::LoadBuildList(file, entries).error;
}

std::string LoadAsScene(const fs::path& file) {
  testing_support::TestWorld world;
  rt::Scene& scene = world.engine().UseEmptyScene("hostile");
  scene.BeginBuilding();
  return rt::LoadSceneFile(file, scene).error;
}

std::string LoadAsSaveFile(const fs::path& file) {
  rt::DataFolder::Set(file.parent_path());
  rt::MemoryLog log;
  const PlayerStats stats = SavingSystem<PlayerStats>::LoadJsonData();
  rt::DataFolder::Set({});
  std::string errors;
  for (const auto& e : log.entries())
    if (e.level == rt::LogLevel::Error) errors += e.message;
  EXPECT_EQ(stats.health, 100) << "a new record is used";
  EXPECT_TRUE(fs::exists(file.string() + ".damaged-1")) << "the damaged file is kept aside";
  return errors;
}

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileTest, IsTurnedAwayWithAMessageNamingTheFile) {
  rt::testing::TempFolder dir;
  const fs::path file = dir.path() / GetParam().fileName;
  std::ofstream(file, std::ios::binary) << GetParam().bytes;
  std::string error;
  ASSERT_NO_THROW(error = GetParam().load(file));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

// Numbers too large for a double are out of range for the JSON reader, not a parse error.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest,
    ::testing::Values(HostileFile{"BuildListWithAHugeNumber", "build_list.json", R"({"scs": [88888e888]})",
                                  LoadAsBuildList},
                      HostileFile{"SceneWithAHugeNumber", "level.json",
                                  R"({"name": "L", "objects": [{"name": "A", "position": [0, 1e999, 0]}]})",
                                  LoadAsScene},
                      HostileFile{"SaveFileWithAHugeNumber", "PlayerStats", R"({"health": 3e16667})",
                                  LoadAsSaveFile}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
