// Exactness: a replay of each shipped level by the autopilot reproduces its recorded trace byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/game_run.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

const char* const kRerecord =
    "\nIf the change of behaviour is meant, re-record every golden trace with tools/record-golden-traces and commit "
    "the new files with the change, saying in the message why the traces moved.";

fs::path GoldenFolder() { return fs::path(SLINGSHOT_SOURCE_DIR) / "tests" / "e2e" / "golden"; }

// Binary mode keeps line endings as they are, which the byte comparison depends on. A file that
// cannot be opened reads as empty text.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where two traces part: the first line that differs, both versions of it.
std::string FirstDifference(const std::string& golden, const std::string& replayed) {
  const std::vector<std::string> a = Lines(golden), b = Lines(replayed);
  // Runs to the longer of the two, so a trace that merely stops early is reported at the first
  // line it lacks.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string was = i < a.size() ? a[i] : "(the golden trace has ended)";
    const std::string now = i < b.size() ? b[i] : "(the replay's trace has ended)";
    if (was != now) return "first difference at line " + std::to_string(i + 1) + ":\n  golden: " + was + "\n  replay: " + now;
  }
  // Reached when only something getline drops differs, such as a missing newline at the very end.
  return "the lines agree, but not the bytes (line endings?)";
}

// The scenes of the build list that are played as levels.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> scenes;
  // Parsed without exceptions because this also runs while the test parameters are gathered,
  // outside any test. An unreadable list gives no levels, which the last test reports.
  const auto list = nlohmann::json::parse(ReadAll(testing_support::AssetsDir() + "/build_list.json"), nullptr, false);
  if (list.is_discarded()) return scenes;
  for (const auto& file : list.value("scenes", nlohmann::json::array())) {
    // Reduces "scenes/level02.json" to "level02", the name that the golden file and the test case
    // share.
    const std::string scene = fs::path(file.get<std::string>()).stem().string();
    if (scene != "boot" && scene != "customization") scenes.push_back(scene);
  }
  return scenes;
}

class GoldenTrace : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTrace, TheAutopilotsReplayReproducesItByteForByte) {
  const fs::path golden = GoldenFolder() / (GetParam() + ".trace");
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing." << kRerecord;
  // A fresh data folder keeps progress saved by other runs from influencing the replay.
  testing_support::TempFolder data;
  const fs::path trace = data / "trace.jsonl";
  // The same replay tools/record-golden-traces records.
  const testing_support::Run run = testing_support::RunGame("replay --scene " + testing_support::SceneFile(GetParam() + ".json") +
                                    " --autopilot --seconds 30 --seed 1 --data-dir " + (data / "data").string() +
                                    " --trace " + trace.string());
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  const std::string want = ReadAll(golden), got = ReadAll(trace);
  // Compares inside EXPECT_TRUE so that a failure prints just the first differing line and not
  // both whole traces.
  EXPECT_TRUE(want == got) << GetParam() << ": the replay no longer reproduces " << golden.filename() << "; "
                           << FirstDifference(want, got) << kRerecord;
}

// The scene name becomes the test's name, so it may hold only letters, digits and underscores, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoldenTrace, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param; });

// Covers the opposite direction to the replays, which start from the levels and would never notice
// a leftover file.
TEST(GoldenTraces, EveryGoldenFileBelongsToAShippedLevel) {
  const std::vector<std::string> levels = ShippedLevels();
  // Without this, an empty level list would make each golden file look like a leftover.
  ASSERT_FALSE(levels.empty());
  for (const auto& entry : fs::directory_iterator(GoldenFolder())) {
    const std::string scene = entry.path().stem().string();
    EXPECT_NE(std::find(levels.begin(), levels.end(), scene), levels.end())
        << entry.path().filename() << " is left from a level the build list no longer holds." << kRerecord;
  }
}

}  // namespace
