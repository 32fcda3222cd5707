/*
 * Checks where DataFolder places its folder, when the folder gets created and how a failure is
 * reported. The location comes either from an override given to Set or from the environment, so
 * the tests point HOME and XDG_DATA_HOME into a temporary folder. Both the override and the
 * environment are process-wide and are put back after use.
 */
#include "runtime/storage/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "runtime/core/log.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable. The name is kept as a pointer, so it must outlive this
  // object, as string literals do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, because setenv may invalidate the text getenv points to.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was unset, which is not the same as set to an empty
    // string.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
 protected:
  // An empty path removes the override, so the next test starts from the default location.
  void TearDown() override { DataFolder::Set({}); }
  TempFolder folder;
};

TEST_F(DataFolderTest, DefaultFollowsTheXdgDataHomeElseTheHomeFolder) {
  const std::string home = folder.path().string();
  const std::string xdg = (folder / "xdg").string();
  struct Case {
    const char* xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {xdg.c_str(), folder / "xdg" / "slingshot"},
      {nullptr, folder / ".local" / "share" / "slingshot"},
      {"", folder / ".local" / "share" / "slingshot"},
      {"relative/data", folder / ".local" / "share" / "slingshot"},  // relative entries are to be ignored
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataFolder::Default(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(DataFolder::Location(), c.expected);
  }
}

TEST_F(DataFolderTest, AnOverriddenFolderIsCreatedOnDemand) {
  DataFolder::Set(folder / "a" / "b");
  // Set just records the path; the call to Path below creates both levels.
  EXPECT_FALSE(fs::exists(folder / "a"));
  EXPECT_EQ(DataFolder::Path(), folder / "a" / "b");
  EXPECT_TRUE(fs::is_directory(folder / "a" / "b"));
  EXPECT_EQ(DataFolder::File("PlayerStats"), folder / "a" / "b" / "PlayerStats");

  DataFolder::Set({});
  ScopedEnv xdgEnv("XDG_DATA_HOME", (folder / "xdg").c_str());
  EXPECT_EQ(DataFolder::Location(), folder / "xdg" / "slingshot");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedOnce) {
  testing_support::WriteBytes(folder / "taken", "a file");
  DataFolder::Set(folder / "taken");
  // Create returns its error as text, and that text has to name the folder.
  EXPECT_NE(DataFolder::Create().find((folder / "taken").string()), std::string::npos);
  DataFolder::Set(folder / "taken" / "data");
  EXPECT_NE(DataFolder::Create().find((folder / "taken" / "data").string()), std::string::npos);

  MemoryLog log;
  DataFolder::Path();
  DataFolder::File("PlayerStats");
  // Path and File both need the folder and both fail, yet the same cause gives a single line.
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.Count((folder / "taken" / "data").string()), 1);
}

}  // namespace
}  // namespace rt
