/*
 * Checks how SavingSystem turns records into JSON files in the data folder and back, mostly
 * through PlayerStats. The file is named after the record's type; a test writes it directly or
 * through a save, loads it, then compares the values, the log and the files left behind. A missing
 * file, or a member that cannot be read, yields defaults, while a damaged file is also moved aside
 * under a numbered name. The last tests cover saves that fail or are cut short, and members that
 * may be null.
 */
#include "persistence/saving_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persistence/audio_settings.h"
#include "persistence/player_stats.h"
#include "persistence/save_folder.h"
#include "runtime/core/log.h"
#include "support/kill_midway.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::PermissionsEnforced;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Keeps the order but drops the levels, so a test can compare the whole log with a list and notice
// an extra line.
std::vector<std::string> Messages(const rt::MemoryLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.entries()) out.push_back(e.message);
  return out;
}

class SavingSystemTest : public ::testing::Test {
 protected:
  // Several tests provoke warnings and errors, which would clutter the test output. The switch is
  // shared by the process, so the destructor turns it back on; the lines are still collected in
  // log.
  SavingSystemTest() { rt::Log::SetStderrEnabled(false); }
  ~SavingSystemTest() override { rt::Log::SetStderrEnabled(true); }
  SaveFolder folder;
  rt::MemoryLog log;
};

TEST_F(SavingSystemTest, AFirstLoadWithNoFileSaysSoAndGivesTheDefaultRecord) {
  const PlayerStats loaded = SavingSystem<PlayerStats>::LoadJsonData();
  EXPECT_EQ(loaded.health, 100);
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"No save data to load", "player stats intialized"}));
  EXPECT_FALSE(fs::exists(folder / "PlayerStats")) << "a load writes nothing";
}

TEST_F(SavingSystemTest, ASavedHealthIsOneCompactMemberAndLoadsBack) {
  PlayerStats stats;
  stats.health = 90;
  stats.Save();
  EXPECT_EQ(ReadBytes(folder / "PlayerStats"), R"({"health":90})");

  PlayerStats other;
  // Drops what the save logged, so the exact comparison below sees the load alone.
  log.Clear();
  other.Load();
  EXPECT_EQ(other.health, 90);
  EXPECT_EQ(Messages(log), (std::vector<std::string>{R"(Loaded: {"health":90})", "player stats intialized"}));
}

TEST_F(SavingSystemTest, TheIndentedFormPutsTheMemberOnItsOwnLine) {
  PlayerStats stats;
  stats.health = 90;
  SavingSystem<PlayerStats>::SaveJsonDataNullable(stats);
  EXPECT_EQ(ReadBytes(folder / "PlayerStats"), "{\n  \"health\": 90\n}");
  // The same loader reads the indented form.
  EXPECT_EQ(SavingSystem<PlayerStats>::LoadJsonData().health, 90);
}

TEST_F(SavingSystemTest, VolumeIsWrittenWithADecimalPointAndInItsShortForm) {
  AudioSettings settings;
  settings.Save();
  EXPECT_EQ(ReadBytes(folder / "AudioSettings"), R"({"volume":1.0})");
  // 0.7f is not exactly 0.7; widened to a double it would print as 0.699999988079071, so the file
  // must use the shortest text that still gives the same float.
  settings.volume = 0.7f;
  settings.Save();
  EXPECT_EQ(ReadBytes(folder / "AudioSettings"), R"({"volume":0.7})");
  AudioSettings loaded;
  // Moves the member off its default of 1, so 0.7 can only have come from the file.
  loaded.volume = 0;
  loaded.Load();
  EXPECT_FLOAT_EQ(loaded.volume, 0.7f);
}

TEST_F(SavingSystemTest, AVolumeBeyondAFloatKeepsItsDefaultWithOneLine) {
  // A valid number for a double, but far above the largest float, about 3.4e38.
  WriteBytes(folder / "AudioSettings", R"({"volume":1e300})");
  AudioSettings loaded;
  loaded.Load();
  EXPECT_FLOAT_EQ(loaded.volume, 1.f);
  EXPECT_EQ(log.Count("member 'volume' is not a number within a float's range"), 1);
}

