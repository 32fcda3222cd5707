/*
 * Opens KeyValueStore on files it cannot use and checks that it starts empty, moves the old file
 * aside unchanged and logs one line. Each Damage entry prepares a file in its own way, and one
 * parameterized test runs the same steps on all of them. Further tests cover a file of zero
 * length, repeated damage and a leftover journal. MakeStore goes through the same static store, so
 * it closes it before the damage is applied.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <random>

#include "runtime/core/log.h"
#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::PermissionsEnforced;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

class StoreDamageTest : public ::testing::Test {
 protected:
  void TearDown() override { KeyValueStore::Close(); }
  std::filesystem::path file() const { return folder / "store.sqlite"; }
  // Files set aside are numbered from 1, next to the store.
  std::filesystem::path aside(int n) const { return folder / ("store.sqlite.damaged-" + std::to_string(n)); }

  TempFolder folder;
};

int LinesNaming(const MemoryLog& log, const std::filesystem::path& file) { return log.Count(file.string()); }

void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // The ASSERT macros need a void function and leave only this one on failure; the calling test
  // goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store of many keys, so that damage can hit its data pages.
void MakeStore(const std::filesystem::path& file) {
  KeyValueStore::Open(file);
  // Nothing is saved in between; the Close below writes all 400 keys.
  for (int i = 0; i < 400; ++i) KeyValueStore::SetInt("key-number-" + std::to_string(i), i);
  KeyValueStore::Close();
}

std::string RandomBytes(size_t size) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class DamagedStoreTest : public StoreDamageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, StartsEmptyWithTheFileKeptAsideAndOneLogLine) {
  // Runs before the MemoryLog exists, so lines logged while the file is prepared are not counted.
  GetParam().make(file());
  const bool isFolder = std::filesystem::is_directory(file());
  // Taken before Open, which moves the file. A folder has no bytes to compare, so for it the test
  // checks just that a folder was set aside.
  const std::string before = isFolder ? "" : ReadBytes(file());

  MemoryLog log;
  {
    PermissionsEnforced enforced;
    EXPECT_TRUE(KeyValueStore::Open(file()));
  }
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(LinesNaming(log, file()), 1);
  EXPECT_FALSE(KeyValueStore::HasKey("key-number-1"));
  EXPECT_EQ(KeyValueStore::GetInt("key-number-1", -1), -1);

  ASSERT_TRUE(std::filesystem::exists(aside(1)));
  if (isFolder)
    EXPECT_TRUE(std::filesystem::is_directory(aside(1)));
  else
    EXPECT_EQ(ReadBytes(aside(1)), before);

  // The fresh store works.
  KeyValueStore::SetInt("LevelCount", 3);
  ASSERT_TRUE(KeyValueStore::Close());
  ASSERT_TRUE(KeyValueStore::Open(file()));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 3);
  // Still the one line from the first Open: the fresh store closes and reopens without a message.
  EXPECT_EQ(log.entries().size(), 1u);
}

const Damage kDamages[] = {
    {"RandomBytes", [](const auto& f) { WriteBytes(f, RandomBytes(8192)); }},
    {"TextFile", [](const auto& f) { WriteBytes(f, "LevelCount=3\n"); }},
    {"HeaderOnly", [](const auto& f) { WriteBytes(f, std::string("SQLite format 3\0", 16)); }},
    {"TruncatedStore",
     [](const auto& f) {
       MakeStore(f);
       // The header at the start survives, but the pages in the second half are gone.
       std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
     }},
    {"ScribbledDataPages",
     [](const auto& f) {
       MakeStore(f);
       std::string bytes = ReadBytes(f);
       // The first 4096 bytes, which include the database header, stay intact. After them every
       // seventh byte changes, at 4096, 4103, 4110 and so on, so the file still looks like a
       // database until its later pages are read.
       for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
       WriteBytes(f, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const auto& f) { RunSql(f, "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO players VALUES(1,'x');"); }},
    {"SameTableNameOtherColumns", [](const auto& f) { RunSql(f, "CREATE TABLE kv(a, b);"); }},
    {"ValueOfUnknownKind",
     [](const auto& f) {
       MakeStore(f);
       // The database stays valid for SQLite; only the store's own check of the row can notice.
       // One bad row among 400 condemns the whole file.
       RunSql(f, "UPDATE kv SET kind = 9 WHERE key = 'key-number-3';");
     }},
    {"IntegerOutOfRange",
     [](const auto& f) {
       MakeStore(f);
       // SQLite holds 64-bit integers, so it accepts the number, but the store's 32-bit range ends
       // at 2147483647.
       RunSql(f, "UPDATE kv SET value = 5000000000 WHERE key = 'key-number-3';");
     }},
    {"FloatOutOfRange",
     [](const auto& f) {
       MakeStore(f);
       // Fits SQLite's double but not a float, whose largest value is about 3.4e38.
       RunSql(f, "UPDATE kv SET kind = 1, value = 1e300 WHERE key = 'key-number-3';");
     }},
    {"UnknownLayoutVersion",
     [](const auto& f) {
       MakeStore(f);
       // SQLite leaves user_version to the application and does not check it, so the store has to
       // compare it itself.
       RunSql(f, "PRAGMA user_version = 2;");
     }},
    {"UnknownSchemaFormat",
     [](const auto& f) {
       MakeStore(f);
       std::string bytes = ReadBytes(f);
       // A big-endian 5, where SQLite knows formats 1 to 4. The explicit length is needed because
       // the literal starts with zero bytes.
       bytes.replace(44, 4, std::string("\0\0\0\x05", 4));  // the schema format number SQLite reads first
       WriteBytes(f, bytes);
     }},
    {"HeaderForReadingOnly",
     [](const auto& f) {
       MakeStore(f);
       std::string bytes = ReadBytes(f);
       // SQLite knows 1 and 2 here. Reading would still work and the trouble would show up only at
       // a save, so the test expects Open to turn the file down at once.
       bytes[18] = 0x41;  // a write version SQLite does not know: the file opens read-only
       WriteBytes(f, bytes);
     }},
    {"HeaderOfAnEmptyFileWithAPageCount",  // found by fuzzing: opened as an empty store whose saves failed
     [](const auto& f) {
       // The length is given because the text contains zero bytes, at which a string built from
       // the literal alone would end.
       WriteBytes(f, std::string(
           "\x53\x51\x4c\x69\x74\x65\x20\x66\x6f\x72\x6d\x61\x74\x20\x33\x00\x10\x00\x81\x02\x00\x40\x20\x20"
           "\x00\x00\x05\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x04"
           "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x73\x8f\x93\x96\x95\x65\x5f\x73\x65\x71\x75\x65\x6e"
           "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02"
           "\x00\x2e\x63\x01\x0d",
           101));
     }},
    {"FolderInItsPlace", [](const auto& f) { std::filesystem::create_directory(f); }},
    {"NoReadPermission",
     [](const auto& f) {
       MakeStore(f);
       // The contents cannot be read, but renaming depends on the permissions of the folder, so
       // the file can still be moved aside.
       std::filesystem::permissions(f, std::filesystem::perms::none);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A first start killed before its first write leaves such a file; it holds nothing to keep aside.
TEST_F(StoreDamageTest, AnEmptyFileIsAnEmptyStoreAndSaysSo) {
  WriteBytes(file(), "");
  MemoryLog log;
  EXPECT_TRUE(KeyValueStore::Open(file()));
  // A warning, not an error, and no file set aside: this is the one unusable-looking file that is
  // taken as it is.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(LinesNaming(log, file()), 1);
  EXPECT_NE(log.entries()[0].message.find("empty file"), std::string::npos) << log.entries()[0].message;
  EXPECT_FALSE(std::filesystem::exists(aside(1)));
  KeyValueStore::SetFloat("sensitivityX", 1.5f);
  ASSERT_TRUE(KeyValueStore::Close());
  KeyValueStore::Open(file());
  EXPECT_EQ(KeyValueStore::GetFloat("sensitivityX"), 1.5f);
}

TEST_F(StoreDamageTest, EachDamagedFileIsKeptUnderItsOwnName) {
  WriteBytes(file(), "first");
  KeyValueStore::Open(file());
  KeyValueStore::Close();
  // Overwrites the fresh store that the first Open made, so the second damage must take number 2
  // and leave "first" alone under number 1.
  WriteBytes(file(), "second");
  KeyValueStore::Open(file());
  EXPECT_EQ(ReadBytes(aside(1)), "first");
  EXPECT_EQ(ReadBytes(aside(2)), "second");
}

TEST_F(StoreDamageTest, AStaleJournalDoesNotOutliveItsDamagedFile) {
  WriteBytes(file(), RandomBytes(4096));
  // SQLite looks for its rollback journal under this name and may play it back into the database
  // beside it. Left in place, it would sit next to the fresh store, which it does not belong to.
  WriteBytes(folder / "store.sqlite-journal", RandomBytes(4096));
  KeyValueStore::Open(file());
  EXPECT_FALSE(std::filesystem::exists(folder / "store.sqlite-journal"));
  KeyValueStore::SetInt("A", 1);
  ASSERT_TRUE(KeyValueStore::Close());
  KeyValueStore::Open(file());
  EXPECT_EQ(KeyValueStore::GetInt("A"), 1);
}

}  // namespace
}  // namespace rt
