#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_test_window.h"

namespace rt {
namespace {

using testing_support::At;
using testing_support::kGrass;
using testing_support::kRed;
using testing_support::OutdoorFrame;
using testing_support::SharedRenderer;

// The ground plane with a red box straight ahead of the camera.
Image RenderBoxScene(GlRenderer& r, const FrameDesc& frame) {
  r.BeginFrame(frame);
  r.DrawMesh(Primitive::Plane, At({0, 0, 20}, {10, 1, 10}), kGrass);
  r.DrawMesh(Primitive::Box, At({0, 0.75f, 0}, glm::vec3(1.5f)), kRed);
  r.EndFrame();
  return r.ReadPixels();
}

bool Reddish(Rgba8 p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
bool Greenish(Rgba8 p) { return p.g > p.r && p.g > p.b; }
bool Bluish(Rgba8 p) { return p.b > p.r && p.b > p.g; }
int Brightness(Rgba8 p) { return p.r + p.g + p.b; }

TEST(GlRendererTest, DrawsSkyGroundAndRedBox) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  Image image = RenderBoxScene(r, frame);
  ASSERT_EQ(image.width(), 320);
  ASSERT_EQ(image.height(), 240);

  // Sky: blue at the top, paler (closer to the horizon colour) lower down.
  Rgba8 top = image.At(10, 2), lower = image.At(10, 40);
  EXPECT_TRUE(Bluish(top)) << int(top.r) << "," << int(top.g) << "," << int(top.b);
  EXPECT_GT(lower.r, top.r) << "the sky should pale towards the horizon";
  // Ground in the bottom corners, the red box in the middle.
  EXPECT_TRUE(Greenish(image.At(5, 235)));
  EXPECT_TRUE(Greenish(image.At(314, 235)));
  Rgba8 centre = image.At(160, 150);
  EXPECT_TRUE(Reddish(centre)) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  EXPECT_EQ(image.At(160, 150).a, 255);
}

TEST(GlRendererTest, BoxCastsASoftShadowOnTheGround) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  frame.environment.lightDirection = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));  // towards +x
  Image lit = RenderBoxScene(r, frame);
  frame.environment.shadows = false;
  Image unshadowed = RenderBoxScene(r, frame);
  // The ground darkens on the box's right, where the light goes, and nowhere on its left.
  auto darkening = [&](int x, int y) {
    return Greenish(lit.At(x, y)) ? Brightness(unshadowed.At(x, y)) - Brightness(lit.At(x, y)) : 0;
  };
  int right = 0, left = 0, deepest = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      int d = darkening(x, y);
      if (d > 40) ++(x > 160 ? right : left);
      deepest = std::max(deepest, d);
    }
  EXPECT_GT(right, 150);
  EXPECT_EQ(left, 0);
  // Soft edges: many ground pixels are only partly shadowed.
  int partial = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 160; x < 320; ++x) {
      int d = darkening(x, y);
      if (d > deepest / 5 && d < deepest * 4 / 5) ++partial;
    }
  EXPECT_GT(partial, 20);
}

// What the camera cannot see is skipped, but not a thing whose centre is out of view while a side of it shows,
// nor one behind the camera whose shadow falls in front of it.
TEST(GlRendererTest, SkippingWhatTheCameraCannotSeeKeepsPartlySeenThingsAndShadowsFromOutOfView) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  frame.environment.lightDirection = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));  // forwards and down
  auto render = [&](bool withTower) {
    r.BeginFrame(frame);
    r.DrawMesh(Primitive::Plane, At({0, 0, 20}, {10, 1, 10}), kGrass);
    r.DrawMesh(Primitive::Box, At({-7, 0.75f, 0}, {6, 1.5f, 1.5f}), kRed);  // its centre left of the view
    if (withTower) r.DrawMesh(Primitive::Box, At({0, 6, -10}, {2, 12, 2}), kRed);  // behind the camera
    r.EndFrame();
    return r.ReadPixels();
  };
  const Image open = render(false), shaded = render(true);
  const Rgba8 edge = open.At(2, 120);
  EXPECT_TRUE(Reddish(edge)) << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
  const Rgba8 lit = open.At(160, 232), dark = shaded.At(160, 232);
  EXPECT_TRUE(Greenish(lit));
  EXPECT_GT(Brightness(lit) - Brightness(dark), 40) << "the tower behind the camera throws no shadow forwards";
}

// Each frame starts from an empty depth buffer, whatever the last one drew and with or without shadows.
TEST(GlRendererTest, AFrameShowsNothingOfTheOneBefore) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  frame.environment.shadows = false;
  RenderBoxScene(r, frame);
  r.BeginFrame(frame);
  r.EndFrame();
  const Rgba8 where = r.ReadPixels().At(160, 150);  // where the box was
  EXPECT_TRUE(Bluish(where)) << "the sky shows: " << int(where.r) << "," << int(where.g) << "," << int(where.b);
  // A see-through rope where the box was blends over the sky, not over the last frame's box.
  RenderBoxScene(r, frame);
  r.BeginFrame(frame);
  r.DrawLine({{-3, 0.75f, 0}, {3, 0.75f, 0}}, 0.2f, {0.1f, 0.1f, 0.1f, 0.3f});
  r.EndFrame();
  const Image roped = r.ReadPixels();
  for (int y = 100; y < 200; ++y)
    EXPECT_FALSE(Reddish(roped.At(160, y))) << "row " << y;
}