// One file text with the health expected from it. The name becomes part of the test's name, so it
// may hold only letters and digits.
struct LoadCase {
  const char* name;
  const char* text;
  int health;
  const char* logged;  // a line the load writes besides "Loaded: "
};

class SavingSystemLoadTest : public SavingSystemTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SavingSystemLoadTest, LoadsWhatTheFileHoldsAndKeepsDefaultsForTheRest) {
  WriteBytes(folder / "PlayerStats", GetParam().text);
  EXPECT_EQ(SavingSystem<PlayerStats>::LoadJsonData().health, GetParam().health);
  EXPECT_TRUE(log.Contains(std::string("Loaded: ") + GetParam().text));
  EXPECT_FALSE(log.Contains("No save data to load"));
  if (*GetParam().logged) {
    EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
  }
  // Each comparison adds 1 for an entry that is not plain information, so errors count here as
  // well as warnings.
  int warnings = 0;
  for (const auto& e : log.entries()) warnings += e.level != rt::LogLevel::Info;
  EXPECT_LE(warnings, 1) << "one line at most for a member that cannot be read";
  EXPECT_TRUE(fs::exists(folder / "PlayerStats")) << "a readable record stays where it is";
}

constexpr const char* kOutOfRange = "member 'health' is not an integer from -2147483648 to 2147483647";

// The rejected numbers are ones that would turn into a plausible health if cut to 32 bits:
// 4294967296 is 2^32 and would become 0, and -2147483649 would become 2147483647. The lowest int
// is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is
// applied.
const LoadCase kLoadCases[] = {
    {"NoHealthMember", "{}", 100, ""},
    {"UnknownMembersIgnored", R"({"mana":3,"health":55})", 55, ""},
    {"NullLiteral", "null", 100, "player stats intialized"},
    {"HealthOfTheWrongKind", R"({"health":"lots"})", 100, "member 'health' is not an integer"},
    {"HealthPastThirtyTwoBits", R"({"health":4294967296})", 100, kOutOfRange},
    {"HealthBelowThirtyTwoBits", R"({"health":-2147483649})", 100, kOutOfRange},
    // The largest unsigned 64-bit number once wrapped to -1.
    {"HealthOfTheLargestUnsignedInteger", R"({"health":18446744073709551615})", 100, kOutOfRange},
    {"HealthAtTheEdgeOfThirtyTwoBits", R"({"health":-2147483648})", -2147483647 - 1, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, SavingSystemLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SavingSystemDamageTest : public SavingSystemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SavingSystemDamageTest, ADamagedFileIsKeptAsideNamedInTheLogAndADefaultRecordIsUsed) {
  const std::string damaged = GetParam();
  WriteBytes(folder / "PlayerStats", damaged);
  EXPECT_EQ(SavingSystem<PlayerStats>::LoadJsonData().health, 100);

  // The damaged bytes are moved, not copied: the new name holds them unchanged and the old one is
  // free for the next save.
  ASSERT_TRUE(fs::exists(folder / "PlayerStats.damaged-1"));
  EXPECT_EQ(ReadBytes(folder / "PlayerStats.damaged-1"), damaged);
  EXPECT_FALSE(fs::exists(folder / "PlayerStats"));
  int errors = 0;
  for (const auto& e : log.entries())
    if (e.level == rt::LogLevel::Error) {
      ++errors;
      EXPECT_NE(e.message.find((folder / "PlayerStats").string()), std::string::npos) << e.message;
      EXPECT_NE(e.message.find("PlayerStats.damaged-1"), std::string::npos) << e.message;
    }
  EXPECT_EQ(errors, 1);

  // The next save starts afresh, and a second damage does not overwrite the first one kept.
  PlayerStats stats;
  stats.health = 70;
  stats.Save();
  EXPECT_EQ(SavingSystem<PlayerStats>::LoadJsonData().health, 70);
  // With damaged-1 already there, the same damage must go to damaged-2.
  WriteBytes(folder / "PlayerStats", damaged);
  SavingSystem<PlayerStats>::LoadJsonData();
  EXPECT_EQ(ReadBytes(folder / "PlayerStats.damaged-1"), damaged);
  EXPECT_EQ(ReadBytes(folder / "PlayerStats.damaged-2"), damaged);
}

// "[90]" is valid JSON but not an object, so it counts as damage, whereas the literal null in the
// table above loads as a default record and stays where it is.
INSTANTIATE_TEST_SUITE_P(Texts, SavingSystemDamageTest,
                         ::testing::Values(R"({"health": 9)", "", "health=90", "[90]", "\xef\xbb"));

TEST_F(SavingSystemTest, AFailedSaveLeavesThePreviousSaveWholeAndSaysWhy) {
  PlayerStats stats;
  stats.health = 90;
  stats.Save();
  // Write permission is taken from the folder, not from the file itself.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    PermissionsEnforced enforced;
    stats.health = 80;
    EXPECT_FALSE(SavingSystem<PlayerStats>::SaveJsonData(stats));
  }
  // Given back before the checks, since the temporary folder could not be emptied without it.
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_TRUE(log.Contains("PlayerStats"));
  EXPECT_EQ(ReadBytes(folder / "PlayerStats"), R"({"health":90})");
}

