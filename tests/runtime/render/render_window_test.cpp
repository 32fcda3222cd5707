/*
 * Opens a second, smaller window on a machine without a display and checks that it renders
 * offscreen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "gl_test_window.h"

namespace rt {
namespace {

TEST(RenderWindowTest, WithoutADisplayTheWindowRendersOffscreen) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) GTEST_SKIP() << "a display is present";
  testing_support::SharedWindow();  // keeps the driver loaded past this window's end
  WindowDesc desc;
  desc.width = 64;
  desc.height = 48;
  RenderWindow window(desc);
  EXPECT_TRUE(window.offscreen());
  EXPECT_EQ(window.size(), glm::ivec2(64, 48));
  {
    // The enclosing block ends the renderer's life while its window and context still exist.
    GlRenderer renderer(window);
    FrameDesc frame = testing_support::OutdoorFrame(64, 48);
    renderer.BeginFrame(frame);
    renderer.DrawRect({{0, 0}, {64, 24}}, {1, 0, 0, 1});
    renderer.EndFrame();
    Image image = renderer.ReadPixels();
    // Row 40 of 48 is 7 up from the bottom, inside the 24-pixel red band.
    EXPECT_EQ(image.At(10, 40), (Rgba8{255, 0, 0, 255}));
    renderer.Present();
  }
  // The local window took over as the current GL context, so later tests need the shared one made
  // current again.
  testing_support::SharedWindow().MakeCurrent();
}

}  // namespace
}  // namespace rt
