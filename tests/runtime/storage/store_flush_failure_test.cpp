/*
 * Makes the folder of the store unusable and checks that KeyValueStore keeps working in memory,
 * reports the failure and writes the pending values once the folder is usable again. One
 * parameterized test takes write permission away before or after the store file exists; the other
 * puts a plain file where the folder should be. Failed calls return false and leave the values
 * pending, so a later Save or Close can still succeed.
 */
#include <gtest/gtest.h>

#include "runtime/core/log.h"
#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::PermissionsEnforced;
using testing_support::TempFolder;
namespace fs = std::filesystem;

struct FolderCase {
  const char* name;
  bool storeExists;  // the folder turns read-only after the store was made, or before
};

class ReadOnlyFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void TearDown() override {
    // Permissions come back before Close, which writes pending changes and would fail in a
    // read-only folder.
    fs::permissions(folder.path(), fs::perms::owner_all);
    KeyValueStore::Close();
  }
  fs::path file() const { return folder / "store.sqlite"; }

  TempFolder folder;
};

TEST_P(ReadOnlyFolderTest, AFailedSaveKeepsTheValuesAndALaterSaveWritesThem) {
  if (GetParam().storeExists) {
    ASSERT_TRUE(KeyValueStore::Open(file()));
    KeyValueStore::SetInt("LevelCount", 1);
    KeyValueStore::SetInt("Dropped", 1);
    ASSERT_TRUE(KeyValueStore::Save());
  }
  // SQLite creates its journal as a new file beside the database, so a save fails here even when
  // the store file itself exists and is writable.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    PermissionsEnforced enforced;
    if (!GetParam().storeExists) {
      // Has a scope of its own, so the line from the failed Open is not counted with those of the
      // failed Save below.
      MemoryLog log;
      EXPECT_FALSE(KeyValueStore::Open(file()));
      EXPECT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.Count(folder.path().string()), 1);
    }
    KeyValueStore::SetInt("LevelCount", 2);
    KeyValueStore::SetFloat("sensitivityX", 0.75f);
    // When no store was made before, this key never existed, and deleting it must do no harm.
    KeyValueStore::DeleteKey("Dropped");

    MemoryLog log;
    EXPECT_FALSE(KeyValueStore::Save());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Count("folder '" + folder.path().string() + "'"), 1);
    EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 2);
    EXPECT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.75f);
    EXPECT_TRUE(KeyValueStore::HasUnsavedChanges());
    // A second attempt must fail as well: the first one may not drop the pending changes and then
    // report success.
    EXPECT_FALSE(KeyValueStore::Save());
  }
  fs::permissions(folder.path(), fs::perms::owner_all);

  MemoryLog log;
  // The store was not reopened, so Save itself has to recover, including creating the file in the
  // case where Open failed.
  EXPECT_TRUE(KeyValueStore::Save());
  EXPECT_TRUE(log.entries().empty());
  ASSERT_TRUE(KeyValueStore::Close());
  ASSERT_TRUE(KeyValueStore::Open(file()));
  EXPECT_EQ(KeyValueStore::GetInt("LevelCount"), 2);
  EXPECT_EQ(KeyValueStore::GetFloat("sensitivityX"), 0.75f);
  EXPECT_FALSE(KeyValueStore::HasKey("Dropped"));
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyFolderTest,
                         ::testing::Values(FolderCase{"AfterTheStoreWasMade", true},
                                           FolderCase{"BeforeTheStoreWasMade", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFolderTest, AFileInPlaceOfTheFolderIsReportedAndTheGameGoesOn) {
  TempFolder folder;
  testing_support::WriteBytes(folder / "data", "not a folder");
  MemoryLog log;
  EXPECT_FALSE(KeyValueStore::Open(folder / "data" / "store.sqlite"));
  EXPECT_EQ(log.Count((folder / "data").string()), 1);
  KeyValueStore::SetInt("GemCount", 5);
  EXPECT_EQ(KeyValueStore::GetInt("GemCount"), 5);
  EXPECT_FALSE(KeyValueStore::Save());

  fs::remove(folder / "data");
  // With the obstacle gone, Close has to create the folder and the store and write GemCount, which
  // had lived only in memory. The reopen below proves it by reading 5 from the file.
  EXPECT_TRUE(KeyValueStore::Close());
  ASSERT_TRUE(KeyValueStore::Open(folder / "data" / "store.sqlite"));
  EXPECT_EQ(KeyValueStore::GetInt("GemCount"), 5);
  KeyValueStore::Close();
}

}  // namespace
}  // namespace rt
