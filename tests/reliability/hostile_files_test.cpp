// Files that once broke a loader, or would: each is turned away with a short message naming the file and
// the place, and nothing throws or overflows its stack.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "persistence/player_stats.h"
#include "persistence/saving_system.h"
#include "runtime/assets/scene_file.h"
#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace {

using namespace testing_support;

namespace fs = std::filesystem;

struct HostileFile {
  const char* name;
  const char* fileName;
  std::string bytes;
  // Loads the file; returns the error text the player or designer sees (empty: it loaded).
  std::function<std::string(const fs::path&)> load;
  std::vector<std::string> says;  // parts of the error besides the file's name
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

// The file is a prefab that a scene places.
std::string LoadAsPrefab(const fs::path& file) {
  const fs::path assets = file.parent_path();
  fs::create_directories(assets / "prefabs");
  fs::rename(file, assets / "prefabs" / "hostile.json");
  const fs::path scene = assets / "level.json";
  std::ofstream(scene) << R"({"name": "L", "objects": [{"prefab": "hostile"}]})";
  const fs::path before = rt::AssetFolder::Path();
  rt::AssetFolder::Set(assets);
  std::string error = LoadAsScene(scene);
  rt::AssetFolder::Set(before);
  return error;
}

std::string LoadAsInputScript(const fs::path& file) {
  rt::ScriptedInput script;
  std::string error;
  app::LoadInputScript(file.string(), script, error);
  return error;
}

std::string LoadAsSaveFile(const fs::path& file) {
  rt::DataFolder::Set(file.parent_path());
  rt::MemoryLog log;
  const game::PlayerStats stats = game::SavingSystem<game::PlayerStats>::LoadJsonData();
  rt::DataFolder::Set({});
  std::string errors;
  for (const auto& e : log.entries())
    if (e.level == rt::LogLevel::Error) errors += e.message;
  EXPECT_EQ(stats.health, 100) << "a new record is used";
  EXPECT_TRUE(fs::exists(file.string() + ".damaged-1")) << "the damaged file is kept aside";
  for (const auto& e : log.entries()) EXPECT_LE(e.message.size(), 5000u) << "a log line quotes the whole file";
  return errors;
}

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileTest, IsTurnedAwayWithAShortMessageNamingTheFileAndThePlace) {
  testing_support::TempFolder dir;
  const fs::path file = dir.path() / GetParam().fileName;
  std::ofstream(file, std::ios::binary) << GetParam().bytes;
  std::string error;
  ASSERT_NO_THROW(error = GetParam().load(file));
  EXPECT_NE(error.find(GetParam().fileName), std::string::npos) << error;
  for (const std::string& part : GetParam().says) EXPECT_NE(error.find(part), std::string::npos) << error;
  EXPECT_LE(error.size(), 1000u) << "an error quotes a bounded part of the file";
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// An object whose children nest `levels` deep, as a scene's object list or a prefab's root.
std::string NestedChildren(int levels) {
  return Repeat(R"({"name": "A", "children": [)", levels) + R"({"name": "B"})" + Repeat("]}", levels);
}
std::string NestedArrays(int levels) { return Repeat("[", levels) + Repeat("]", levels); }

const std::string kTooDeep = "nested deeper than 100 levels";
const std::string kDeepChildren = "/objects/0/children/0/children/0/children/0";

// Numbers too large for a double are out of range for the JSON reader, not a parse error.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest,
    ::testing::Values(
        HostileFile{"BuildListWithAHugeNumber", "build_list.json", R"({"scs": [88888e888]})", LoadAsBuildList,
                    {"not valid JSON"}},
        HostileFile{"SceneWithAHugeNumber", "level.json",
                    R"({"name": "L", "objects": [{"name": "A", "position": [0, 1e999, 0]}]})", LoadAsScene,
                    {"not valid JSON"}},
        HostileFile{"SaveFileWithAHugeNumber", "PlayerStats", R"({"health": 3e16667})", LoadAsSaveFile,
                    {"not valid JSON"}},
        // 10,000 levels of children, 260 kB: the loader's recursion once overflowed its stack.
        HostileFile{"SceneWithDeepChildren", "level.json",
                    R"({"name": "L", "objects": [)" + NestedChildren(10000) + "]}", LoadAsScene,
                    {kDeepChildren, kTooDeep}},
        // 150,000 levels in one field's value: copying the value once overflowed.
        HostileFile{"SceneWithADeepFieldValue", "level.json",
                    R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Probe", "level": )" +
                        NestedArrays(150000) + "}]}]}",
                    LoadAsScene, {"/objects/0/components/0/level/0/0/0", kTooDeep}},
        HostileFile{"PrefabWithDeepChildren", "hostile.json", R"({"object": )" + NestedChildren(200) + "}",
                    LoadAsPrefab, {"prefabs/hostile.json", "/object/children/0/children/0", kTooDeep}},
        HostileFile{"BuildListNestedDeep", "build_list.json", R"({"scenes": )" + NestedArrays(5000) + "}",
                    LoadAsBuildList, {"/scenes/0/0/0", kTooDeep}},
        HostileFile{"InputScriptNestedDeep", "script.json", R"({"events": [{"time": )" + NestedArrays(5000) + "}]}",
                    LoadAsInputScript, {"/events/0/time/0/0", kTooDeep}},
        HostileFile{"SaveFileNestedDeep", "PlayerStats", R"({"health": )" + NestedArrays(150000) + "}",
                    LoadAsSaveFile, {"/health/0/0/0", kTooDeep}},
        // An unterminated string: the reader's message once quoted all of it.
        HostileFile{"InputScriptWithAnEndlessString", "script.json",
                    R"({"events": [{"type": ")" + std::string(2 << 20, 'a'), LoadAsInputScript,
                    {"not valid JSON", "byte "}},
        HostileFile{"SaveFileWithAnEndlessString", "PlayerStats", R"({"health": ")" + std::string(500000, 'a'),
                    LoadAsSaveFile, {"not valid JSON"}},
        // An oversized key is quoted short in the place it names.
        HostileFile{"SceneWithALongKeyNestedDeep", "level.json",
                    R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "P", ")" +
                        std::string(100000, 'k') + R"(": )" + NestedArrays(200) + "}]}]}",
                    LoadAsScene, {"/objects/0/components/0/kkkk", kTooDeep}}),
    [](const auto& info) { return std::string(info.param.name); });

// Files far larger than any the game writes or ships are refused without being read whole.
struct LargeFile {
  const char* name;
  const char* fileName;
  std::function<std::string(const fs::path&)> load;
};

class LargeFileTest : public ::testing::TestWithParam<LargeFile> {};

TEST_P(LargeFileTest, IsRefusedWithItsSizeAndNotRead) {
  testing_support::TempFolder dir;
  const fs::path file = dir.path() / GetParam().fileName;
  std::ofstream(file) << R"({"health": 90, "pad": ")";
  fs::resize_file(file, std::uintmax_t{100} << 20);  // 100 MB, sparse: reading it would take the time
  std::string error;
  ASSERT_NO_THROW(error = GetParam().load(file));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("bytes"), std::string::npos) << error;
  EXPECT_LE(error.size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Files, LargeFileTest,
                         ::testing::Values(LargeFile{"Scene", "level.json", LoadAsScene},
                                           LargeFile{"BuildList", "build_list.json", LoadAsBuildList},
                                           LargeFile{"InputScript", "script.json", LoadAsInputScript},
                                           LargeFile{"SaveFile", "PlayerStats", LoadAsSaveFile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
