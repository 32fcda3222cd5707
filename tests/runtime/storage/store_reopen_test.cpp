// A store the game could not read at start, one it could only read, and links: the values a player built up
// over earlier sessions are never written over unseen, and saves land as soon as the file allows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "runtime/core/log.h"
#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::PermissionsEnforced;
using testing_support::ReadBytes;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// KeyValueStore is reached through static calls, so a store left open would carry over into the
// next test. TearDown closes it even when an assertion ends a test early.
class StoreReopenTest : public ::testing::Test {
 protected:
  void TearDown() override { KeyValueStore::Close(); }
  fs::path file() const { return folder / "store.sqlite"; }

  // A store from earlier sessions: level 19, an outfit chosen, the first-run mark set.
  static void MakeEarlierStore(const fs::path& at) {
    // A fatal assertion returns from the function it stands in, which is why this helper returns
    // void.
    ASSERT_TRUE(KeyValueStore::Open(at));
    KeyValueStore::SetInt("Profile1", 1);
    KeyValueStore::SetInt("LevelCount", 19);
    KeyValueStore::SetInt("HairID", 3);
    // Nothing here calls Save: closing writes the three values out, so the file is complete before
    // a test locks it, links to it or reads its bytes.
    ASSERT_TRUE(KeyValueStore::Close());
  }

  TempFolder folder;
};

// Another process holds the store locked past the busy timeout while this one starts.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // A plain BEGIN would take no lock until the first read or write. EXCLUSIVE takes it at once,
    // so the store is blocked from this line on.
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldLock() { Release(); }
  bool ok() const { return ok_; }
  void Release() {
    if (db_) sqlite3_close(db_);  // rolls the open transaction back
    // Clearing the pointer makes a second Release do nothing. The locked-store test releases by
    // hand and the destructor then releases again.
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST_F(StoreReopenTest, AStoreLockedAtStartKeepsItsValuesAndGainsOnlyTheKeysItLacked) {
  MakeEarlierStore(file());
  // Taken only after the earlier store is closed, as an exclusive lock cannot be had while another
  // connection is using the file.
  HeldLock lock(file());
  ASSERT_TRUE(lock.ok());
  {
    MemoryLog log;
    // A false result does not end the session: the calls below still set and delete values, held
    // in memory while the file is locked.
    EXPECT_FALSE(KeyValueStore::Open(file()));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].message.find("leaves the file as it is"), std::string::npos)
        << log.entries()[0].message;
  }
  // The boot sees no first-run mark and empties the store; the session plays from level 1 to 5.
  ASSERT_FALSE(KeyValueStore::HasKey("Profile1"));
  // This empties only what the session holds. The three values in the file must survive it, even
  // after the later Save succeeds.
  KeyValueStore::DeleteAll();
  KeyValueStore::SetInt("Profile1", 1);
  KeyValueStore::SetInt("LevelCount", 5);
  KeyValueStore::SetFloat("sensitivityX", 0.5f);
  lock.Release();

  MemoryLog log;
  // The first save after the lock goes merges the two sides. Profile1 and LevelCount are in both,
  // so the stored ones win; HairID is only in the file and stays; sensitivityX is only in the
  // session, which makes the "1 key" of the message.
  ASSERT_TRUE(KeyValueStore::Save());
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find(
                "its 3 stored values are kept, and this session's settings were added for 1 key"),
            std::string::npos)
      << log.entries()[0].message;
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 19) << "the game goes on from the stored values";
  ASSERT_TRUE(KeyValueStore::Close());

  // Opening again shows that the merged values reached the file and were not just held in memory.
  ASSERT_TRUE(KeyValueStore::Open(file()));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 19);
  EXPECT_EQ(KeyValueStore::GetInt("HairID"), 3);
  EXPECT_EQ(KeyValueStore::GetInt("Profile1"), 1);
  EXPECT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.5f) << "a key the store lacked is added";
}

TEST_F(StoreReopenTest, AStoreOpenedForReadingOnlyIsWrittenOnceItsFileAllowsIt) {
  MakeEarlierStore(file());
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    PermissionsEnforced enforced;
    // Unlike the locked store, a file that can be read but not written opens with success and
    // shows its values.
    ASSERT_TRUE(KeyValueStore::Open(file()));
    EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 19);
    KeyValueStore::SetInt("LevelCount", 20);
    MemoryLog log;
    EXPECT_FALSE(KeyValueStore::Save());
    EXPECT_FALSE(KeyValueStore::Save());
    EXPECT_EQ(log.entries().size(), 1u) << "one line for a run of failed saves";

    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    // A second change after the failed saves: the next Save has to carry this one and the waiting
    // LevelCount of 20.
    KeyValueStore::SetInt("HairID", 4);
    // Drops the line from the failed saves, so the check below sees only what the successful one
    // logs.
    log.Clear();
    EXPECT_TRUE(KeyValueStore::Save());
    EXPECT_TRUE(log.entries().empty());
    ASSERT_TRUE(KeyValueStore::Close());
  }
  ASSERT_TRUE(KeyValueStore::Open(file()));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 20);
  EXPECT_EQ(KeyValueStore::GetInt("HairID"), 4);
  EXPECT_EQ(KeyValueStore::GetInt("Profile1"), 1);
}

TEST_F(StoreReopenTest, ALinkOutOfTheFolderIsKeptAsideAndNotWrittenThrough) {
  TempFolder elsewhere;
  MakeEarlierStore(elsewhere / "store.sqlite");
  // Comparing whole files catches any write through the link, even one that leaves the values
  // equal.
  const std::string before = ReadBytes(elsewhere / "store.sqlite");
  fs::create_symlink(elsewhere / "store.sqlite", file());

  MemoryLog log;
  ASSERT_TRUE(KeyValueStore::Open(file()));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find((elsewhere / "store.sqlite").string()), std::string::npos)
      << log.entries()[0].message;
  // The linked store holds level 19, so a missing key means its values were not taken over either.
  EXPECT_FALSE(KeyValueStore::HasKey("LevelCount"));
  KeyValueStore::SetInt("LevelCount", 2);
  ASSERT_TRUE(KeyValueStore::Close());

  EXPECT_TRUE(fs::is_symlink(folder / "store.sqlite.link-1")) << "the link itself is kept";
  EXPECT_FALSE(fs::is_symlink(file()));
  EXPECT_EQ(ReadBytes(elsewhere / "store.sqlite"), before) << "nothing was written through the link";
  ASSERT_TRUE(KeyValueStore::Open(file()));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 2);
}

TEST_F(StoreReopenTest, ALinkWithinTheFolderIsFollowed) {
  MakeEarlierStore(folder / "saved.sqlite");
  // A relative target is resolved from the link's own folder, so both names stay inside it.
  fs::create_symlink("saved.sqlite", file());
  MemoryLog log;
  ASSERT_TRUE(KeyValueStore::Open(file()));
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 19);
  KeyValueStore::SetInt("LevelCount", 20);
  ASSERT_TRUE(KeyValueStore::Close());
  // Saving must go through to the target and not put a plain file in the link's place. Opening the
  // target by its own name below shows that the 20 landed there.
  EXPECT_TRUE(fs::is_symlink(file()));
  ASSERT_TRUE(KeyValueStore::Open(folder / "saved.sqlite"));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 20);
}

}  // namespace
}  // namespace rt
