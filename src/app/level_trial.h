#pragma once
// Plays one level scene of the build list from its load until the level announces its clear or its fail, with
// a given hand on the screen, in a session of its own: every trial starts from the same state.
#include <string>

#include "app/options.h"
#include "runtime/input/input.h"

namespace app {

enum class TrialOutcome { Cleared, Water, Obstacle, MissedZone };
const char* TrialOutcomeName(TrialOutcome outcome);  // "cleared", "water", "obstacle", "missed zone"

struct TrialResult {
  TrialOutcome outcome = TrialOutcome::MissedZone;
  double seconds = 0;  // game seconds from the load to the announcement (or to giving up)
};

struct LevelTrial {
  Options options;           // assets, build list and seed; the data folder should be a scratch one
  const char* executable = "";
  int buildIndex = 1;        // the scene played, unless options.scene names a file to play instead

  // False with a message when the session or the scene cannot be made.
  bool Play(rt::InputSource& hand, TrialResult& result, std::string& error) const;
  // The number of scenes in the build list, or -1 with a message.
  int SceneCount(std::string& error) const;
  // What a player sees of the scene before the throw. A scene that cannot be loaded says why in `error`.
  struct Sight {
    std::string name;
    int buildIndex = -1;      // its place in the build list
    bool isLevel = false;     // it has a level manager; a menu has none
    float landingX = 0;       // world x of the landing zone
    float steering = 0.001f;  // world units of sideways travel per pixel of swipe
  };
  bool Look(Sight& sight, std::string& error) const;
};

}  // namespace app
