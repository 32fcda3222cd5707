#include "gl_test_window.h"

namespace testing_support {

rt::RenderWindow& SharedWindow() {
  // Kept alive until exit: unloading the GL driver early confuses the leak checker.
  static rt::RenderWindow* window = [] {
    rt::WindowDesc desc;
    desc.title = "render tests";
    desc.width = 320;
    desc.height = 240;
    desc.mode = rt::WindowMode::Offscreen;
    return new rt::RenderWindow(desc);
  }();
  return *window;
}

rt::GlRenderer& SharedRenderer() {
  static rt::GlRenderer* renderer = new rt::GlRenderer(SharedWindow());
  return *renderer;
}

rt::FrameDesc OutdoorFrame(int width, int height) {
  rt::FrameDesc f;
  f.size = {width, height};
  f.camera.position = {0.0f, 2.0f, -6.0f};
  f.camera.rotation = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));  // tilt down
  f.camera.fieldOfView = 60.0f;
  return f;
}

}  // namespace testing_support
