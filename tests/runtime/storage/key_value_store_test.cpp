/*
 * Exercises KeyValueStore through its static interface: values across a reopen, type mismatches,
 * the point at which writes reach the SQLite file, the default location and the observers. Setters
 * change values in memory, and Save or Close carries them to the file. RowsOnDisk looks at the
 * file through a connection of its own, so it sees what was committed and not what is pending. The
 * store is one shared object, so the fixture closes it after each test.
 */
#include "runtime/storage/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::TempFolder;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // Closing comes first, while the data folder override that a default store may have been opened
  // under is still set.
  void TearDown() override {
    KeyValueStore::Close();
    DataFolder::Set({});
  }
  std::filesystem::path StoreFile() const { return folder / "store.sqlite"; }

  TempFolder folder;
};

// Rows in the file itself, read behind the store's back.
int RowsOnDisk(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // Stays -1 when the file cannot be opened or has no kv table, so that a failure differs from an
  // empty table.
  int rows = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  // Runs after a failed open too, because SQLite usually hands out a handle even then. Closing a
  // null handle does nothing.
  sqlite3_close(db);
  return rows;
}

TEST_F(KeyValueStoreTest, ValuesSurviveClosingAndReopening) {
  // Quotes, a semicolon and a comment mark would break any SQL built by pasting the key in; the
  // last two bytes are a non-ASCII letter in UTF-8.
  const std::string odd = "it's \"odd\"; DROP TABLE kv; --\xc3\xbc";
  ASSERT_TRUE(KeyValueStore::Open(StoreFile()));
  KeyValueStore::SetInt("LevelCount", 12);
  KeyValueStore::SetInt("Min", std::numeric_limits<std::int32_t>::min());
  KeyValueStore::SetInt("Max", std::numeric_limits<std::int32_t>::max());
  KeyValueStore::SetFloat("sensitivityX", 0.35f);
  // The smallest positive float; rounding it on the way to the file or back would turn it into 0.
  KeyValueStore::SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
  KeyValueStore::SetFloat("Infinite", -std::numeric_limits<float>::infinity());
  // SQLite stores a NaN bound as a double as NULL, so this value needs care of its own. If it were
  // lost, GetFloat would give its default 0 and the isnan check would fail.
  KeyValueStore::SetFloat("NotANumber", std::nanf(""));
  KeyValueStore::SetInt(odd, 7);
  KeyValueStore::SetInt("Gone", 1);
  ASSERT_TRUE(KeyValueStore::Save());
  // The key is already in the file from the save above, so Close has to remove a stored row and
  // not just forget a pending value.
  KeyValueStore::DeleteKey("Gone");
  KeyValueStore::SetInt("LevelCount", 13);  // changed after a save, written by Close
  ASSERT_TRUE(KeyValueStore::Close());

  ASSERT_TRUE(KeyValueStore::Open(StoreFile()));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 13);
  EXPECT_EQ(KeyValueStore::GetInt("Min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(KeyValueStore::GetInt("Max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.35f);
  EXPECT_EQ(KeyValueStore::GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(KeyValueStore::GetFloat("Infinite"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat("NotANumber")));
  EXPECT_EQ(KeyValueStore::GetInt(odd), 7);
  EXPECT_FALSE(KeyValueStore::HasKey("Gone"));
  EXPECT_EQ(KeyValueStore::GetInt("Gone", -5), -5);
}

TEST_F(KeyValueStoreTest, AKeyReadAsTheOtherTypeGivesTheDefault) {
  KeyValueStore::Open(StoreFile());
  KeyValueStore::SetInt("AudioEnabled", 1);
  KeyValueStore::SetFloat("sensitivityX", 2.5f);
  EXPECT_TRUE(KeyValueStore::HasKey("AudioEnabled"));
  // The stored integer is not converted: the result is the default 9 and not 1.
  EXPECT_EQ(KeyValueStore::GetFloat("AudioEnabled", 9.f), 9.f);
  EXPECT_EQ(KeyValueStore::GetInt("sensitivityX", 4), 4);
  EXPECT_EQ(KeyValueStore::GetInt("Missing"), 0);
  EXPECT_EQ(KeyValueStore::GetFloat("Missing"), 0.f);
  // A key may change type.
  KeyValueStore::SetFloat("AudioEnabled", 0.5f);
  // The float replaced the integer under the same key, so reading an integer now gives the
  // default.
  EXPECT_EQ(KeyValueStore::GetInt("AudioEnabled", -1), -1);
  EXPECT_EQ(KeyValueStore::GetFloat("AudioEnabled"), 0.5f);
}

TEST_F(KeyValueStoreTest, WritesReachTheFileOnlyAtSave) {
  KeyValueStore::Open(StoreFile());
  KeyValueStore::SetInt("A", 1);
  KeyValueStore::SetInt("B", 2);
  EXPECT_TRUE(KeyValueStore::HasUnsavedChanges());
  // The count is 0 and not -1, so Open has already created the table although no value has been
  // written.
  EXPECT_EQ(RowsOnDisk(StoreFile()), 0);
  ASSERT_TRUE(KeyValueStore::Save());
  EXPECT_FALSE(KeyValueStore::HasUnsavedChanges());
  EXPECT_EQ(RowsOnDisk(StoreFile()), 2);

  // The deletion and the new key wait together for one save and must apply in this order. The file
  // goes from 2 rows to 1; with the order reversed, C would be lost as well.
  KeyValueStore::DeleteAll();
  KeyValueStore::SetInt("C", 3);
  EXPECT_EQ(RowsOnDisk(StoreFile()), 2);
  ASSERT_TRUE(KeyValueStore::Save());
  EXPECT_EQ(RowsOnDisk(StoreFile()), 1);
  KeyValueStore::Close();
  KeyValueStore::Open(StoreFile());
  EXPECT_FALSE(KeyValueStore::HasKey("A"));
  EXPECT_EQ(KeyValueStore::GetInt("C"), 3);
}

TEST_F(KeyValueStoreTest, FirstUseOpensTheDefaultFileInTheDataFolder) {
  // Nothing calls Open in this test. SetInt opens the store by itself, and the nested folders come
  // into being on the way.
  DataFolder::Set(folder / "data" / "nested");
  EXPECT_EQ(KeyValueStore::DefaultFile(), folder / "data" / "nested" / "store.sqlite");
  KeyValueStore::SetInt("Profile1", 1);
  ASSERT_TRUE(KeyValueStore::Save());
  EXPECT_EQ(RowsOnDisk(folder / "data" / "nested" / "store.sqlite"), 1);
}

TEST_F(KeyValueStoreTest, ObserversSeeEveryWriteAndSave) {
  KeyValueStore::Open(StoreFile());
  std::vector<std::string> seen;
  const int id = KeyValueStore::AddObserver([&](const StoreEvent& e) {
    switch (e.kind) {
      // The kind decides which fields are read: the key with intValue or floatValue for the
      // setters, the key alone for a deletion, and saved for a save.
      case StoreEvent::Kind::SetInt: seen.push_back("int " + e.key + "=" + std::to_string(e.intValue)); break;
      case StoreEvent::Kind::SetFloat: seen.push_back("float " + e.key + "=" + std::to_string(e.floatValue)); break;
      case StoreEvent::Kind::DeleteKey: seen.push_back("delete " + e.key); break;
      case StoreEvent::Kind::DeleteAll: seen.push_back("delete all"); break;
      case StoreEvent::Kind::Save: seen.push_back(e.saved ? "saved" : "not saved"); break;
    }
  });
  KeyValueStore::SetInt("MoneyCount", 40);
  KeyValueStore::SetFloat("sensitivityX", 0.5f);
  KeyValueStore::DeleteKey("MoneyCount");
  KeyValueStore::DeleteAll();
  KeyValueStore::Save();
  KeyValueStore::RemoveObserver(id);
  KeyValueStore::SetInt("After", 1);
  // std::to_string prints a float with six decimals, hence 0.500000. The key "After" is missing
  // because it was set once the observer was gone.
  EXPECT_EQ(seen, (std::vector<std::string>{"int MoneyCount=40", "float sensitivityX=0.500000", "delete MoneyCount",
                                            "delete all", "saved"}));
}

}  // namespace
}  // namespace rt
