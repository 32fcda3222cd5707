/*
 * Draws text, rectangles and fills in pure red over an outdoor frame, then compares where red
 * pixels landed with where they were asked for. RenderUi runs one whole frame around a test's draw
 * calls, and RedExtent reduces the picture to bounds and a count. UI coordinates count y up from
 * the bottom while image rows count down from the top, so lookups flip y with height - 1 - y.
 */
#include <gtest/gtest.h>

#include "gl_test_window.h"

namespace rt {
namespace {

using testing_support::SharedRenderer;

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Faintly covered edge pixels blend with the background and miss these limits, which is one reason
// the extents below are compared with a few pixels of slack.
bool Red(Rgba8 p) { return p.r > 150 && p.g < 100 && p.b < 100; }

// Columns (left to right) and rows (from the bottom, like the UI) holding red pixels.
struct Extent {
  // The bounds start inverted so that the first red pixel replaces all four. If none is found they
  // stay that way, and only the count is meaningful.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  int count = 0;
};

Extent RedExtent(const Image& image) {
  Extent e;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Red(image.At(x, y))) {
        // In a picture 240 rows high, row 239 becomes 0 and row 0 becomes 239.
        const int up = image.height() - 1 - y;
        e.minX = std::min(e.minX, x);
        e.maxX = std::max(e.maxX, x);
        e.minY = std::min(e.minY, up);
        e.maxY = std::max(e.maxY, up);
        ++e.count;
      }
  return e;
}

// The callable gets the renderer between BeginFrame and EndFrame, so it should only issue draws.
// The pixels are read after EndFrame, when the picture is complete.
template <class Draw>
Image RenderUi(Draw draw) {
  GlRenderer& r = SharedRenderer();
  r.BeginFrame(testing_support::OutdoorFrame());
  draw(r);
  r.EndFrame();
  return r.ReadPixels();
}

TEST(GlUiTest, TextIsDrawnWithTheRealFontWhereItWasPlaced) {
  Image image = RenderUi([](Renderer& r) { r.DrawText("Level 12", {40, 100}, 32, kRed); });
  Extent e = RedExtent(image);
  const TextMetrics m = SharedRenderer().MeasureText("Level 12", 32);
  ASSERT_GT(e.count, 150) << "glyph strokes, not a dot";
  EXPECT_NEAR(e.minX, 40, 3);
  // The measured width runs to the last advance, a few pixels past the last stroke.
  EXPECT_LE(e.maxX, 40 + m.width + 1);
  EXPECT_GE(e.maxX, 40 + m.width - 6);
  EXPECT_NEAR(e.minY, 100, 2) << "no descenders: the letters sit on the baseline";
  // With size 32 the capitals should reach about 100 + 23.4 = 123.4.
  EXPECT_NEAR(e.maxY, 100 + 0.73 * 32, 3) << "cap height of DejaVu";
  // Strokes and counters: far from every pixel in the box being red.
  const int box = (e.maxX - e.minX + 1) * (e.maxY - e.minY + 1);
  EXPECT_LT(e.count, box * 0.6);
}

TEST(GlUiTest, AlignmentPlacesTheTextAroundTheAnchor) {
  const float width = SharedRenderer().MeasureText("Tap", 28, FontStyle::Bold).width;
  struct Case {
    TextAlign align;
    float left;  // share of the width left of the anchor
  };
  for (Case c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Centre, 0.5f},
                 Case{TextAlign::Right, 1.0f}}) {
    Image image = RenderUi([&](Renderer& r) {
      r.DrawText("Tap", {160, 120}, 28, kRed, c.align, FontStyle::Bold);
    });
    Extent e = RedExtent(image);
    // For centred text half the width lies left of x = 160, and for right-aligned text all of it
    // does.
    EXPECT_NEAR(e.minX, 160 - c.left * width, 3) << static_cast<int>(c.align);
    EXPECT_LE(e.maxX, 160 + (1 - c.left) * width + 1) << static_cast<int>(c.align);
    EXPECT_GE(e.maxX, 160 + (1 - c.left) * width - 6) << static_cast<int>(c.align);
  }
}

TEST(GlUiTest, RectanglesFillTheirPixelsWithRoundedCorners) {
  Image image = RenderUi([](Renderer& r) { r.DrawRect({{50, 60}, {100, 40}, 12}, kRed); });
  auto at = [&](int x, int upY) { return image.At(x, image.height() - 1 - upY); };
  EXPECT_TRUE(Red(at(100, 80)));  // centre
  EXPECT_TRUE(Red(at(51, 80)));   // left edge, mid-height
  // The corner's circle is centred at (62, 72) with radius 12. The middle of this pixel is about
  // 14.8 away from it, so it stays unfilled.
  EXPECT_FALSE(Red(at(51, 61))) << "the corner is cut round";
  EXPECT_FALSE(Red(at(48, 80)));
  EXPECT_FALSE(Red(at(152, 80)));
  Extent e = RedExtent(image);
  EXPECT_NEAR(e.minX, 50, 1);
  // The rectangle spans 50 to 150, so the last column it fills is 149.
  EXPECT_NEAR(e.maxX, 149, 1);
  EXPECT_NEAR(e.minY, 60, 1);
  EXPECT_NEAR(e.maxY, 99, 1);
}

TEST(GlUiTest, ImageFillShowsTheFilledShareFromTheLeft) {
  for (float fill : {0.0f, 0.3f, 0.75f, 1.0f}) {
    Image image = RenderUi([&](Renderer& r) { r.DrawImageFill({{20, 20}, {200, 16}}, kRed, fill); });
    Extent e = RedExtent(image);
    // An empty fill leaves no red pixel, so its bounds would be the starting values and can't be
    // compared.
    if (fill == 0.0f) {
      EXPECT_EQ(e.count, 0);
      continue;
    }
    EXPECT_NEAR(e.minX, 20, 1) << fill;
    // A fill of 0.3 covers 60 of the 200 pixels, which puts the last red column at 20 + 60 - 1 =
    // 79.
    EXPECT_NEAR(e.maxX, 20 + 200 * fill - 1, 1) << fill;
  }
}

TEST(GlUiTest, LaterUiDrawsCoverEarlierOnes) {
  Image image = RenderUi([](Renderer& r) {
    r.DrawRect({{10, 10}, {100, 100}}, kRed);
    r.DrawRect({{40, 40}, {40, 40}}, {0, 0, 1, 1});
  });
  // The point (60, 60) lies in both rectangles and must be blue, while (20, 20) lies only in the
  // first and must still be red.
  Rgba8 covered = image.At(60, image.height() - 1 - 60);
  EXPECT_GT(covered.b, 200);
  EXPECT_LT(covered.r, 50);
  EXPECT_TRUE(Red(image.At(20, image.height() - 1 - 20)));
}

}  // namespace
}  // namespace rt
