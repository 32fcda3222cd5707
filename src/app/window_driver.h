#pragma once
// The game in a window (or offscreen): SDL events to input, the scene drawn each frame, frame pacing,
// and the store flushed when the window closes.
#include <functional>
#include <memory>

#include "runtime/input/window_input.h"
#include "runtime/render/frame_pacer.h"
#include "runtime/render/gl_renderer.h"
#include "runtime/render/render_window.h"
#include "runtime/render/scene_renderer.h"

namespace app {

class GameSession;

struct WindowDriverOptions {
  rt::WindowMode mode = rt::WindowMode::Auto;
  int width = 540;  // pixels; a phone's shape, resizable
  int height = 960;
  bool vsync = false;
  bool takeInput = true;  // the mouse and keys drive the game
};

struct WindowRunLimits {
  long long frames = -1;  // stop after this many frames (-1: no limit)
  // Asked after each frame; true stops the run (a screenshot taken, say).
  std::function<bool()> stop;
};

class WindowDriver {
 public:
  // Needs the session's engine; throws std::runtime_error when no window or GL context can be made.
  explicit WindowDriver(const WindowDriverOptions& options = {});
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  bool offscreen() const { return window_->offscreen(); }
  rt::RenderWindow& window() { return *window_; }
  rt::GlRenderer& renderer() { return *renderer_; }
  rt::SceneRenderer& scene() { return *scene_; }

  // Drains the window's events into the game's input; false once the player closed the window.
  bool Poll();
  // Applies one frame's events: a resize, the mouse and the keys.
  void Handle(const rt::WindowEvents& events);
  // Shows what the render phase drew and holds the frame rate; returns the seconds the frame took.
  double Present();

  // Plays frames until the window closes or a limit is reached, then shuts the session down
  // (which flushes the store). Offscreen frames are a fixed 1/60 s and are not paced.
  void Run(GameSession& session, const WindowRunLimits& limits = {});

 private:
  std::unique_ptr<rt::RenderWindow> window_;
  std::unique_ptr<rt::GlRenderer> renderer_;
  std::unique_ptr<rt::SceneRenderer> scene_;
  rt::WindowInput input_;
  rt::InputSource* previousSource_ = nullptr;
  rt::FramePacer pacer_;
  bool closed_ = false;
};

}  // namespace app
