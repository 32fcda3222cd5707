// A process killed in the middle of saving must leave the previous or the next
// state whole: never a mix, never an empty or unreadable file.
#include <gtest/gtest.h>

#include <random>

#include "runtime/core/log.h"
#include "runtime/storage/json_file.h"
#include "runtime/storage/key_value_store.h"
#include "support/kill_midway.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::KillMidway;
using testing_support::TempFolder;

constexpr int kKills = 30;
constexpr int kKeys = 8;

// Up to 15 ms after the first whole save.
useconds_t Delay(std::mt19937& random) { return std::uniform_int_distribution<useconds_t>(0, 15000)(random); }

TEST(CrashSafetyTest, AKilledStoreSaveLeavesOneWholeGeneration) {
  TempFolder folder;
  const auto file = folder / "store.sqlite";
  std::mt19937 random(12345);
  int last = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    KillMidway(
        [&](const std::function<void()>& saved) {
          KeyValueStore::Open(file);
          for (int g = KeyValueStore::GetInt("generation") + 1; g < 1'000'000; ++g) {
            for (int k = 0; k < kKeys; ++k) KeyValueStore::SetInt("key" + std::to_string(k), g);
            KeyValueStore::SetFloat("half", g * 0.5f);
            // Present in odd generations only, so a half-applied delete shows.
            if (g % 2) KeyValueStore::SetInt("odd", g); else KeyValueStore::DeleteKey("odd");
            KeyValueStore::SetInt("generation", g);
            if (KeyValueStore::Save()) saved();
          }
        },
        Delay(random));

    MemoryLog log;
    ASSERT_TRUE(KeyValueStore::Open(file));
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0].message;
    const int g = KeyValueStore::GetInt("generation", -1);
    EXPECT_GT(g, last) << "a whole save was lost";
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(KeyValueStore::GetInt("key" + std::to_string(k), -1), g) << "key " << k;
    EXPECT_EQ(KeyValueStore::GetFloat("half", -1.f), g * 0.5f);
    EXPECT_EQ(KeyValueStore::HasKey("odd"), g % 2 == 1);
    KeyValueStore::Close();
    last = g;
    if (HasFailure()) break;
  }
}

TEST(CrashSafetyTest, AKilledJsonWriteLeavesTheOldOrTheNewFileWhole) {
  TempFolder folder;
  const auto file = folder / "PlayerStats";
  auto record = [](int g) {
    // Big enough that a write takes several system calls.
    return nlohmann::json{{"generation", g}, {"items", std::vector<int>(20000, g)}};
  };
  ASSERT_TRUE(JsonFile::WriteJson(file, record(0)));
  std::mt19937 random(54321);
  int last = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    KillMidway(
        [&](const std::function<void()>& saved) {
          for (int g = last + 1; g < 1'000'000; ++g)
            if (JsonFile::WriteJson(file, record(g))) saved();
        },
        Delay(random));

    std::string error;
    const auto json = JsonFile::ReadJson(file, &error);
    ASSERT_TRUE(json) << error;
    const int g = json->at("generation").get<int>();
    EXPECT_GT(g, last);
    EXPECT_EQ(*json, record(g));
    last = g;
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace rt