TEST_F(SavingSystemTest, AProcessKilledWhileSavingLeavesTheLastWholeSave) {
  // Each round waits 700 microseconds longer, from 0 to 6300, so the kills land at different
  // points of the save loop. The file stays between rounds, so a later round may find a save from
  // an earlier one.
  for (int kill = 0; kill < 10; ++kill) {
    testing_support::KillMidway(
        [](const std::function<void()>& saved) {
          PlayerStats stats;
          for (int i = 1;; ++i) {
            // Whole thousands make a good save recognisable: a half-written number or the default
            // of 100 would fail the remainder check below.
            stats.health = i * 1000;
            stats.Save();
            saved();
          }
        },
        static_cast<useconds_t>(kill * 700));
    // A fatal failure inside the helper only returns from the helper, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;

    log.Clear();
    const int health = SavingSystem<PlayerStats>::LoadJsonData().health;
    EXPECT_GT(health, 0);
    EXPECT_EQ(health % 1000, 0);
    EXPECT_FALSE(fs::exists(folder / "PlayerStats.damaged-1")) << "kill " << kill << " left a damaged file";
  }
}

}  // namespace

// A record in a namespace, with a member that may be null.
namespace profile {
// Stands outside the unnamed namespace so that its file name is predictable: profile.Card, with a
// dot between the names and without game. SaveMembers gives the names written to the file and
// their order.
struct Card {
  std::optional<int> level;
  std::string title = "rookie";
  static auto SaveMembers() {
    return std::tuple{SaveMember{"level", &Card::level}, SaveMember{"title", &Card::title}};
  }
};
}  // namespace profile

namespace {

TEST_F(SavingSystemTest, NullMembersAreWrittenInTheCompactFormAndLeftOutOfTheIndentedOne) {
  SavingSystem<profile::Card>::SaveJsonData(profile::Card{});
  EXPECT_EQ(ReadBytes(folder / "profile.Card"), R"({"level":null,"title":"rookie"})");
  // Replaces the compact file just written; level is missing here because it is null, while title
  // keeps its place.
  SavingSystem<profile::Card>::SaveJsonDataNullable(profile::Card{});
  EXPECT_EQ(ReadBytes(folder / "profile.Card"), "{\n  \"title\": \"rookie\"\n}");
  SavingSystem<profile::Card>::SaveJsonData(profile::Card{4, "pro"});
  const profile::Card loaded = SavingSystem<profile::Card>::LoadJsonData();
  EXPECT_EQ(loaded.level, 4);
  EXPECT_EQ(loaded.title, "pro");
}

}  // namespace
}  // namespace game
