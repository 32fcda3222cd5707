/*
 * Turns argv into one Options value or one error message, and holds the help text. ParseOptions
 * takes an optional leading command word, then walks the other arguments once from left to right,
 * writing into an Options that starts with its defaults, so a repeated option keeps its last
 * value. The first bad argument ends the walk with an empty optional and a message. Rules that tie
 * options together wait until the walk is over, so they hold whatever order the options came in.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

namespace app {

// The defaults quoted here (seed 1, 40 throws, 30 seconds, --at 3) are typed by hand and must
// follow the initialisers in Options. The text leaves out save-loop and --soak, which ParseOptions
// accepts.
const char* UsageText() {
  return R"(usage: slingshot [play] [options]
       slingshot replay --scene FILE [--input SCRIPT | --autopilot] [options]
       slingshot validate [FILE...]
       slingshot survey [--throws N] [--scene FILE] [options]
       slingshot --help | --version

play         plays the game: in a window when a display exists, headless otherwise or with --headless
             (headless, the autopilot plays and one line per level is printed)
replay       runs one scene headless and deterministically, writing a trace
validate     checks scene files (all scenes of the build list by default)
survey       throws N plausible throws at every level of the build list and prints a table: how often each
             level clears, its failures by kind, and whether the autopilot clears it

options:
  --headless            no window; the autopilot plays
  --levels N            play N levels, then exit
  --frames N            run N frames, then exit
  --seed N              seed of the game's random numbers (default 1)
  --data-dir DIR        folder of the store, saves and analytics outbox
  --build-list FILE     build list to play (default: the assets folder's build_list.json)
  --assets DIR          assets folder (default: found next to the executable)
  --screenshot FILE.png [--at SECONDS]  play: save the frame at that game time (default 3 s)
  --verbose             the console shows the game's info lines too (by default: warnings and errors)
replay options:
  --scene FILE          scene file to run
  --input SCRIPT        input script (timed pointer, key and button events; see docs/input-script.md)
  --autopilot           let the autopilot play instead of a script
  --seconds S           game seconds to run (default 30)
  --trace FILE|-        write the trace (one JSON object per line) to FILE or stdout
  --report FILE.png     draw the flight as a picture
  --screenshots DIR --every N   save every Nth frame as a PNG
survey options:
  --throws N            throws per level (default 40); --seed varies them
  --scene FILE          survey this scene file alone

in the window: the mouse is the finger (drag down on the slingshot and let go, drag sideways to steer);
  space plays a sound, E leaves the style screen; closing the window, Ctrl+C or SIGTERM saves and exits

data folder: $XDG_DATA_HOME/slingshot (usually ~/.local/share/slingshot) unless --data-dir is given;
  it holds store.sqlite (settings and progress) and analytics_outbox.jsonl

exit status:
  0    the run ended as asked (levels played, frames run, window closed, replay done, scenes valid)
  1    a scene or the build list cannot be loaded, a level got stuck, a validation found faults,
       a file could not be written
  2    bad usage (unknown command or option, a missing or bad value)
  130  stopped by SIGINT (Ctrl+C), after saving;  143  stopped by SIGTERM, after saving
)";
}

namespace {

// The whole text must be one decimal number: "12x" fails because p stops before end, and an empty
// text, a leading space or plus sign, or a value too big for long long fails in ec. Range checks
// are left to the callers.
bool ParseNumber(const char* text, long long& out) {
  auto end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

// end == text catches a text with no number in it, and *end catches leftovers such as the s in
// "3s". out is overwritten even on failure.
bool ParseDouble(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  Options o;
  int i = 1;
  // Only the first argument can be a command; one that starts with a dash leaves the default, so
  // "slingshot --seed 5" plays.
  if (i < argc && argv[i][0] != '-') {
    std::string cmd = argv[i++];
    if (cmd == "play") o.command = Command::Play;
    else if (cmd == "replay") o.command = Command::Replay;
    else if (cmd == "validate") o.command = Command::Validate;
    else if (cmd == "survey") o.command = Command::Survey;
    else if (cmd == "save-loop") o.command = Command::SaveLoop;
    else return {std::nullopt, "unknown command '" + cmd + "'"};
  }
  // Takes the next argument whatever it looks like, which lets "--trace -" through and hands "-5"
  // to the range checks. Moving i makes the loop's own ++i step past the value; at the end of argv
  // nothing changes.
  auto value = [&](const char* name, std::string& out) -> bool {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    (void)name;
    return true;
  };
  // o.at starts at 3, so its value cannot tell whether --at was given.
  bool atGiven = false;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    std::string v;
    long long n = 0;
    auto needs = [&](const std::string& what) { return ParseResult{std::nullopt, a + " needs " + what}; };
    // Help and version replace the command but the walk goes on: a later unknown option is still
    // an error, while "replay --help" passes without --scene.
    if (a == "--help" || a == "-h") o.command = Command::Help;
    else if (a == "--version") o.command = Command::Version;
    else if (a == "--headless") o.headless = true;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--soak") o.soak = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--levels") {
      // 0 is refused because Options uses it for no count given.
      if (!value("--levels", v) || !ParseNumber(v.c_str(), n) || n < 1) return needs("a positive number");
      o.levels = static_cast<int>(n);
    } else if (a == "--throws") {
      // The survey divides by this count, so 0 must not get through.
      if (!value("--throws", v) || !ParseNumber(v.c_str(), n) || n < 1 || n > 100000)
        return needs("a number of throws from 1 to 100000");
      o.throws = static_cast<int>(n);
    } else if (a == "--frames") {
      // 0 is accepted; -1, which means no limit, cannot be typed.
      if (!value("--frames", v) || !ParseNumber(v.c_str(), n) || n < 0) return needs("a number of frames");
      o.frames = n;
    } else if (a == "--seed") {
      if (!value("--seed", v) || !ParseNumber(v.c_str(), n) || n < 0) return needs("a non-negative number");
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--every") {
      if (!value("--every", v) || !ParseNumber(v.c_str(), n) || n < 1) return needs("a positive number");
      o.every = static_cast<int>(n);
    } else if (a == "--seconds" || a == "--at") {
      double d = 0;
      if (!value(a.c_str(), v) || !ParseDouble(v.c_str(), d) || d < 0) return needs("a number of seconds");
      (a == "--seconds" ? o.seconds : o.at) = d;
      if (a == "--at") atGiven = true;
    } else if (a == "--data-dir" || a == "--build-list" || a == "--assets" || a == "--scene" || a == "--input" ||
               a == "--trace" || a == "--report" || a == "--screenshots" || a == "--screenshot") {
      // An empty value is refused because an empty string in Options stands for an option not
      // given.
      if (!value(a.c_str(), v) || v.empty()) return needs("a value");
      if (a == "--data-dir") o.dataDir = v;
      else if (a == "--build-list") o.buildList = v;
      else if (a == "--assets") o.assetsDir = v;
      else if (a == "--scene") o.scene = v;
      else if (a == "--input") o.inputScript = v;
      else if (a == "--trace") o.trace = v;
      else if (a == "--report") o.report = v;
      else if (a == "--screenshots") o.screenshotsDir = v;
      else o.screenshot = v;
    } else if (o.command == Command::Validate && !a.empty() && a[0] != '-') {
      // A bare word is a file only while the command is validate; otherwise it ends as an unknown
      // option.
      o.files.push_back(a);
    } else {
      return {std::nullopt, "unknown option '" + a + "'"};
    }
  }
  if (o.command == Command::Replay && o.scene.empty()) return {std::nullopt, "replay needs --scene FILE"};
  if (o.command == Command::Replay && !o.inputScript.empty() && o.autopilot)
    return {std::nullopt, "replay takes --input or --autopilot, not both"};
  if (atGiven && o.screenshot.empty()) return {std::nullopt, "--at needs --screenshot FILE.png"};
  return {o, ""};
}

}  // namespace app
