#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gl_test_window.h"

namespace rt {
namespace {

using testing_support::At;
using testing_support::kGrass;
using testing_support::kRed;
using testing_support::OutdoorFrame;
using testing_support::SharedRenderer;

// One frame to draw: where the camera and the light are, and what stands in the world.
struct Shot {
  FrameDesc frame = OutdoorFrame();
  std::function<void(Renderer&)> world;
};

Image Draw(GlRenderer& r, const Shot& shot) {
  r.BeginFrame(shot.frame);
  shot.world(r);
  r.EndFrame();
  return r.ReadPixels();
}

// The same frame drawn with a shadow map painted from nothing: a frame without shadows makes the renderer
// forget what its map holds.
Image DrawFresh(GlRenderer& r, const Shot& shot) {
  Shot plain = shot;
  plain.frame.environment.shadows = false;
  Draw(r, plain);
  return Draw(r, shot);
}

int PixelsApart(const Image& a, const Image& b) {
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.At(x, y), q = b.At(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) ++apart;
    }
  return apart;
}

void Ground(Renderer& r) { r.DrawMesh(Primitive::Plane, At({0, 0, 20}, {10, 1, 10}), kGrass); }

std::function<void(Renderer&)> BoxAt(glm::vec3 position) {
  return [position](Renderer& r) {
    Ground(r);
    r.DrawMesh(Primitive::Box, At(position, glm::vec3(1.5f)), kRed);
  };
}

// The map is kept between frames and repainted only where casters changed: whatever happened in the frames
// before, the picture must be the one a map painted from nothing gives. Each case draws `before` for a few
// frames (so it has settled in the map), then `after`.
TEST(ShadowMapTest, AKeptMapShowsWhatAFreshOneShows) {
  Shot box{OutdoorFrame(), BoxAt({0, 0.75f, 4})};
  Shot moved{OutdoorFrame(), BoxAt({2.5f, 0.75f, 7})};
  Shot bare{OutdoorFrame(), Ground};
  Shot tower{OutdoorFrame(), [](Renderer& r) {
               Ground(r);
               r.DrawMesh(Primitive::Cylinder, At({-2, 3, 12}, {1, 3, 1}), kRed);
               r.DrawMesh(Primitive::Sphere, At({2, 1, 6}, glm::vec3(2)), kRed);
             }};
  Shot farAway = box;  // the view goes on far beyond what the map covered
  farAway.frame.camera.position.z += 400.0f;
  farAway.world = [](Renderer& r) {
    r.DrawMesh(Primitive::Plane, At({0, 0, 420}, {10, 1, 10}), kGrass);
    r.DrawMesh(Primitive::Box, At({0, 0.75f, 404}, glm::vec3(1.5f)), kRed);
  };
  Shot turned = box;  // the sun moves
  turned.frame.environment.lightDirection = glm::normalize(glm::vec3(-1.0f, -1.0f, 0.5f));
  Shot narrower = box;  // a zoom shrinks the shadowed slice
  narrower.frame.camera.fieldOfView = 20.0f;
  struct Case {
    std::string what;
    Shot before, after;
  };
  const std::vector<Case> cases = {
      {"a still box starts to move", box, moved},
      {"a box is switched off", box, bare},
      {"a box is switched on", bare, box},
      {"another scene is loaded", box, tower},
      {"the view moves far on", box, farAway},
      {"the light turns", box, turned},
      {"the view narrows", box, narrower},
  };
  GlRenderer& r = SharedRenderer();
  for (const Case& c : cases) {
    const Image expected = DrawFresh(r, c.after);
    for (int frame = 0; frame < 3; ++frame) Draw(r, c.before);
    const Image kept = Draw(r, c.after);
    EXPECT_EQ(PixelsApart(kept, expected), 0) << c.what;
  }
}

// A caster that moves every frame leaves no trail of shadows behind it and always shows its own.
TEST(ShadowMapTest, AMovingBoxLeavesNoShadowBehind) {
  GlRenderer& r = SharedRenderer();
  const Image lit = DrawFresh(r, Shot{OutdoorFrame(), Ground});
  Image last;
  for (int frame = 0; frame <= 8; ++frame) last = Draw(r, Shot{OutdoorFrame(), BoxAt({-3.0f + frame, 0.75f, 5})});
  const Image expected = DrawFresh(r, Shot{OutdoorFrame(), BoxAt({5.0f, 0.75f, 5})});
  EXPECT_EQ(PixelsApart(last, expected), 0);
  EXPECT_GT(PixelsApart(last, lit), 100) << "the box and its shadow show";
}

}  // namespace
}  // namespace rt
