/*
 * Checks that a window yields the right picture however it is backed. One test opens a window with
 * no display, draws a rectangle and reads it back. The other draws one scene straight into a
 * visible window's back buffer, then again through an offscreen output after a resize, and
 * compares the two pictures pixel by pixel. The DISPLAY variable decides which test can run, so a
 * single run skips at least one of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "gl_test_window.h"

namespace rt {
namespace {

using testing_support::At;
using testing_support::kGrass;
using testing_support::kRed;
using testing_support::OutdoorFrame;

// A DISPLAY that is set but empty counts as no display, the same as one that is unset.
bool DisplayPresent() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(RenderWindowTest, WithoutADisplayTheWindowRendersOffscreen) {
  if (DisplayPresent()) GTEST_SKIP() << "a display is present";
  testing_support::SharedWindow();  // keeps the driver loaded past this window's end
  WindowDesc desc;
  desc.width = 64;
  desc.height = 48;
  RenderWindow window(desc);
  EXPECT_TRUE(window.offscreen());
  EXPECT_EQ(window.size(), glm::ivec2(64, 48));
  {
    GlRenderer renderer(window);
    FrameDesc frame = testing_support::OutdoorFrame(64, 48);
    renderer.BeginFrame(frame);
    renderer.DrawRect({{0, 0}, {64, 24}}, {1, 0, 0, 1});
    renderer.EndFrame();
    Image image = renderer.ReadPixels();
    // Rectangles measure y up from the bottom edge, image rows count down from the top. Row 40 of
    // 48 is about 8 pixels above the bottom, inside the 24 pixel high rectangle.
    EXPECT_EQ(image.At(10, 40), (Rgba8{255, 0, 0, 255}));
    renderer.Present();
  }
  // GL calls go to the current context, so the shared window's is put back for tests that run
  // later in this process.
  testing_support::SharedWindow().MakeCurrent();
}

// Every pass of a frame: shadows, opaque and translucent shapes, a rope, the edge smoothing and the interface.
Image RenderEveryPass(GlRenderer& r, const FrameDesc& frame) {
  r.BeginFrame(frame);
  r.DrawMesh(Primitive::Plane, At({0, 0, 20}, {10, 1, 10}), kGrass);
  r.DrawMesh(Primitive::Box, At({0, 0.75f, 0}, glm::vec3(1.5f)), kRed);
  r.DrawMesh(Primitive::Sphere, At({-2.5f, 1.0f, 3}), {0.3f, 0.4f, 0.9f, 1});
  r.DrawWater(At({2.5f, 0.1f, 4}, {2, 1, 2}), {0.15f, 0.45f, 0.85f, 0.6f});
  r.DrawLine({{-3, 1.5f, 2}, {0, 1.0f, 2}, {3, 1.5f, 2}}, 0.05f, {0.1f, 0.1f, 0.1f, 1});
  r.DrawRect({{20, 20}, {120, 40}, 12}, {1, 1, 1, 0.7f});
  r.DrawText("Level 7", {30, 30}, 24, {0, 0, 0, 1});
  r.EndFrame();
  // Read before the caller presents, because a swap takes away a picture drawn straight into the
  // window.
  return r.ReadPixels();
}

TEST(RenderWindowTest, APictureDrawnStraightIntoTheWindowIsTheOneDrawnOffscreen) {
  if (!DisplayPresent()) GTEST_SKIP() << "needs a display to show a window";
  WindowDesc desc;
  desc.width = 320;
  desc.height = 240;
  desc.mode = WindowMode::Window;
  desc.resizable = false;
  // Kept to exit, as the renderer's own windows are: the driver dislikes being unloaded early.
  static RenderWindow* shown = new RenderWindow(desc);
  RenderWindow& window = *shown;
  if (window.offscreen()) GTEST_SKIP() << "no window could be shown";
  const FrameDesc frame = OutdoorFrame(320, 240);
  // Without this the first picture would not take the direct path, and the comparison below would
  // prove nothing.
  ASSERT_TRUE(window.BackBufferTakes(frame.size)) << "the window's back buffer has no depth of its own";
  GlRenderer renderer(window);
  const Image straight = RenderEveryPass(renderer, frame);
  renderer.Present();
  EXPECT_TRUE(renderer.ReadPixels().empty()) << "the swap took the picture; nothing stale is read";
  // A window of another size is drawn into through the offscreen output and a copy.
  window.SetSize(330, 250);
  // The window is now 330 x 250 while the frame stays 320 x 240, so the pictures still match in
  // size.
  ASSERT_FALSE(window.BackBufferTakes(frame.size));
  const Image copied = RenderEveryPass(renderer, frame);
  renderer.Present();
  EXPECT_FALSE(renderer.ReadPixels().empty()) << "the offscreen output outlives the swap";
  ASSERT_EQ(straight.width(), copied.width());
  ASSERT_EQ(straight.height(), copied.height());
  int differing = 0;
  for (int y = 0; y < straight.height(); ++y)
    for (int x = 0; x < straight.width(); ++x) differing += straight.At(x, y) != copied.At(x, y);
  EXPECT_EQ(differing, 0) << "pixels that differ between the two ways of drawing";
}

}  // namespace
}  // namespace rt
