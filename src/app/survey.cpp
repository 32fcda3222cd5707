/*
 * Runs a batch of random throws and three fixed ones against each level and prints the results as
 * rows of a Markdown table. A single LevelTrial serves the whole run: the loop sets its build
 * index, Look tells whether the scene is a level and where its landing zone lies, and Play then
 * runs one throw at a time. Look has to come first, because the random throws are aimed with what
 * it measured. Table text goes to stdout and errors to stderr, and the first failed look or play
 * ends the survey with status 1.
 */
#include "app/survey.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>

#include "app/autopilot.h"
#include "app/level_trial.h"
#include "app/scratch_folder.h"
#include "app/throw_gesture.h"

namespace app {

namespace {

// Outcome values index the tally unchecked, so each must stay below this count.
constexpr int kOutcomes = 4;
constexpr float kWeakPull = 0.45f;  // a pull that launches, but half-heartedly

struct LevelTally {
  std::array<int, kOutcomes> counts{};

  int operator[](TrialOutcome outcome) const { return counts[static_cast<int>(outcome)]; }

  // Slot 0 is skipped, so only outcomes 1 to 3 can be named. A tie goes to the lower value: counts
  // {5, 3, 3, 0} name outcome 1. With no failures the result is "-".
  const char* MostCommonFailure() const {
    int best = 0;
    const char* name = "-";
    for (int k = 1; k < kOutcomes; ++k)
      if (counts[k] > best) {
        best = counts[k];
        name = TrialOutcomeName(static_cast<TrialOutcome>(k));
      }
    return name;
  }
};

}  // namespace

int RunSurvey(const Options& options, const char* executable) {
  ScratchFolder scratch("survey");  // the trials neither read nor change the player's settings and progress
  LevelTrial trial;
  trial.options = options;
  trial.options.dataDir = scratch.path().string();
  trial.executable = executable;

  std::string error;
  int scenes = trial.SceneCount(error);
  if (scenes < 0) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  int throws = options.throws;
  std::printf("Survey: %d throws per level, seed %llu\n\n", throws, options.seed);
  std::printf("| # | level | cleared | water | obstacle | missed zone | most common failure | autopilot | straight "
              "full pull | weak pull |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  std::fflush(stdout);
  int surveyed = 0;
  // Scene 0 boots the game; every later scene that is a level is surveyed, or the one scene file named.
  if (!options.scene.empty()) scenes = 2;
  for (int index = 1; index < scenes; ++index) {
    trial.buildIndex = index;
    error.clear();
    LevelTrial::Sight sight;
    if (!trial.Look(sight, error)) {
      std::fprintf(stderr, "slingshot: %s\n", error.c_str());
      return 1;
    }
    if (!sight.isLevel) continue;
    // Turns the sideways distance into swipe pixels: 3 units at 0.01 units per pixel gives 300.
    // The floor avoids a division by zero.
    float aimPixels = sight.landingX / std::max(sight.steering, 1e-6f);
    LevelTally tally;
    // A fresh generator per level makes its throws depend only on the seed and build index, not on
    // the levels surveyed before it. Seed 1 and build index 3 start from 1000006.
    std::mt19937_64 rng(options.seed * 1000003ull + static_cast<unsigned long long>(sight.buildIndex));
    for (int i = 0; i < throws; ++i) {
      Autopilot hand(PlausibleThrow(rng, aimPixels));
      TrialResult r;
      if (!trial.Play(hand, r, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return 1;
      }
      ++tally.counts[static_cast<int>(r.outcome)];
    }
    // Three throws of note: the autopilot's own, a full pull left unsteered, and a weak pull steered well.
    Autopilot planner, straight(ThrowGesture{}), weak(kWeakPull);
    // The order here is the order of the row's last three columns.
    std::array<rt::InputSource*, 3> noted{&planner, &straight, &weak};
    std::array<TrialResult, 3> notedResults;
    for (size_t k = 0; k < noted.size(); ++k)
      if (!trial.Play(*noted[k], notedResults[k], error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return 1;
      }
    ++surveyed;
    // Adding half of throws rounds the percentage to the nearest whole number: 2 cleared of 3
    // gives (200 + 1) / 3 = 67.
    std::printf("| %d | %s | %d%% | %d | %d | %d | %s | %s | %s | %s |\n", sight.buildIndex, sight.name.c_str(),
                (100 * tally[TrialOutcome::Cleared] + throws / 2) / throws, tally[TrialOutcome::Water],
                tally[TrialOutcome::Obstacle], tally[TrialOutcome::MissedZone],
                tally.MostCommonFailure(), TrialOutcomeName(notedResults[0].outcome),
                TrialOutcomeName(notedResults[1].outcome), TrialOutcomeName(notedResults[2].outcome));
    std::fflush(stdout);
  }
  if (surveyed == 0) {
    std::fprintf(stderr, "slingshot: the build list holds no level to survey\n");
    return 1;
  }
  return 0;
}

}  // namespace app
