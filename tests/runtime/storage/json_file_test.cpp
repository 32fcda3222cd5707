/*
 * Writes and reads small files through JsonFile and checks the exact bytes, the permissions and
 * the errors. The failures are a table of BadCase entries, each run twice by one parameterized
 * test: once collecting the error in a string, once letting it go to the log. The last test checks
 * that a failed write leaves the old content in place and no stray file beside it.
 */
#include "runtime/storage/json_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "runtime/core/log.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_support::PermissionsEnforced;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// Sorted because directory_iterator gives entries in no particular order.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(JsonFileTest, WriteReplacesTheWholeFileAndLeavesNothingElse) {
  TempFolder folder;
  const fs::path file = folder / "saves" / "PlayerStats";
  ASSERT_TRUE(JsonFile::WriteText(file, "a long first content"));
  // Shorter than the first content, so a write that did not truncate would leave the tail "ng
  // first content" behind.
  ASSERT_TRUE(JsonFile::WriteText(file, "short"));
  EXPECT_EQ(JsonFile::ReadText(file), "short");
  EXPECT_EQ(Names(folder / "saves"), std::vector<std::string>{"PlayerStats"});
  // The mode must be exactly 0644; the mask limits the comparison to the read, write and execute
  // bits.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  // Empty text is valid content: reading it gives a present but empty string, unlike the missing
  // value of a failed read.
  ASSERT_TRUE(JsonFile::WriteText(file, ""));
  EXPECT_EQ(JsonFile::ReadText(file), "");
}

TEST(JsonFileTest, CompactAndIndentedForms) {
  TempFolder folder;
  ASSERT_TRUE(JsonFile::WriteJson(folder / "PlayerStats", {{"health", 90}}));
  EXPECT_EQ(ReadBytes(folder / "PlayerStats"), R"({"health":90})");
  // The third argument is the indent width; without it the output is compact.
  ASSERT_TRUE(JsonFile::WriteJson(folder / "PlayerStats", {{"health", 90}}, 2));
  EXPECT_EQ(ReadBytes(folder / "PlayerStats"), "{\n  \"health\": 90\n}");
  ASSERT_TRUE(JsonFile::WriteJson(folder / "AudioSettings", {{"volume", 1.0f}}));
  // A whole float keeps its ".0", so it reads back as a floating-point number and not as an
  // integer.
  EXPECT_EQ(ReadBytes(folder / "AudioSettings"), R"({"volume":1.0})");

  const auto back = JsonFile::ReadJson(folder / "AudioSettings");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->at("volume").get<float>(), 1.0f);
  // A file holding null is a successful read: the optional is filled and the JSON value inside it
  // is null. Callers have to tell that from an empty optional, which means failure.
  WriteBytes(folder / "Null", "null");
  const auto null = JsonFile::ReadJson(folder / "Null");
  ASSERT_TRUE(null);
  EXPECT_TRUE(null->is_null());
}

// One way for a call to fail, with the parts its message must contain. The callback takes the
// error pointer so that the same case can run with and without one.
struct BadCase {
  const char* name;
  // Sets the folder up and runs the call; returns whether the call said it worked.
  std::function<bool(const TempFolder&, std::string* error)> run;
  const char* file;    // the name the error must carry
  const char* reason;  // and some of what went wrong
};

class JsonFileErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonFileErrorTest, FailsWithTheFileAndTheCauseAndNeverThrows) {
  const BadCase& bad = GetParam();
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(bad.run(folder, &error));
  EXPECT_NE(error.find((folder / bad.file).string()), std::string::npos) << error;
  EXPECT_NE(error.find(bad.reason), std::string::npos) << error;

  // Without an error out-parameter the same text goes to the log.
  TempFolder again;
  MemoryLog log;
  // Runs in a second, untouched folder, since the callbacks create files and folders that the
  // first run has already left behind.
  EXPECT_FALSE(bad.run(again, nullptr));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Count((again / bad.file).string()), 1);
}

const BadCase kBadCases[] = {
    {"ReadMissingFile", [](const auto& f, auto* e) { return JsonFile::ReadText(f / "PlayerStats", e).has_value(); },
     "PlayerStats", "No such file"},
    {"ReadFolder",
     [](const auto& f, auto* e) {
       fs::create_directory(f / "PlayerStats");
       return JsonFile::ReadText(f / "PlayerStats", e).has_value();
     },
     "PlayerStats", "Is a directory"},
    {"ReadBrokenJson",
     [](const auto& f, auto* e) {
       WriteBytes(f / "PlayerStats", "{\n  \"health\": }");
       return JsonFile::ReadJson(f / "PlayerStats", e).has_value();
     },
     "PlayerStats", "line 2, column 13"},
    {"ReadEmptyFileAsJson",
     [](const auto& f, auto* e) {
       WriteBytes(f / "PlayerStats", "");
       return JsonFile::ReadJson(f / "PlayerStats", e).has_value();
     },
     "PlayerStats", "not valid JSON"},
    {"ReadTrailingGarbage",
     [](const auto& f, auto* e) {
       // The object itself is complete; the read must still fail because the parser has to reach
       // the end of the text.
       WriteBytes(f / "PlayerStats", R"({"health":90} x)");
       return JsonFile::ReadJson(f / "PlayerStats", e).has_value();
     },
     "PlayerStats", "not valid JSON"},
    {"WriteOverAFolder",
     [](const auto& f, auto* e) {
       fs::create_directory(f / "PlayerStats");
       return JsonFile::WriteText(f / "PlayerStats", "{}", e);
     },
     "PlayerStats", "Is a directory"},
    {"WriteUnderAFile",
     [](const auto& f, auto* e) {
       // A plain file where a parent folder is needed, so the folder cannot be created.
       WriteBytes(f / "saves", "x");
       return JsonFile::WriteText(f / "saves" / "PlayerStats", "{}", e);
     },
     "saves/PlayerStats", "Not a directory"},
    {"WriteTextThatIsNotUtf8",
     [](const auto& f, auto* e) { return JsonFile::WriteJson(f / "PlayerStats", {{"name", "\xff\xfe"}}, -1, e); },
     "PlayerStats", "UTF-8"},
    {"WriteInReadOnlyFolder",
     [](const auto& f, auto* e) {
       // Without the write bit the folder can still be listed and entered, but no entry can be
       // added to it.
       fs::permissions(f.path(), fs::perms::owner_read | fs::perms::owner_exec);
       PermissionsEnforced enforced;
       return JsonFile::WriteText(f / "PlayerStats", "{}", e);
     },
     "PlayerStats", "Permission denied"},
};

// GoogleTest builds test names from these, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, JsonFileErrorTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const fs::path file = folder / "PlayerStats";
  ASSERT_TRUE(JsonFile::WriteJson(file, {{"health", 90}}));
  std::string error;
  // The byte 0xff never occurs in UTF-8, so this write fails on its content, while the next one
  // fails on the folder.
  EXPECT_FALSE(JsonFile::WriteJson(file, {{"health", "\xff"}}, -1, &error));
  {
    // PlayerStats itself stays writable by its owner. The failure expected below comes from the
    // folder alone, so it also shows that the file is not simply overwritten in place.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    PermissionsEnforced enforced;
    EXPECT_FALSE(JsonFile::WriteJson(file, {{"health", 80}}, -1, &error));
  }
  // Write permission has to come back before anything in the folder can be deleted.
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(file), R"({"health":90})");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"PlayerStats"});
}

}  // namespace
}  // namespace rt
