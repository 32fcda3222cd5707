/*
 * Plays a game session in a window by joining input, drawing and pacing in one loop. On each pass
 * of Run, Poll hands the window's events to the input source, the session advances by the length
 * of the previous frame, and Present shows the picture and waits. With takeInput set, the driver's
 * input replaces the runtime's source, and the destructor puts the earlier one back.
 */
#include "app/window_driver.h"

#include <algorithm>

#include "app/game_session.h"
#include "app/stop_signal.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"
#include "runtime/services/review_client.h"
#include "runtime/ui/ui_rect.h"

namespace app {
namespace {

constexpr float kOffscreenFrame = 1.0f / 60.0f;

rt::WindowDesc DescFor(const WindowDriverOptions& o) {
  rt::WindowDesc d;
  d.title = "Slingshot";
  d.width = o.width;
  d.height = o.height;
  d.mode = o.mode;
  d.resizable = true;
  d.vsync = o.vsync;
  return d;
}

}  // namespace

// The renderer is built on the window and the scene renderer on both, so the members must stay
// declared in this order.
WindowDriver::WindowDriver(const WindowDriverOptions& options)
    : window_(std::make_unique<rt::RenderWindow>(DescFor(options))),
      renderer_(std::make_unique<rt::GlRenderer>(*window_)),
      scene_(std::make_unique<rt::SceneRenderer>(*renderer_, window_->size())),
      pacer_(rt::Time::targetFrameRate()) {
  if (!options.takeInput) return;
  input_.SetWindowSize(window_->size());
  // A press on the rating panel closes it and stays away from the game.
  input_.SetPressFilter([this](rt::Vec2 at) {
    if (!rt::ReviewClient::panelVisible()) return false;
    const rt::UiRect panel = rt::SceneRenderer::ReviewPanelRect(scene_->screenSize());
    if (!rt::ScreenRect{panel.position, panel.position + panel.size}.Contains(at)) return false;
    rt::ReviewClient::ClosePanel();
    return true;
  });
  previousSource_ = rt::Input::source();
  rt::Input::SetSource(&input_);
}

WindowDriver::~WindowDriver() {
  // If another source has been set in the meantime, it is left alone.
  if (rt::Engine::HasCurrent() && rt::Input::source() == &input_) rt::Input::SetSource(previousSource_);
}

bool WindowDriver::Poll() {
  rt::WindowEvents events = window_->PollEvents();
  if (events.closeRequested) closed_ = true;
  Handle(events);
  return !closed_;
}

void WindowDriver::Handle(const rt::WindowEvents& events) {
  // A resize to zero width or height is skipped and the last usable size stays in force.
  if (events.resized && events.size.x > 0 && events.size.y > 0) {
    scene_->SetScreenSize(events.size);
    input_.SetWindowSize(events.size);
  }
  input_.Feed(events);
}

double WindowDriver::Present() {
  renderer_->Present();
  if (offscreen()) return kOffscreenFrame;
  pacer_.SetTargetFps(rt::Time::targetFrameRate());
  return pacer_.Wait();
}

// The first step is 1/60 s; after that the measured time is capped, so a 0.4 s stall advances the
// game by 0.1 s.
void WindowDriver::Run(GameSession& session, const WindowRunLimits& limits) {
  float dt = kOffscreenFrame;
  for (long long frame = 0; limits.frames < 0 || frame < limits.frames; ++frame) {
    // SIGINT and SIGTERM end the run as closing the window does.
    if (!Poll() || StopRequested()) break;
    session.Frame(dt);
    const double took = Present();
    if (limits.stop && limits.stop()) break;
    // A stalled window (dragged, say) must not hand the game one huge step.
    dt = static_cast<float>(std::clamp(took, 0.0, 0.1));
  }
  session.Shutdown();
}

}  // namespace app
