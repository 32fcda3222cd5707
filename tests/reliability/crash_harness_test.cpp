// The game killed at random moments while it saves its settings and its save file: every start after a kill
// finds each file whole, holding the last save or the one before, never a mix, never empty or damaged.
// SLINGSHOT_CRASH_KILLS sets the number of kills (100 by default; the long run uses 1000).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/save_loop.h"
#include "reliability/game_process.h"
#include "runtime/core/log.h"
#include "runtime/storage/json_file.h"
#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"

namespace {

using namespace testing_support;

namespace fs = std::filesystem;

// What a start after the kill finds: the settings' generation and the save file's.
struct Found {
  int store = -1;
  int save = -1;
};

Found Inspect(const fs::path& folder) {
  Found found;
  rt::MemoryLog log;
  EXPECT_TRUE(rt::KeyValueStore::Open(folder / "store.sqlite"));
  EXPECT_TRUE(log.entries().empty()) << log.entries()[0].message;
  const int g = rt::KeyValueStore::GetInt("generation", -1);
  for (int k = 0; k < app::kSaveLoopKeys; ++k)
    EXPECT_EQ(rt::KeyValueStore::GetInt("key" + std::to_string(k), -1), g) << "key " << k << " of a mixed store";
  EXPECT_EQ(rt::KeyValueStore::GetFloat("half", -1.f), static_cast<float>(g) * 0.5f);
  EXPECT_EQ(rt::KeyValueStore::HasKey("odd"), g % 2 == 1);
  rt::KeyValueStore::Close();
  found.store = g;

  const fs::path save = folder / "PlayerStats";
  std::error_code ec;
  EXPECT_GT(fs::file_size(save, ec), 0u) << "an empty save file";
  std::string error;
  const auto json = rt::JsonFile::ReadJson(save, &error);
  EXPECT_TRUE(json && json->is_object() && json->contains("health")) << error;
  if (json && json->is_object() && json->value("health", nlohmann::json()).is_number_integer())
    found.save = json->at("health").get<int>();

  int temporaries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".damaged"), std::string::npos) << name << " was set aside";
    EXPECT_NE(name, "store.sqlite-wal") << "the store left its rollback journal";
    if (name.rfind(".PlayerStats.tmp-", 0) == 0) ++temporaries;
  }
  EXPECT_LE(temporaries, 1) << "temporary files of killed writes pile up";
  return found;
}

// A rollback journal (header bytes 18 and 19 are 1), never the write-ahead log.
void ExpectRollbackJournal(const fs::path& store) {
  FILE* f = std::fopen(store.c_str(), "rb");
  ASSERT_TRUE(f);
  unsigned char header[20] = {};
  const size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  ASSERT_EQ(got, sizeof header);
  EXPECT_EQ(header[18], 1);
  EXPECT_EQ(header[19], 1);
}

TEST(CrashHarnessTest, EveryStartAfterAKillFindsTheLastSaveOrTheOneBefore) {
  testing_support::TempFolder data;
  const int kills = CountFromEnv("SLINGSHOT_CRASH_KILLS", 100);
  std::mt19937 random(20240613);
  int last = 0;
  for (int kill = 0; kill < kills; ++kill) {
    GameProcess game({"save-loop", "--data-dir", data.path().string()});
    ASSERT_TRUE(game.WaitForLine("saving")) << "the game stopped before its first save (exit " << game.Wait() << ")";
    // Anywhere from the first writes to a few dozen saves in.
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
    game.Kill();
    ASSERT_EQ(game.Wait(), -SIGKILL) << "the save loop ended before it was killed";

    const Found found = Inspect(data.path());
    EXPECT_GT(found.store, last) << "kill " << kill << ": a whole save was lost";
    EXPECT_TRUE(found.store - found.save == 0 || found.store - found.save == 1)
        << "kill " << kill << ": settings of generation " << found.store << " beside a save file of " << found.save;
    ExpectRollbackJournal(data.path() / "store.sqlite");
    last = found.store;
    if (HasFailure()) break;
  }
  RecordProperty("kills", kills);
  RecordProperty("generations", last);
}

}  // namespace
