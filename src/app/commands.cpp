#include "app/commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/game_session.h"
#include "app/picture_outputs.h"  // window: play in a window, screenshots, flight report
#include "app/replay_scene.h"     // window
#include "runtime/assets/scene_file.h"
#include "runtime/core/log.h"
#include "runtime/loop/time.h"

namespace app {
namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.f / 60.f;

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
  if (!session.engine().LoadSceneNow(0)) {
    std::fprintf(stderr, "slingshot: the boot scene cannot be loaded: %s\n", session.engine().lastLoadError.c_str());
    return 1;
  }
  // window: a display, or a screenshot to take without one, means the frames are drawn.
  if (!headless || !options.screenshot.empty()) return PlayInWindow(options, session, headless);
  long long frames = options.frames >= 0 ? options.frames : 60LL * 60;
  for (long long f = 0; f < frames; ++f) session.Frame(kFrame);
  session.Shutdown();
  return 0;
}

int RunReplay(const Options& options, const char* executable) {
  GameSession session;
  std::string error;
  if (!session.Boot(options, executable, true, error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  // window: the scene to replay, from the build list when it is there.
  if (!LoadReplayScene(session.engine(), options.scene, error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
  ReplayPictures pictures(options);  // window
  long long frames = static_cast<long long>(options.seconds / kFrame + 0.5);
  for (long long f = 0; f < frames; ++f) session.Frame(kFrame);
  if (!pictures.Finish(error)) {  // window
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    return 1;
  }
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
  std::vector<std::string> files = options.files;
  if (files.empty())
    for (int i = 0; i < session.engine().sceneCountInBuildSettings(); ++i)
      files.push_back(session.engine().BuildEntry(i)->source);
  for (const std::string& file : files) {
    rt::Scene& scene = session.engine().UseEmptyScene(file);
    scene.BeginBuilding();
    rt::LoadResult r = rt::LoadSceneFile(file, scene);
    if (!r.ok) {
      std::printf("%s\n", r.error.c_str());
      ++failures;
      continue;
    }
    std::printf("%s: ok\n", file.c_str());
  }
  return failures ? 1 : 0;
}

}  // namespace app
