// The autopilot plays level after level in one process: nothing crashes and nothing piles up. After a warm-up,
// each scene load finds the same counts of live objects, delayed calls, sequences, tweens, event subscribers and
// physics bodies as that scene's first load after the warm-up, and resident memory grows by less than 1 MB.
// SLINGSHOT_SOAK_LEVELS sets the number of levels (100 by default; the long run uses 1000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "reliability/game_process.h"
#include "support/temp_folder.h"

namespace {

using namespace testing_support;

using Sample = std::map<std::string, long>;

Sample Parse(const std::string& line) {
  Sample s;
  std::istringstream words(line);
  for (std::string word; words >> word;)
    if (const auto eq = word.find('='); eq != std::string::npos) s[word.substr(0, eq)] = std::atol(word.c_str() + eq + 1);
  return s;
}

TEST(SoakTest, LevelAfterLevelNothingPilesUp) {
  const int levels = CountFromEnv("SLINGSHOT_SOAK_LEVELS", 100);
  // Under the sanitizers the allocator takes a hundred levels or more to settle; half the run, at most 200.
  const int warmUp = std::min(levels / 2, 200);
  testing_support::TempFolder data;
  // Freed memory goes back at once, so resident memory shows what the game holds, not the sanitizer's quarantine.
  const char* old = std::getenv("ASAN_OPTIONS");
  const std::string saved = old ? old : "";
  ::setenv("ASAN_OPTIONS", (saved.empty() ? "" : saved + ":") .append("quarantine_size_mb=0").c_str(), 1);
  GameProcess game({"play", "--headless", "--soak", "--levels", std::to_string(levels), "--data-dir",
                    data.path().string()});
  const int status = game.Wait();
  if (old) ::setenv("ASAN_OPTIONS", saved.c_str(), 1); else ::unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(status, 0) << game.out().substr(game.out().size() > 3000 ? game.out().size() - 3000 : 0);

  std::vector<Sample> samples;
  int played = 0;
  std::istringstream lines(game.out());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("soak ", 0) == 0) samples.push_back(Parse(line));
    if (line.rfind("level ", 0) == 0) ++played;
  }
  ASSERT_EQ(played, levels);
  ASSERT_GT(samples.size(), static_cast<size_t>(warmUp + 1));

  std::map<long, Sample> firstAfterWarmUp;  // by build index
  long residentAfterWarmUp = 0, residentAtEnd = 0;
  for (size_t i = static_cast<size_t>(warmUp); i < samples.size(); ++i) {
    Sample& s = samples[i];
    auto [first, isFirst] = firstAfterWarmUp.emplace(s["build"], s);
    if (isFirst) continue;
    for (const char* count : {"objects", "calls", "sequences", "tweens", "subscribers", "bodies", "colliders", "joints"})
      EXPECT_EQ(s[count], first->second[count]) << count << " at load " << s["load"] << " of build " << s["build"];
    if (HasFailure()) break;
  }
  // Memory is compared at loads of the same scene: the first after the warm-up and the last.
  const Sample& last = samples.back();
  residentAfterWarmUp = firstAfterWarmUp[last.at("build")]["rss_kb"];
  residentAtEnd = last.at("rss_kb");
  EXPECT_LT(residentAtEnd - residentAfterWarmUp, 1024)
      << "resident memory grew from " << residentAfterWarmUp << " kB to " << residentAtEnd << " kB";
  RecordProperty("levels", levels);
  RecordProperty("rss_growth_kb", static_cast<int>(residentAtEnd - residentAfterWarmUp));
}

}  // namespace
