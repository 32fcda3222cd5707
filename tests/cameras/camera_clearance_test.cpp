// A wall between a camera and what it frames: the view is pulled in front of the wall, never into it, and eases
// back out once the wall is gone.
#include "cameras/camera_clearance.h"

#include <gtest/gtest.h>

#include "cameras/camera_system.h"
#include "runtime/camera/camera_brain.h"
#include "runtime/physics/box_collider.h"
#include "support/test_world.h"

namespace game {
namespace {
using rt::Vec3;

// A bot, and a camera 10 behind it that follows and looks at it.
struct Rig {
  Rig() {
    brain = world.Object("Main Camera")->AddComponent<rt::CameraBrain>();
    world.Object("Cameras")->AddComponent<CameraSystem>();
    target = world.Object("Bot");
    camera = world.Object("CM Bot")->AddComponent<rt::VirtualCamera>();
    camera->follow = target;
    camera->lookAt = target;
    camera->followOffset = Vec3(0, 0, -10);
    camera->damping = Vec3(0.5f);
  }
  rt::BoxCollider* Wall(float z, float depth, bool trigger = false) {
    rt::SceneObject* o = world.Object("Wall");
    o->transform.SetPosition(Vec3(0, 0, z));
    auto* c = o->AddComponent<rt::BoxCollider>();
    c->SetSize(Vec3(6, 6, depth));
    c->SetTrigger(trigger);
    return c;
  }
  float ShownZ() const { return brain->output().position.z; }

  testing_support::TestWorld world;
  rt::CameraBrain* brain = nullptr;
  rt::SceneObject* target = nullptr;
  rt::VirtualCamera* camera = nullptr;
};

TEST(CameraClearance, AWallBetweenCameraAndTargetPullsTheViewInFrontOfIt) {
  struct Case {
    const char* what;
    float wallZ, wallDepth;
  };
  // Between the two, and round the camera's own place.
  for (Case c : {Case{"between", -5, 1}, Case{"round the camera", -10, 4}}) {
    Rig fixture;
    rt::BoxCollider* wall = fixture.Wall(c.wallZ, c.wallDepth);
    fixture.world.RunFor(1);
    float face = c.wallZ + c.wallDepth / 2;
    EXPECT_GT(fixture.ShownZ(), face + CameraClearance::kLensRadius - 0.01f) << c.what;  // in front, not inside
    EXPECT_LT(fixture.ShownZ(), face + CameraClearance::kLensRadius + 0.05f) << c.what;  // and no nearer than needed
    Vec3 forward = fixture.brain->output().rotation * Vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, 1, 1e-3f) << c.what;  // still looking at the bot

    // The wall goes: the camera eases back, not in one jump.
    wall->SetEnabled(false);
    fixture.world.Frames(2);
    float easing = fixture.ShownZ();
    EXPECT_LT(easing, face) << c.what;
    EXPECT_GT(easing, -9.5f) << c.what;
    fixture.world.RunFor(2);
    EXPECT_NEAR(fixture.ShownZ(), -10, 0.01f) << c.what;
  }
}

TEST(CameraClearance, AWallThatComesIntoTheLineOfAStillCameraPullsItIn) {
  // The camera and the bot have settled with a clear view when the wall appears, or is moved in from the side.
  struct Case {
    const char* what;
    bool placedAside;
  };
  for (Case c : {Case{"a new wall", false}, Case{"a wall moved in", true}}) {
    Rig rig;
    rt::BoxCollider* wall = c.placedAside ? rig.Wall(-5, 1) : nullptr;
    if (wall) wall->transform().SetPosition(Vec3(20, 0, -5));
    rig.world.RunFor(1);
    ASSERT_NEAR(rig.ShownZ(), -10, 0.01f) << c.what;
    if (wall)
      wall->transform().SetPosition(Vec3(0, 0, -5));
    else
      rig.Wall(-5, 1);
    rig.world.Frames(3);
    EXPECT_GT(rig.ShownZ(), -4.5f + CameraClearance::kLensRadius - 0.01f) << c.what;
  }
}

TEST(CameraClearance, ATriggerOrATargetOfItsOwnDoesNotBlockTheView) {
  Rig rig;
  rig.Wall(-5, 1, true);
  rig.target->AddComponent<rt::BoxCollider>()->SetSize(Vec3(4));  // the framed object's own collider
  rig.world.RunFor(1);
  EXPECT_NEAR(rig.ShownZ(), -10, 0.01f);
}

TEST(CameraClearance, TheTargetMovingBehindAWallBringsTheCameraInAtOnce) {
  Rig rig;
  rig.Wall(-5, 1);
  rig.target->transform.SetPosition(Vec3(0, 0, -20));  // the camera sits at -30, clear of the wall
  rig.world.RunFor(1);
  EXPECT_NEAR(rig.ShownZ(), -30, 0.01f);
  rig.target->transform.SetPosition(Vec3(0, 0, 0));  // it jumps past the wall; the damped camera would lag behind it
  rig.world.Frames(1);
  EXPECT_GT(rig.ShownZ(), -4.5f + CameraClearance::kLensRadius - 0.01f);
}

}  // namespace
}  // namespace game
