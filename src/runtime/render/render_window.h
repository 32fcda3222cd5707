#pragma once
// The SDL2 window and its OpenGL 3.3 core context (OpenGL ES 3.0 in the browser); offscreen (EGL, no X
// server) when no display.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "runtime/render/window_events.h"

struct SDL_Window;
union SDL_Event;

namespace rt {

enum class WindowMode {
  Auto,       // a real window when a display exists, offscreen otherwise
  Window,     // a real window; falls back to offscreen when none can be opened
  Offscreen,  // never shows anything (SDL's offscreen EGL driver, else a hidden window)
};

struct WindowDesc {
  std::string title = "slingshot";
  int width = 1280;  // pixels
  int height = 720;
  WindowMode mode = WindowMode::Auto;
  bool resizable = true;
  bool vsync = false;
};

class RenderWindow {
 public:
  // Throws std::runtime_error saying what failed (no video driver, no GL context).
  explicit RenderWindow(const WindowDesc& desc = {});
  ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  bool offscreen() const { return offscreen_; }
  const std::string& videoDriver() const { return driver_; }
  glm::ivec2 size() const { return size_; }  // drawable pixels
  // Whether a picture of this size may be drawn straight into the back buffer: the window is shown, the picture
  // fills it, and the buffer has one sample a pixel and a depth buffer of its own.
  bool BackBufferTakes(glm::ivec2 picture) const { return !offscreen_ && plainDepthBackBuffer_ && picture == size_; }

  // Drains SDL's queue into one frame's worth of events.
  WindowEvents PollEvents();
  void SetSize(int width, int height);
  void MakeCurrent();
  void Swap();

  // Turns one SDL event into the frame's events; pixel scale maps window points to pixels.
  static void Translate(const SDL_Event& event, glm::ivec2 drawableSize, glm::vec2 pixelScale,
                        WindowEvents& out);

 private:
  bool Open(const WindowDesc& desc, bool offscreenDriver, bool hidden, std::string& error);
  void Close();
  glm::vec2 PixelScale() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool plainDepthBackBuffer_ = false;
  bool videoUp_ = false;
  std::string driver_;
  glm::ivec2 size_{0};
  glm::ivec2 mouse_{0};
};

}  // namespace rt