// The world is drawn at one sample a pixel; the edge smoothing must still blend a nearly upright edge, row by
// row, into what lies beside it rather than leave a staircase of pure colours.
TEST(GlRendererTest, NearlyUprightEdgesAreSmoothedAlongTheirLength) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  frame.environment.shadows = false;
  r.BeginFrame(frame);
  const glm::mat4 leaning = glm::rotate(At({0, 2.5f, 2}), glm::radians(5.0f), glm::vec3(0, 0, 1));
  r.DrawMesh(Primitive::Box, glm::scale(leaning, {1.5f, 5.0f, 0.5f}), kRed);
  r.EndFrame();
  const Image image = r.ReadPixels();
  int rows = 0, smoothed = 0;
  for (int y = 20; y < 140; ++y) {
    int x0 = 1;
    while (x0 < 300 && !Reddish(image.At(x0, y))) ++x0;
    if (x0 < 10 || x0 >= 300) continue;
    ++rows;
    const int outside = image.At(x0 - 4, y).r, inside = image.At(x0 + 4, y).r;
    auto between = [&](Rgba8 p) {
      const int lo = std::min(outside, inside), hi = std::max(outside, inside), margin = (hi - lo) / 8;
      return p.r > lo + margin && p.r < hi - margin;
    };
    if (between(image.At(x0 - 1, y)) || between(image.At(x0, y))) ++smoothed;
  }
  ASSERT_GT(rows, 60) << "the box's left edge runs down the picture";
  EXPECT_GT(smoothed, rows / 2) << smoothed << " of " << rows << " rows blend the edge";
}

TEST(GlRendererTest, FogFadesFarGroundTowardsTheSky) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  frame.environment.fogStart = 5.0f;
  frame.environment.fogEnd = 30.0f;
  frame.environment.fogMax = 1.0f;
  Image fogged = RenderBoxScene(r, frame);
  // Just below the horizon the ground is far away: it takes the horizon's colour.
  frame.environment.fogMax = 0.0f;
  Image clear = RenderBoxScene(r, frame);
  const int y = 88;
  Rgba8 f = fogged.At(20, y), c = clear.At(20, y);
  EXPECT_TRUE(Greenish(c));
  EXPECT_FALSE(Greenish(f)) << int(f.r) << "," << int(f.g) << "," << int(f.b);
}

TEST(GlRendererTest, TranslucentWaterShowsWhatLiesBelow) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  auto render = [&](bool withWater) {
    r.BeginFrame(frame);
    r.DrawMesh(Primitive::Plane, At({0, -0.5f, 10}, {4, 1, 4}), kRed);
    if (withWater) r.DrawWater(At({0, 0, 10}, {4, 1, 4}), {0.15f, 0.45f, 0.85f, 0.6f});
    r.EndFrame();
    return r.ReadPixels();
  };
  Image dry = render(false), wet = render(true);
  Rgba8 d = dry.At(160, 200), w = wet.At(160, 200);
  EXPECT_TRUE(Reddish(d)) << int(d.r) << "," << int(d.g) << "," << int(d.b);
  EXPECT_GT(w.b, d.b + 30) << "water tints blue";
  EXPECT_GT(w.r, 60) << "the red floor still shows through";
  // The surface moves with time.
  frame.time = 1.7f;
  Image later = render(true);
  int changed = 0;
  for (int x = 0; x < 320; x += 4)
    if (later.At(x, 200) != wet.At(x, 200)) ++changed;
  EXPECT_GT(changed, 10);
}

TEST(GlRendererTest, LinesAreDrawnInTheWorld) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame();
  r.BeginFrame(frame);
  r.DrawLine({{-3, 1.5f, 2}, {0, 1.0f, 2}, {3, 1.5f, 2}}, 0.05f, {0.1f, 0.1f, 0.1f, 1});
  r.EndFrame();
  Image image = r.ReadPixels();
  // A dark rope across the sky somewhere in the middle column.
  int dark = 0;
  for (int y = 0; y < 240; ++y)
    if (Brightness(image.At(160, y)) < 200) ++dark;
  EXPECT_GE(dark, 1);
  EXPECT_LE(dark, 8) << "thin, not a slab";
}

TEST(GlRendererTest, ScreenshotIsAReadablePngOfTheRequestedSize) {
  GlRenderer& r = SharedRenderer();
  Image image = RenderBoxScene(r, OutdoorFrame(200, 150));
  auto path = std::filesystem::temp_directory_path() / "rt_render_test_shot.png";
  image.WritePng(path.string());
  std::ifstream in(path, std::ios::binary);
  unsigned char signature[8] = {};
  in.read(reinterpret_cast<char*>(signature), 8);
  const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, png));
  Image back = Image::ReadPng(path.string());
  EXPECT_EQ(back.width(), 200);
  EXPECT_EQ(back.height(), 150);
  EXPECT_EQ(back.At(100, 110), image.At(100, 110));
  std::filesystem::remove(path);
}

TEST(GlRendererTest, RejectsAnImpossibleFrameSize) {
  GlRenderer& r = SharedRenderer();
  FrameDesc frame = OutdoorFrame(0, 240);
  r.BeginFrame(frame);
  EXPECT_THROW(r.EndFrame(), std::invalid_argument);
}

}  // namespace
}  // namespace rt
