#include <gtest/gtest.h>

#include <cmath>

#include "runtime/render/chart.h"

namespace rt {
namespace {

const glm::vec4 kPath{0.85f, 0.20f, 0.15f, 1.0f};
const glm::vec4 kZone{0.30f, 0.75f, 0.35f, 0.25f};
const glm::vec4 kLine{0.20f, 0.35f, 0.85f, 1.0f};

// A flight seen from the side: up over a hump and down again.
std::vector<glm::vec2> Flight() {
  std::vector<glm::vec2> points;
  for (int i = 0; i <= 100; ++i) {
    float z = i * 1.5f;
    points.push_back({z, 2.0f + 40.0f * std::sin(z / 150.0f * 3.14159f)});
  }
  return points;
}

struct SideView {
  Image image{640, 400};
  Chart chart{image, {0, 0}, {640, 400}, {0, 150}, {0, 50}};
  SideView() {
    chart.Frame("Side view", "z (m)", "height (m)");
    chart.BandX(120, 150, kZone, "landing");
    chart.HorizontalLine(15, kLine, "15 m");
    chart.Path(Flight(), kPath, 3.0f);
    chart.Marker({75, 42}, {1.0f, 0.8f, 0.1f, 1.0f}, MarkerShape::Diamond, 12, "top");
    chart.CornerNote("CLEARED", {0.1f, 0.55f, 0.2f, 1.0f});
  }
  Rgba8 At(glm::vec2 pixel) const {
    return image.At(static_cast<int>(pixel.x), image.height() - 1 - static_cast<int>(pixel.y));
  }
};

bool Near(Rgba8 p, const glm::vec4& c, int tolerance) {
  Rgba8 q = ToRgba8(c);
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

TEST(ChartTest, PathsFollowTheDataInsideThePlot) {
  SideView v;
  // On the path at a few points along it; well off the path is background.
  for (float z : {30.0f, 60.0f, 105.0f}) {
    glm::vec2 p = v.chart.ToPixel({z, 2.0f + 40.0f * std::sin(z / 150.0f * 3.14159f)});
    EXPECT_TRUE(Near(v.At(p), kPath, 40)) << "z " << z;
    EXPECT_FALSE(Near(v.At(p + glm::vec2(0, 25)), kPath, 40)) << "z " << z;
  }
  // The corners of the data range map onto the plot box.
  EXPECT_EQ(v.chart.ToPixel({0, 0}), v.chart.plotLo());
  EXPECT_EQ(v.chart.ToPixel({150, 50}), v.chart.plotHi());
}

TEST(ChartTest, ZonesLinesMarkersAndTextAreDrawn) {
  SideView v;
  // The landing zone tints the plot green between its bounds only.
  Rgba8 inZone = v.At(v.chart.ToPixel({135, 30}));
  Rgba8 outside = v.At(v.chart.ToPixel({100, 8}));
  EXPECT_GT(inZone.g, inZone.r + 20);
  EXPECT_LT(std::abs(outside.g - outside.r), 12);
  // The 15 m line: its colour appears on its row, in dashes.
  const float row = v.chart.ToPixel({0, 15}).y;
  int onLine = 0;
  for (float x = v.chart.plotLo().x + 60; x < v.chart.plotHi().x - 60; x += 1.0f)
    if (Near(v.At({x, row}), kLine, 50)) ++onLine;
  const float width = v.chart.plotHi().x - v.chart.plotLo().x - 120;
  EXPECT_GT(onLine, width * 0.3f);
  EXPECT_LT(onLine, width * 0.7f) << "dashed, not solid";
  // The marker's centre takes its colour.
  EXPECT_TRUE(Near(v.At(v.chart.ToPixel({75, 42})), {1.0f, 0.8f, 0.1f, 1.0f}, 30));
  // Tick labels, titles and the corner note leave dark text pixels above and left of the plot.
  int textLeft = 0, textTop = 0;
  for (int y = 0; y < v.image.height(); ++y)
    for (int x = 0; x < v.image.width(); ++x) {
      Rgba8 p = v.image.At(x, y);
      if (p.r + p.g + p.b > 200) continue;
      if (x < v.chart.plotLo().x - 6) ++textLeft;
      if (v.image.height() - 1 - y > v.chart.plotHi().y) ++textTop;
    }
  EXPECT_GT(textLeft, 50);
  EXPECT_GT(textTop, 50);
}

TEST(ChartTest, NiceRangesAndSteps) {
  struct Case {
    float lo, hi;
    float step, min, max;
  };
  const Case cases[] = {
      {0.0f, 147.0f, 50.0f, 0.0f, 150.0f},  {-3.2f, 41.7f, 10.0f, -10.0f, 50.0f},
      {0.02f, 0.93f, 0.2f, 0.0f, 1.0f},     {5.0f, 5.0f, 0.5f, 4.0f, 6.0f},  // a flat line
  };
  for (const Case& c : cases) {
    ChartRange r = Chart::NiceRange(c.lo, c.hi);
    EXPECT_FLOAT_EQ(Chart::NiceStep(r), c.step) << c.lo << ".." << c.hi;
    EXPECT_NEAR(r.min, c.min, 1e-4f) << c.lo << ".." << c.hi;
    EXPECT_NEAR(r.max, c.max, 1e-4f) << c.lo << ".." << c.hi;
  }
  ChartRange bad = Chart::NiceRange(NAN, 3.0f);
  EXPECT_LT(bad.min, bad.max);
}

}  // namespace
}  // namespace rt
