#pragma once
// The command line of the slingshot executable.
#include <optional>
#include <string>
#include <vector>

namespace app {

// SaveLoop is hidden: a tool of the crash tests.
enum class Command { Play, Replay, Validate, Survey, Help, Version, SaveLoop };

struct Options {
  Command command = Command::Play;
  bool headless = false;
  int levels = 0;           // play: levels to play headless before exiting (0: until closed, or 10 headless)
  long long frames = -1;    // play: frames to run before exiting (-1: no limit)
  unsigned long long seed = 1;
  std::string dataDir;
  std::string buildList;
  std::string assetsDir;
  // replay
  std::string scene;
  std::string inputScript;
  bool autopilot = false;
  double seconds = 30;
  std::string trace;        // file, or "-" for stdout
  std::string report;       // PNG of the flight
  std::string screenshotsDir;
  int every = 30;
  // play screenshots
  std::string screenshot;
  bool soak = false;        // play: print the runtime's live counts after each scene load (hidden)
  double at = 3;
  bool verbose = false;     // the console shows the game's info lines too
  // validate
  std::vector<std::string> files;
  // survey
  int throws = 40;          // plausible throws per level
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when the command line is bad
};

ParseResult ParseOptions(int argc, char** argv);
const char* UsageText();

}  // namespace app
