// A full disk and a read-only data folder: the game plays on, says so once, keeps its values in memory and
// writes them at the first save that can land; no file is left truncated.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persistence/player_stats.h"
#include "persistence/saving_system.h"
#include "reliability/game_process.h"
#include "reliability/small_disk.h"
#include "runtime/core/log.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/json_file.h"
#include "runtime/storage/key_value_store.h"
#include "support/test_world.h"

namespace {

using namespace testing_support;

namespace fs = std::filesystem;

// Reads raw bytes, so two snapshots of a file can be compared exactly. A file that cannot be
// opened gives an empty string, which is why a snapshot used as a reference needs its own check
// that it is not empty.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts lines, not occurrences: a line that holds `part` twice still adds one.
int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) ++n;
  return n;
}

// Each test gets its own small disk as a member. Where the disk cannot be mounted, the skip in
// SetUp keeps the test body from running.
class DiskFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  }
  // The store and the data folder are static state shared by the whole process. They are let go
  // here, before the disk member is destroyed, so the next test does not inherit a path on a disk
  // that is gone.
  void TearDown() override {
    rt::KeyValueStore::Close();
    rt::DataFolder::Set({});
  }
  SmallDisk disk{512};
};

// Saves a good state, fills the disk, checks what failed saves leave in memory and on disk, then
// frees the space and checks that the retained values land.
TEST_F(DiskFaultTest, AFullDiskKeepsTheValuesAndTheOldFilesAndTheNextSaveWritesThem) {
  rt::DataFolder::Set(disk.path());
  ASSERT_TRUE(rt::KeyValueStore::Open(disk.path() / "store.sqlite"));
  rt::KeyValueStore::SetInt("LevelCount", 1);
  ASSERT_TRUE(rt::KeyValueStore::Save());
  game::PlayerStats stats;
  stats.health = 90;
  ASSERT_TRUE(game::SavingSystem<game::PlayerStats>::SaveJsonData(stats));
  const std::string savedBefore = ReadAll(disk.path() / "PlayerStats");
  disk.Fill();

  rt::MemoryLog log;
  rt::KeyValueStore::SetInt("LevelCount", 2);
  rt::KeyValueStore::SetFloat("sensitivityX", 0.5f);
  // Three failures in a row must add up to a single log entry, so the error is reported per run of
  // failures and not per call.
  for (int save = 0; save < 3; ++save) EXPECT_FALSE(rt::KeyValueStore::Save());
  ASSERT_EQ(log.entries().size(), 1u) << "one error for a run of failed saves";
  EXPECT_EQ(log.entries()[0].level, rt::LogLevel::Error);
  EXPECT_NE(log.entries()[0].message.find("folder '" + disk.path().string() + "'"), std::string::npos)
      << log.entries()[0].message;
  // The file could not take these values, so they can only come from memory.
  EXPECT_EQ(rt::KeyValueStore::GetInt("LevelCount"), 2);
  EXPECT_EQ(rt::KeyValueStore::GetFloat("sensitivityX"), 0.5f);

  // Cleared so that the count below covers the save file alone and not the store's error.
  log.Clear();
  stats.health = 80;
  EXPECT_FALSE(game::SavingSystem<game::PlayerStats>::SaveJsonData(stats));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find((disk.path() / "PlayerStats").string()), std::string::npos);
  EXPECT_EQ(ReadAll(disk.path() / "PlayerStats"), savedBefore) << "the old save file must stay whole";
  // A failed write must also remove its temporary file, which would otherwise hold space on a disk
  // that is already full.
  for (const auto& entry : fs::directory_iterator(disk.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

  disk.Free();
  log.Clear();
  // Nothing is set again after the space is back: this save has to write what the failed ones left
  // in memory.
  EXPECT_TRUE(rt::KeyValueStore::Save());
  EXPECT_TRUE(game::SavingSystem<game::PlayerStats>::SaveJsonData(stats));
  EXPECT_TRUE(log.entries().empty());
  // Reopening makes the next reads come from the file; without it they could be answered from
  // memory and prove nothing about the disk.
  ASSERT_TRUE(rt::KeyValueStore::Close());
  ASSERT_TRUE(rt::KeyValueStore::Open(disk.path() / "store.sqlite"));
  EXPECT_EQ(rt::KeyValueStore::GetInt("LevelCount"), 2);
  EXPECT_EQ(rt::KeyValueStore::GetFloat("sensitivityX"), 0.5f);
  EXPECT_EQ(game::SavingSystem<game::PlayerStats>::LoadJsonData().health, 80);
}

// The outbox's last page has room for a few lines more: the append that runs past it is cut short.
TEST_F(DiskFaultTest, AFullDiskLeavesTheOutboxInWholeLinesAndSendsEachEventOnce) {
  const fs::path outbox = disk.path() / "outbox.jsonl";
  testing_support::TestWorld world;  // a fresh run
  rt::AnalyticsClient::SetOutboxPath(outbox);
  rt::AnalyticsClient::Initialize();
  rt::AnalyticsClient::NewDesignEvent("before");
  disk.Fill();
  rt::MemoryLog log;
  // The first few of these may still fit on the disk. The check on pendingCount proves that the
  // space ran out before the loop ended.
  const int sent = 100;
  for (int i = 0; i < sent; ++i) rt::AnalyticsClient::NewDesignEvent("while full " + std::to_string(i));
  EXPECT_GT(rt::AnalyticsClient::pendingCount(), 0u) << "the disk never filled";
  EXPECT_EQ(log.entries().size(), 1u) << "one error for a run of failed appends";
  disk.Free();
  // No flush is called: adding one more event is enough to write the waiting ones too.
  rt::AnalyticsClient::NewDesignEvent("after");
  EXPECT_EQ(rt::AnalyticsClient::pendingCount(), 0u);

  std::istringstream lines(ReadAll(outbox));
  int seq = 0;
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line cut short comes back as a discarded value, so the test can fail
    // with the line's text instead of throwing.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << "a part line: " << line;
    // Numbers must run 1, 2, 3 without a break: a repeated, lost or reordered event fails here.
    // "before" is 1, the events of the full disk are 2 to 101 and "after" is 102, which is sent +
    // 2.
    EXPECT_EQ(event["seq"], ++seq) << "an event written twice or lost";
  }
  EXPECT_EQ(seq, sent + 2);
}

