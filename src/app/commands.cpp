#include "app/commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/input_script.h"
#include "app/level_report.h"
#include "app/picture_outputs.h"
#include "app/scratch_folder.h"
#include "app/soak_probe.h"
#include "app/stop_signal.h"
#include "app/trace.h"
#include "app/trace_probe.h"
#include "game/scene_validator.h"
#include "runtime/assets/scene_file.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/loop/time.h"

namespace app {
namespace fs = std::filesystem;

namespace {
// Game time handed to each frame, whatever the wall clock says, so a run without a window does not
// depend on the machine's speed.
constexpr float kFrame = 1.f / 60.f;

// A variable that is set but empty counts as unset, so DISPLAY="" with no Wayland display gives
// false and play runs headless.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}
}  // namespace

int RunPlay(const Options& options, const char* executable) {
  bool headless = options.headless || !HasDisplay();
  GameSession session;
  std::string error;
  if (!session.Boot(options, executable, headless, error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  if (!headless) return PlayInWindow(options, session);  // the player plays with the mouse
  // The level lines go to stdout; the console (stderr) shows warnings and errors, or info too with --verbose.
  Autopilot autopilot;
  // The source is held by pointer to a local, so it is cleared again before the session shuts down
  // at the end of the run.
  rt::Input::SetSource(&autopilot);
  rt::SceneObject* watcher = session.engine().persistentScene().CreateObject("Level Report");
  auto* report = watcher->AddComponent<LevelReport>();
  // Zero or a negative count means the default of 10 levels.
  int levels = options.levels > 0 ? options.levels : 10;
  int played = 0;
  report->onLevelEnded = [&](const LevelResult& r) {
    ++played;
    std::printf("level %d  %s\n", played, r.Line().c_str());
    // Flushed line by line, so a reader on a pipe sees each level as it ends.
    std::fflush(stdout);
  };
  if (!session.engine().LoadSceneNow(0)) {
    std::fprintf(stderr, "slingshot: the boot scene cannot be loaded: %s\n", session.engine().lastLoadError.c_str());
    return 1;
  }
  OffscreenPictures pictures(options, error);  // a screenshot drawn without a display
  if (!error.empty()) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  // A level that neither clears nor fails within this long is reported and the run stops.
  constexpr double kLevelTimeLimit = 180;
  // A negative frame count sets no limit; the loop then ends through one of the checks inside it.
  long long frames = options.frames;
  int sampledLoad = -1;
  for (long long f = 0; frames < 0 || f < frames; ++f) {
    session.Frame(kFrame);
    // The load count changes once per scene load, so this prints one sample per scene, not one per
    // frame. Starting at -1 makes the first scene count as new.
    if (options.soak && session.engine().loadCount() != sampledLoad) {
      sampledLoad = session.engine().loadCount();
      std::printf("%s\n", SoakCounts::Take(session.engine()).Line().c_str());
      std::fflush(stdout);
    }
    // Tested before the load failure below, so a run that already has its levels or its picture
    // ends with status 0 even if the next scene failed to load.
    if (played >= levels || pictures.shotTaken() || StopRequested()) break;  // the run ends with its picture
    if (session.engine().lastLoadFailed()) {
      std::fprintf(stderr, "slingshot: %s\n", session.engine().lastLoadError.c_str());
      session.Shutdown();
      return 1;
    }
    // Build index 0 is the boot scene, which has no time limit; the limit applies from index 1 on.
    if (report->current().buildIndex > 0 && report->elapsed() > kLevelTimeLimit) {
      std::printf("level %d  build %d  %-22s stuck: no clear or fail within %.0f s\n", played + 1,
                  report->current().buildIndex, report->current().scene.c_str(), kLevelTimeLimit);
      session.Shutdown();
      return 1;
    }
  }
  // The loop can also end on the frame limit, a picture or a stop request with a level still under
  // way; the report is then told to finish.
  if (played < levels) report->Finish();
  rt::Input::SetSource(nullptr);
  session.Shutdown();
  return 0;
}

int RunReplay(const Options& given, const char* executable) {
  // A replay starts from a fresh store unless it is given a data folder: the same scene, input and seed give the
  // same trace on every machine and every time, and the player's settings and progress are neither read nor
  // changed by it.
  Options options = given;
  std::optional<ScratchFolder> scratch;
  if (options.dataDir.empty()) options.dataDir = scratch.emplace("replay").path().string();
  // The trace outlives the session, so the game's last steps can still be written.
  Trace trace(options.trace);
  if (!trace.ok()) {
    std::fprintf(stderr, "slingshot: %s\n", trace.error().c_str());
    return 1;
  }
  GameSession session;
  std::string error;
  if (!session.Boot(options, executable, true, error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<rt::InputSource> input;
  if (!options.inputScript.empty()) {
    auto script = std::make_unique<rt::ScriptedInput>();
    if (!LoadInputScript(options.inputScript, *script, error)) {
      std::fprintf(stderr, "slingshot: %s\n", error.c_str());
      return 1;
    }
    input = std::move(script);
  } else if (options.autopilot) {
    input = std::make_unique<Autopilot>();
  }
  rt::Input::SetSource(input.get());
  int index = session.AddSceneFile(options.scene);
  rt::SceneObject* watcher = session.engine().persistentScene().CreateObject("Level Report");
  auto* report = watcher->AddComponent<LevelReport>();
  TraceProbe::Attach(trace, session.engine());
  trace.Attach();
  if (!session.engine().LoadSceneNow(index)) {
    std::fprintf(stderr, "slingshot: %s\n", session.engine().lastLoadError.c_str());
    return 1;
  }
  OffscreenPictures pictures(options, error);  // screenshots and the flight report
  if (!error.empty()) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  // One scene: the run ends when its time is up or the scene asks for another.
  long long frames = static_cast<long long>(options.seconds / kFrame + 0.5);
  for (long long f = 0; f < frames && !session.engine().loadPending() && !StopRequested(); ++f)
    session.Frame(kFrame);
  if (!pictures.Finish(report->current().outcome(), error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  trace.Write("outcome", TraceProbe::Outcome(report->current(), session.engine()));
  // The outcome line goes beside the trace when the trace itself fills stdout.
  LevelResult result = report->current();
  result.seconds = report->elapsed();
  std::FILE* out = options.trace == "-" ? stderr : stdout;
  std::fprintf(out, "%s\n", result.Line().c_str());
  std::fflush(out);
  TraceProbe::Detach();
  rt::Input::SetSource(nullptr);
  session.Shutdown();
  return 0;
}

int RunValidate(const Options& options, const char* executable) {
  GameSession session;
  std::string error;
  if (!session.Boot(options, executable, true, error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  int failures = 0;
  // Copied because the options are read-only and the list may have to be filled from the build
  // settings.
  std::vector<std::string> files = options.files;
  if (files.empty())
    for (int i = 0; i < session.engine().sceneCountInBuildSettings(); ++i)
      files.push_back(session.engine().BuildEntry(i)->source);
  for (const std::string& file : files) {
    // Each file gets an empty scene of its own, so objects from one file cannot cause findings in
    // the next.
    rt::Scene& scene = session.engine().UseEmptyScene(file);
    scene.BeginBuilding();
    rt::LoadResult r = rt::LoadSceneFile(file, scene);
    if (!r.ok) {
      std::printf("%s\n", r.error.c_str());
      // A file that fails to load counts as one failure and the run goes on, so one pass reports
      // on all the files.
      ++failures;
      continue;
    }
    std::vector<game::Finding> findings = game::ValidateScene(scene);
    // The scene being checked is named after its file, so each finding starts with the file.
    for (const game::Finding& f : findings) std::printf("%s\n", f.Text().c_str());
    if (findings.empty()) std::printf("%s: ok\n", file.c_str());
    failures += static_cast<int>(findings.size());
  }
  // The build list is checked as a whole only when no files were named; naming files limits the
  // check to them.
  if (options.files.empty())
    for (const game::Finding& f : game::ValidateBuildList(session.engine())) {
      std::printf("%s\n", f.Text().c_str());
      ++failures;
    }
  return failures ? 1 : 0;
}

}  // namespace app
