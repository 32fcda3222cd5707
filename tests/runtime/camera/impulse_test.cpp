// Camera shakes: listening virtual cameras shake in proportion to the force, the shake dies away, and a
// switched-off source sends nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/camera/camera_brain.h"
#include "runtime/camera/impulse_listener.h"
#include "runtime/camera/impulse_source.h"
#include "runtime/camera/virtual_camera.h"
#include "support/test_world.h"

namespace rt {
namespace {

// Sets up a view driven by a CameraBrain, one virtual camera with a listener, and a separate
// source. The virtual camera stands still at rest, so the view's distance from rest is the shake
// itself.
class ImpulseTest : public ::testing::Test {
 protected:
  ImpulseTest() {
    view = world.Object("Main Camera");
    view->AddComponent<CameraBrain>();
    SceneObject* camObject = world.Object("Shaken");
    camObject->transform.SetPosition(rest);
    camObject->AddComponent<VirtualCamera>();
    listener = camObject->AddComponent<ImpulseListener>();
    source = world.Object("Source")->AddComponent<ImpulseSource>();
  }
  // The largest distance of the view from its rest place over `seconds`.
  float LargestShake(double seconds) {
    float largest = 0;
    // Counts 60 frames to the second, so 0.5 seconds runs 30 frames. The distance is taken after
    // each frame, and the largest one is kept because a shake swings back through the rest place.
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      world.Frame();
      largest = std::max(largest, Distance(view->transform.position(), rest));
    }
    return largest;
  }

  testing_support::TestWorld world;
  const Vec3 rest{0, 2, -10};
  SceneObject* view = nullptr;
  ImpulseListener* listener = nullptr;
  ImpulseSource* source = nullptr;
};

TEST_F(ImpulseTest, TheViewShakesInProportionToTheForceAndSettles) {
  world.Frame();
  source->GenerateImpulse(4);
  float strong = LargestShake(1.0);
  EXPECT_GT(strong, 0.05f);
  EXPECT_TRUE(Approximately(view->transform.position(), rest, 1e-5f));  // settled after the decay
  EXPECT_EQ(source->ActiveImpulseCount(Time::time()), 0);

  // The first impulse is gone by now, so the two do not add up. Half the force should give about
  // half the shake, and a ratio from 0.35 to 0.65 passes.
  source->GenerateImpulse(2);
  float weak = LargestShake(1.0);
  EXPECT_NEAR(weak / strong, 0.5f, 0.15f);
}

TEST_F(ImpulseTest, ASwitchedOffSourceGeneratesNothing) {
  source->SetEnabled(false);
  world.Frame();
  source->GenerateImpulse(10);
  EXPECT_EQ(LargestShake(0.5), 0.f);
  // The component is switched on again so that only the inactive object can stop the second
  // impulse.
  source->SetEnabled(true);
  source->object().SetActive(false);
  source->GenerateImpulse(10);
  EXPECT_EQ(LargestShake(0.5), 0.f);
}

TEST_F(ImpulseTest, AnImpulseGoesOnDyingAwayAfterItsSourceIsSwitchedOff) {
  world.Frame();
  source->GenerateImpulse(5);
  // The order matters: the impulse is already under way when its source goes off, unlike in the
  // test above.
  source->SetEnabled(false);
  EXPECT_GT(LargestShake(0.3), 0.05f);
}

TEST_F(ImpulseTest, OnlyListeningCamerasShake) {
  listener->SetEnabled(false);
  world.Frame();
  source->GenerateImpulse(10);
  EXPECT_EQ(LargestShake(0.5), 0.f);
}

TEST_F(ImpulseTest, FarFromTheImpulseTheShakeFadesAway) {
  source->impactRadius = 5;
  // The radius and the dissipation distance together reach 15 units, half the distance to the
  // camera.
  source->dissipationDistance = 10;
  world.Frame();
  source->GenerateImpulseAt({0, 2, 20}, {0, -10, 0});  // 30 units away: beyond radius and dissipation
  EXPECT_EQ(LargestShake(0.5), 0.f);
}

}  // namespace
}  // namespace rt