struct FaultCase {
  const char* name;
  bool readOnly;  // else the disk is full
};

// DiskFaultTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GameOnFaultyDiskTest : public DiskFaultTest, public ::testing::WithParamInterface<FaultCase> {};

// The player's folder already holds a store from an earlier game; then the disk fills or turns read-only.
TEST_P(GameOnFaultyDiskTest, TheGamePlaysOnSaysSoOnceAndLeavesTheStoreWhole) {
  const fs::path data = disk.path() / "data";
  {
    // The first game has to exit before the snapshot is taken and the disk changes, or it could
    // still be writing the store.
    GameProcess first({"play", "--headless", "--levels", "1", "--data-dir", data.string()});
    ASSERT_EQ(first.Wait(), 0) << first.out();
  }
  const std::string storeBefore = ReadAll(data / "store.sqlite");
  ASSERT_FALSE(storeBefore.empty());
  if (GetParam().readOnly)
    ASSERT_TRUE(disk.MakeReadOnly());
  else
    disk.Fill();

  // The error output goes outside the faulty disk, which could not take it. The process id in the
  // name keeps test processes running side by side apart.
  const fs::path errors = fs::temp_directory_path() / ("slingshot-disk-" + std::to_string(::getpid()) + ".err");
  GameProcess game({"play", "--headless", "--levels", "2", "--data-dir", data.string()}, errors.string());
  EXPECT_EQ(game.Wait(), 0) << game.out();
  EXPECT_EQ(CountLines(game.out(), "level "), 2) << game.out();
  const std::string err = ReadAll(errors);
  fs::remove(errors);
  // Exactly one line: none would hide the fault from the player, and more would repeat it at each
  // save.
  EXPECT_EQ(CountLines(err, "Settings could not be saved in folder '" + data.string() + "'"), 1) << err;
  EXPECT_EQ(ReadAll(data / "store.sqlite"), storeBefore) << "the store on disk must stay as it was";
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, GameOnFaultyDiskTest,
                         ::testing::Values(FaultCase{"FullDisk", false}, FaultCase{"ReadOnlyFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
