#include "gl_test_window.h"

namespace rt::test {

RenderWindow& SharedWindow() {
  // Kept alive until exit: unloading the GL driver early confuses the leak checker.
  static RenderWindow* window = [] {
    WindowDesc desc;
    desc.title = "render tests";
    desc.width = 320;
    desc.height = 240;
    desc.mode = WindowMode::Offscreen;
    return new RenderWindow(desc);
  }();
  return *window;
}

GlRenderer& SharedRenderer() {
  static GlRenderer* renderer = new GlRenderer(SharedWindow());
  return *renderer;
}

FrameDesc OutdoorFrame(int width, int height) {
  FrameDesc f;
  f.size = {width, height};
  f.camera.position = {0.0f, 2.0f, -6.0f};
  f.camera.rotation = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));  // tilt down
  f.camera.fieldOfView = 60.0f;
  return f;
}

}  // namespace rt::test
