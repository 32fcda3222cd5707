// A frame of a small level drawn offscreen, checked by what the picture shows.
#include <gtest/gtest.h>

#include "runtime/camera/camera.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/render/scene_renderer.h"
#include "runtime/render/gl_test_window.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace rt {
namespace {

using testing_support::TestWorld;

// Portrait, in pixels. The first test derives its sample points from this; the second starts from
// it and then resizes.
constexpr glm::ivec2 kScreen{360, 640};

// Comparing channels by ratio leaves room for shading: the vehicle's unlit colour is about (235,
// 31, 26) and passes, the ground's (89, 158, 77) does not.
bool Reddish(Rgba8 p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
bool Greenish(Rgba8 p) { return p.g > p.r && p.g > p.b; }
bool Bluish(Rgba8 p) { return p.b > p.r && p.b > p.g; }
// The label's ink sums to about 46 over the three channels, while the unlit ground sums to about
// 324, so 200 separates text from scenery.
bool Dark(Rgba8 p) { return p.r + p.g + p.b < 200; }

// Counts dark pixels in a box given in pixels from the top-left.
int DarkPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  // The right and bottom edges are excluded, so a box may end exactly at the image's width or
  // height.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Dark(image.At(x, y));
  return n;
}

class WindowFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* cam = world.Object("Main Camera");
    cam->SetTag("MainCamera");
    // From here to the vehicle is 16 units in z; at 12 degrees the view axis drops about 3.4, to y
    // 1.6, which passes close to the vehicle's centre at y 2.
    cam->transform.SetPosition({0, 5, -14});
    cam->transform.SetRotation(Euler(12, 0, 0));  // looking down the course, a little downward
    camera = cam->AddComponent<Camera>();

    SceneObject* ground = world.Object("Ground");
    ground->transform.SetPosition({0, -0.5f, 90});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->size = {60, 1, 200};
    g->color = {0.35f, 0.62f, 0.30f, 1};

    SceneObject* vehicle = world.Object("Vehicle");
    vehicle->transform.SetPosition({0, 2, 2});
    auto* v = vehicle->AddComponent<MeshRenderer>();
    v->size = {3, 2, 4};
    v->color = {0.92f, 0.12f, 0.10f, 1};

    SceneObject* canvas = world.Object("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* label = world.Object("LevelLabel", canvas);
    auto* r = label->AddComponent<UIRect>();
    // Anchor and pivot share the top-left corner, y pointing up, so the offset moves the label
    // right and down from that corner whatever the window's shape.
    r->SetAnchor({0, 1});
    r->SetPivot({0, 1});
    r->SetOffset({30, -30});
    r->SetSize({500, 120});
    auto* t = label->AddComponent<Text>();
    t->text = "LEVEL 7";
    t->fontSize = 90;
    t->alignment = TextAlignment::TopLeft;
    t->color = {0.05f, 0.05f, 0.08f, 1};
  }

  TestWorld world;
  Camera* camera = nullptr;
};

TEST_F(WindowFrameTest, ShowsSkyGroundTheVehicleAndTheLevelLabel) {
  SceneRenderer scene(testing_support::SharedRenderer(), kScreen);
  world.Frame();
  const Image image = testing_support::SharedRenderer().ReadPixels();
  ASSERT_EQ(image.width(), kScreen.x);
  ASSERT_EQ(image.height(), kScreen.y);

  EXPECT_TRUE(Bluish(image.At(kScreen.x - 10, 5))) << "sky at the top";
  EXPECT_TRUE(Greenish(image.At(kScreen.x / 2, kScreen.y - 5))) << "ground below";
  // The vehicle shows where the camera puts it on screen.
  const Vec3 onScreen = camera->WorldToScreenPoint({0, 2, 2});
  ASSERT_GT(onScreen.z, 0);
  // Screen y counts from the bottom but image rows from the top: screen y 0 is row 639.
  const Rgba8 v = image.At(int(onScreen.x), kScreen.y - 1 - int(onScreen.y));
  EXPECT_TRUE(Reddish(v)) << int(v.r) << "," << int(v.g) << "," << int(v.b);
  EXPECT_NEAR(onScreen.x, kScreen.x / 2.0f, 2);

  // The label's ink is in the top-left corner, and nowhere in the top-right one.
  ScreenRect label;
  ASSERT_TRUE(UI::ScreenRectOf("Canvas/LevelLabel", label));
  const int x0 = int(label.min.x), x1 = int(label.max.x);
  // The flip swaps the edges: the label's max.y gives the upper row. These are edges, not pixels,
  // hence no minus one.
  const int y0 = kScreen.y - int(label.max.y), y1 = kScreen.y - int(label.min.y);
  EXPECT_GT(DarkPixels(image, x0, y0, x1, y1), 150);
  // The same box mirrored to the right edge, showing that the dark pixels counted above come from
  // the text, not the sky.
  EXPECT_EQ(DarkPixels(image, kScreen.x - (x1 - x0), y0, kScreen.x, y1), 0);
}

TEST_F(WindowFrameTest, TheLabelKeepsItsCornerInAWiderWindow) {
  SceneRenderer scene(testing_support::SharedRenderer(), kScreen);
  // Resized before the frame is run, so both layout and picture use the new size.
  scene.SetScreenSize({640, 360});
  world.Frame();
  const Image image = testing_support::SharedRenderer().ReadPixels();
  ASSERT_EQ(image.width(), 640);
  ScreenRect label;
  ASSERT_TRUE(UI::ScreenRectOf("Canvas/LevelLabel", label));
  EXPECT_LT(label.min.x, 40);
  // Measured from the bottom: less than 30 pixels below the top of a 360-pixel window.
  EXPECT_GT(label.max.y, 330);
  EXPECT_GT(DarkPixels(image, 0, 0, 200, 60), 50);
  EXPECT_EQ(DarkPixels(image, 440, 0, 640, 60), 0);
}

}  // namespace
}  // namespace rt
