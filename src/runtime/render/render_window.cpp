/*
 * Opens an SDL window with a GL context, trying a second way of opening it where the mode and
 * display allow, and turns SDL's event queue into per-frame input. The constructor picks the order
 * of attempts, and Open either brings up driver, window and context together or leaves nothing
 * open. After that, size_ holds the drawable size in pixels; polling and resizing refresh it, and
 * mouse positions are scaled and flipped against it so they share the UI's bottom-left origin.
 */
#include "runtime/render/render_window.h"

#include <SDL.h>
#include "runtime/render/gl_api.h"

#include <cstdlib>
#include <stdexcept>

namespace rt {
namespace {

// Only checks that either variable is set and not empty; no connection to the display is tried.
bool DisplayPresent() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

#if defined(__EMSCRIPTEN__)
// The browser's WebGL2 is OpenGL ES 3.0.
constexpr const char* kContextName = "OpenGL ES 3.0 context";
void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}
#else
constexpr const char* kContextName = "OpenGL 3.3 core context";
void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}
#endif

// What the context was given, which may be less than was asked for (a browser canvas without depth, say).
bool BackBufferHasPlainDepth() {
  // Needs a current context, since it queries the window's own framebuffer. Errors still queued
  // from earlier calls also count as no answer, which merely rules out drawing straight into the
  // back buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depthBits = 0, samples = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                        &depthBits);
  glGetIntegerv(GL_SAMPLES, &samples);
  bool answered = true;  // a driver that cannot say is taken to have no depth
  while (glGetError() != GL_NO_ERROR) answered = false;
  return answered && depthBits >= 16 && samples == 0;
}

// SDL keycodes for these keys equal their ASCII values, so a cast is enough. Other keys give 0,
// and Shift has no effect.
char KeyCharacter(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>(key);  // SDL letters are lower-case
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<char>(key);
  if (key == SDLK_SPACE) return ' ';
  return 0;
}

}  // namespace

// Offscreen mode tries the offscreen driver, then a hidden window if a display exists. Auto
// without a display tries offscreen only. Window mode, and Auto with a display, try a visible
// window and then offscreen. If both attempts fail, the exception carries both messages; the
// destructor won't run then, so Open must clean up after its own failures.
RenderWindow::RenderWindow(const WindowDesc& desc) {
  std::string error, tried;
  const bool display = DisplayPresent();
  const bool hidden = desc.mode == WindowMode::Offscreen;
  const bool offscreenFirst = hidden || (desc.mode == WindowMode::Auto && !display);
  if (Open(desc, offscreenFirst, hidden || offscreenFirst, error)) return;
  tried = error;
  // Offscreen without EGL: a hidden window on the display (under xvfb-run, say) renders alike.
  // A window that cannot open: render offscreen rather than not at all.
  if ((offscreenFirst && display) || !offscreenFirst) {
    if (Open(desc, !offscreenFirst, hidden || !offscreenFirst, error)) return;
    tried += "; then " + error;
  }
  throw std::runtime_error("cannot open a render window: " + tried);
}

RenderWindow::~RenderWindow() { Close(); }

bool RenderWindow::Open(const WindowDesc& desc, bool offscreen, bool hidden,
                        std::string& error) {
  // SDL chooses its driver when the video subsystem starts, so a retry has to shut down the
  // previous one first. The hint below must likewise be set before SDL_InitSubSystem, and
  // resetting it stops an earlier offscreen attempt from deciding the next one.
  Close();
  // An explicit SDL_VIDEODRIVER from the user wins for real windows.
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video driver: ") + SDL_GetError();
    return false;
  }
  videoUp_ = true;
  driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // GL attributes only affect windows and contexts created later, so they are set before
  // SDL_CreateWindow.
  RequestContext();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             desc.width, desc.height, flags);
  if (!window_) {
    // The message is built before Close, whose SDL calls could replace the error text.
    error = std::string("window (") + driver_ + "): " + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string(kContextName) + " (" + driver_ + "): " + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
#if !defined(__EMSCRIPTEN__)  // the browser paces frames itself
  SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
#endif
  // A hidden window on a real driver counts as offscreen too, so BackBufferTakes refuses it.
  offscreen_ = hidden || driver_ == "offscreen";
  plainDepthBackBuffer_ = BackBufferHasPlainDepth();
  int w = 0, h = 0;
  // With high DPI the drawable can exceed the requested size: 1280x720 points may give 2560x1440
  // pixels.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  size_ = {w, h};
  return true;
}

// Tears down in reverse order of creation, as the context depends on the window and the window on
// the video subsystem. The cleared members make repeated calls harmless.
void RenderWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context_ = nullptr;
  window_ = nullptr;
  videoUp_ = false;
}

glm::vec2 RenderWindow::PixelScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Avoids dividing by zero when the window reports no area.
  if (w <= 0 || h <= 0) return glm::vec2(1.0f);
  return glm::vec2(size_) / glm::vec2(w, h);
}

void RenderWindow::Translate(const SDL_Event& e, glm::ivec2 drawable, glm::vec2 scale,
                             WindowEvents& out) {
  auto toPixels = [&](int x, int y) {
    // With a scale of 2 and a drawable 1440 high, y = 0 becomes 1439 and y = 719 becomes 1440 - 1
    // - 1438 = 1.
    glm::ivec2 p(static_cast<int>(x * scale.x), static_cast<int>(y * scale.y));
    return glm::ivec2(p.x, drawable.y - 1 - p.y);  // SDL counts y downward
  };
  switch (e.type) {
    case SDL_QUIT:
      out.closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.closeRequested = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        out.resized = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButtonEvent b;
      b.button = e.button.button;
      b.down = e.type == SDL_MOUSEBUTTONDOWN;
      b.position = toPixels(e.button.x, e.button.y);
      out.mouseButtons.push_back(b);
      // A click updates the position as well, but only motion sets mouseMoved.
      out.mousePosition = b.position;
      break;
    }
    case SDL_MOUSEMOTION:
      out.mousePosition = toPixels(e.motion.x, e.motion.y);
      out.mouseMoved = true;
      break;
    case SDL_KEYDOWN:
      out.keysDown.push_back(
          {e.key.keysym.sym, KeyCharacter(e.key.keysym.sym), e.key.repeat != 0});
      break;
    default:
      break;
  }
}

WindowEvents RenderWindow::PollEvents() {
  WindowEvents out;
  // Starting from the last known position keeps the mouse in place during frames without mouse
  // events.
  out.mousePosition = mouse_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The size is refreshed before translating, so mouse events later in the same queue are
    // flipped against the new height.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      size_ = {w, h};
    }
    Translate(e, size_, PixelScale(), out);
  }
  out.size = size_;
  mouse_ = out.mousePosition;
  return out;
}

// Takes window points, then rereads the drawable so size_ is in pixels without waiting for the
// resize event.
void RenderWindow::SetSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  size_ = {w, h};
}

void RenderWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void RenderWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace rt
