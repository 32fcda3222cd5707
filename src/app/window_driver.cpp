#include "app/window_driver.h"

#include <algorithm>

#include "app/game_session.h"
#include "runtime/loop/time.h"
#include "runtime/services/review_client.h"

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

bool Inside(const rt::UiRect& r, glm::vec2 p) {
  return p.x >= r.position.x && p.y >= r.position.y && p.x <= r.position.x + r.size.x &&
         p.y <= r.position.y + r.size.y;
}

}  // namespace

WindowDriver::WindowDriver(const WindowDriverOptions& options)
    : window_(std::make_unique<rt::RenderWindow>(DescFor(options))),
      renderer_(std::make_unique<rt::GlRenderer>(*window_)),
      scene_(std::make_unique<rt::SceneRenderer>(*renderer_, window_->size())),
      pacer_(rt::Time::targetFrameRate()) {
  if (!options.takeInput) return;
  previousSource_ = rt::Input::source();
  rt::Input::SetSource(&input_);
}

WindowDriver::~WindowDriver() {
  if (rt::Input::source() == &input_) rt::Input::SetSource(previousSource_);
}

bool WindowDriver::Poll() {
  rt::WindowEvents events = window_->PollEvents();
  if (events.closeRequested) closed_ = true;
  Handle(std::move(events));
  return !closed_;
}

void WindowDriver::Handle(rt::WindowEvents events) {
  if (events.resized && events.size.x > 0 && events.size.y > 0) scene_->SetScreenSize(events.size);
  auto& buttons = events.mouseButtons;
  for (auto it = buttons.begin(); it != buttons.end();) {
    bool drop = false;
    if (it->button == 1 && it->down && rt::ReviewClient::panelVisible() &&
        Inside(rt::SceneRenderer::ReviewPanelRect(scene_->screenSize()), glm::vec2(it->position))) {
      rt::ReviewClient::ClosePanel();
      drop = swallowRelease_ = true;
    } else if (it->button == 1 && !it->down && swallowRelease_) {
      drop = true;
      swallowRelease_ = false;
    }
    it = drop ? buttons.erase(it) : it + 1;
  }
  input_.Feed(events);
}

double WindowDriver::Present() {
  renderer_->Present();
  if (offscreen()) return kOffscreenFrame;
  pacer_.SetTargetFps(rt::Time::targetFrameRate());
  return pacer_.Wait();
}

void WindowDriver::Run(GameSession& session, const WindowRunLimits& limits) {
  float dt = kOffscreenFrame;
  for (long long frame = 0; limits.frames < 0 || frame < limits.frames; ++frame) {
    if (!Poll()) break;
    session.Frame(dt);
    const double took = Present();
    if (limits.stop && limits.stop()) break;
    // A stalled window (dragged, say) must not hand the game one huge step.
    dt = static_cast<float>(std::clamp(took, 0.0, 0.1));
  }
  session.Shutdown();
}

}  // namespace app
