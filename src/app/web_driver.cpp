#include "app/web_driver.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "app/level_report.h"
#include "app/window_driver.h"
#include "runtime/loop/engine.h"
#include "runtime/storage/key_value_store.h"

namespace app {

namespace {

// A tab is closed or put away without the notice a window gets: what the game holds unsaved is saved
// when a scene has loaded (a level's start stores where the player is), when the page is hidden and
// when it unloads.
void SaveStore() {
  if (rt::KeyValueStore::HasUnsavedChanges()) rt::KeyValueStore::Save();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) SaveStore();
  return EM_FALSE;
}

const char* OnUnload(int, const void*, void*) {
  SaveStore();
  return nullptr;  // no question to the player
}

}  // namespace

WebDriver::WebDriver() = default;
WebDriver::~WebDriver() = default;

bool WebDriver::Start(const Options& options, const char* executable, std::string& error) {
  if (!session_.Boot(options, executable, false, error)) return false;
  try {
    WindowDriverOptions w;
    w.mode = rt::WindowMode::Window;
    window_ = std::make_unique<WindowDriver>(w);
  } catch (const std::exception& e) {
    error = std::string("cannot draw in this browser: ") + e.what();
    return false;
  }
  rt::SceneObject* watcher = session_.engine().persistentScene().CreateObject("Level Report");
  report_ = watcher->AddComponent<LevelReport>();
  report_->onLevelEnded = [this](const LevelResult& r) {
    ++levelsPlayed_;
    std::printf("level %d  build %d  %s %s %.1f s  bots landed %d\n", levelsPlayed_, r.buildIndex, r.scene.c_str(),
                r.outcome(), r.seconds, r.botsLanded);
  };
  if (!session_.engine().LoadSceneNow(0)) {
    error = "the boot scene cannot be loaded: " + session_.engine().lastLoadError;
    return false;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, OnUnload);
  return true;
}

void WebDriver::Announce() {
  rt::Engine& engine = session_.engine();
  if (engine.loadCount() != announcedLoad_) {
    announcedLoad_ = engine.loadCount();
    announcedEnd_ = false;
    SaveStore();
    std::printf("scene %d %s\n", engine.activeScene().buildIndex(), engine.activeScene().name().c_str());
  }
  const LevelResult& now = report_->current();
  if (!announcedEnd_ && (now.cleared || now.failed)) {
    announcedEnd_ = true;
    std::printf("level %s %d %s\n", now.cleared ? "cleared" : "failed", now.buildIndex, now.scene.c_str());
  }
}

void WebDriver::Frame() {
  const double startMs = emscripten_get_now();
  // A tab that was hidden must not hand the game one huge step.
  const double dt = lastFrameMs_ < 0 ? 1.0 / 60.0 : std::clamp((startMs - lastFrameMs_) / 1000.0, 0.0, 0.1);
  lastFrameMs_ = startMs;
  window_->Poll();
  session_.Frame(static_cast<float>(dt));
  window_->renderer().Present();
  Announce();
  const double workMs = emscripten_get_now() - startMs;
  // The page keeps the figures: when the first picture was drawn, and what each frame cost.
  EM_ASM({ if (Module.slingshotFrame) Module.slingshotFrame($0, $1); }, static_cast<double>(frames_), workMs);
  ++frames_;
}

int PlayInPage(const Options& options, const char* executable) {
  static WebDriver driver;  // lives as long as the page
  std::string error;
  if (!driver.Start(options, executable, error)) {
    std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    EM_ASM({ if (Module.slingshotFailed) Module.slingshotFailed(UTF8ToString($0)); }, error.c_str());
    return 1;
  }
  emscripten_set_main_loop_arg([](void* d) { static_cast<WebDriver*>(d)->Frame(); }, &driver, 0, true);
  return 0;
}

}  // namespace app
