// What the main camera reports for points of the world: pixels with y up, and depth that is negative behind it.
#include "runtime/camera/camera.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace rt {
namespace {

struct ScreenCase {
  const char* what;
  Vec3 world;
  Vec3 expected;  // pixels x, y and depth
};

class CameraScreenPoints : public ::testing::TestWithParam<ScreenCase> {};

// A 1000 x 500 camera at (0, 0, -10) looking along +z with a 90 degree vertical field of view.
TEST_P(CameraScreenPoints, ProjectsLikeTheRenderer) {
  testing_support::TestWorld world;
  SceneObject* o = world.Object("Main Camera");
  o->transform.SetPosition({0, 0, -10});
  auto* camera = o->AddComponent<Camera>();
  camera->fieldOfView = 90;
  camera->SetScreenSize(1000, 500);
  const ScreenCase& c = GetParam();
  Vec3 screen = camera->WorldToScreenPoint(c.world);
  EXPECT_NEAR(screen.x, c.expected.x, 0.01f) << c.what;
  EXPECT_NEAR(screen.y, c.expected.y, 0.01f) << c.what;
  EXPECT_NEAR(screen.z, c.expected.z, 1e-4f) << c.what;
  if (c.expected.z > 0) {
    EXPECT_TRUE(Approximately(camera->ScreenToWorldPoint(screen), c.world, 1e-3f)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, CameraScreenPoints,
    ::testing::Values(ScreenCase{"straight ahead: centre", {0, 0, 0}, {500, 250, 10}},
                      ScreenCase{"top edge of the view", {0, 10, 0}, {500, 500, 10}},
                      ScreenCase{"below: y grows upward", {0, -5, 0}, {500, 125, 10}},
                      ScreenCase{"+x is to the right", {10, 0, 0}, {750, 250, 10}},
                      ScreenCase{"behind the camera", {0, 0, -15}, {500, 250, -5}}));

TEST(CameraScreenPoint, FollowsTheCameraTurn) {
  testing_support::TestWorld world;
  auto* camera = world.Object("Main Camera")->AddComponent<Camera>();
  camera->transform().SetRotation(Euler(0, 90, 0));  // now looking along +x
  Vec3 ahead = camera->WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(ahead.x, 540, 0.01f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, 10}).z, 1e-4f);  // the old forward is now beside it
  EXPECT_LT(camera->WorldToScreenPoint({-3, 0, 0}).z, 0);
}

TEST(CameraMain, PrefersTheActiveTaggedCamera) {
  testing_support::TestWorld world;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* plain = world.Object("Plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), plain);
  SceneObject* taggedObject = world.Object("Main Camera");
  taggedObject->SetTag("MainCamera");
  auto* tagged = taggedObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), tagged);
  taggedObject->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  taggedObject->SetActive(true);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
}

}  // namespace
}  // namespace rt
