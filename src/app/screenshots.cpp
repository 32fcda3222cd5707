/*
 * Hooks into the current engine and, at the end of a frame, saves the renderer's pixels when the
 * plan asks for it. The first error is kept and stops later pictures; callers poll error() and
 * shotTaken().
 */
#include "app/screenshots.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "runtime/loop/time.h"

namespace app {
namespace fs = std::filesystem;

Screenshots::Screenshots(rt::Renderer& renderer, ScreenshotPlan plan)
    : renderer_(renderer), plan_(std::move(plan)), engine_(&rt::Engine::Current()) {
  // Keeps the modulo in EndOfFrame from dividing by zero.
  if (plan_.every < 1) plan_.every = 1;
  engine_->AddSystem(this);
  if (!plan_.directory.empty()) {
    std::error_code ec;
    fs::create_directories(plan_.directory, ec);
    if (ec) error_ = "cannot make the screenshot folder '" + plan_.directory + "': " + ec.message();
  }
}

Screenshots::~Screenshots() {
  // Another engine may be current by now, or none; engine_ is used only if it is still the current
  // one.
  if (rt::Engine::HasCurrent() && &rt::Engine::Current() == engine_) engine_->RemoveSystem(this);
}

bool Screenshots::Write(const std::string& path) {
  if (!renderer_.rendersPixels()) {
    error_ = "no picture to save to '" + path + "': nothing renders pixels";
    return false;
  }
  try {
    renderer_.ReadPixels().WritePng(path);
  } catch (const std::exception& e) {
    error_ = e.what();
    return false;
  }
  written_.push_back(path);
  return true;
}

void Screenshots::EndOfFrame() {
  if (!error_.empty()) return;
  // Frames count from 1 so that `every N` saves frames N, 2N, ...
  const long long frame = rt::Time::frameCount();
  if (!plan_.directory.empty() && frame % plan_.every == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", frame);
    // Returning here keeps the single shot from replacing the error.
    if (!Write((fs::path(plan_.directory) / name).string())) return;
  }
  // The small margin accepts a time that summed frame steps leave just under plan_.at.
  if (!plan_.file.empty() && !shotTaken_ && rt::Time::time() + 1e-6 >= plan_.at) shotTaken_ = Write(plan_.file);
}

}  // namespace app
