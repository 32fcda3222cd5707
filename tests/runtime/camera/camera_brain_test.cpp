// Which virtual camera the main camera shows, how it blends between them, and how cameras follow and frame.
#include "runtime/camera/camera_brain.h"

#include <gtest/gtest.h>

#include "runtime/camera/camera.h"
#include "runtime/camera/virtual_camera.h"
#include "support/test_world.h"

namespace rt {
namespace {

// Fixture with a main camera that carries both a Camera and a CameraBrain. Tests add virtual
// cameras with Cam, change them, run frames and read the main camera. Frames count as sixtieths of
// a second, so 15 of them are a quarter of a one-second blend. The two pointers belong to objects
// of the world and are good only while it stands.
class CameraBrainTest : public ::testing::Test {
 protected:
  CameraBrainTest() {
    SceneObject* o = world.Object("Main Camera");
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
  }
  // A still camera at `x` on the x axis, so the view's x tells which camera shows.
  VirtualCamera* Cam(const char* name, int priority, float x) {
    SceneObject* o = world.Object(name);
    o->transform.SetPosition({x, 0, 0});
    auto* c = o->AddComponent<VirtualCamera>();
    c->priority = priority;
    return c;
  }
  float ViewX() const { return camera->transform().position().x; }

  testing_support::TestWorld world;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

// The winner is created between the two others, so neither the first nor the last camera made
// could pass by its order alone.
TEST_F(CameraBrainTest, ShowsTheHighestActivePriority) {
  Cam("Low", 10, 1);
  VirtualCamera* high = Cam("High", 12, 2);
  Cam("Mid", 11, 3);
  world.Frame();
  EXPECT_EQ(brain->activeVirtualCamera(), high);
  EXPECT_FLOAT_EQ(ViewX(), 2);
}

// The losers have far higher priorities, 50 and 60 against 10, and are switched off in different
// ways: one through its object, the other through the component itself.
TEST_F(CameraBrainTest, ASwitchedOffCameraNeverWins) {
  VirtualCamera* shown = Cam("Shown", 10, 1);
  VirtualCamera* hiddenObject = Cam("HiddenObject", 50, 2);
  VirtualCamera* disabled = Cam("Disabled", 60, 3);
  hiddenObject->object().SetActive(false);
  disabled->SetEnabled(false);
  world.Frames(3);
  EXPECT_EQ(brain->activeVirtualCamera(), shown);
  EXPECT_FLOAT_EQ(ViewX(), 1);
}

TEST_F(CameraBrainTest, ATieGoesToTheMostRecentlyRaisedOrSwitchedOn) {
  VirtualCamera* a = Cam("A", 10, 1);
  VirtualCamera* b = Cam("B", 10, 2);
  world.Frame();
  EXPECT_EQ(brain->activeVirtualCamera(), b);  // switched on last
  a->priority = 9;
  // This frame runs with A at 9 and B the plain winner, so the next assignment is a real raise
  // back into the tie.
  world.Frame();
  a->priority = 10;  // raised back to the tie
  world.Frame();
  EXPECT_EQ(brain->activeVirtualCamera(), a);
  // Off and on again with no frame between still counts as switching on, and puts B ahead of A's
  // earlier raise.
  b->object().SetActive(false);
  b->object().SetActive(true);
  world.Frame();
  EXPECT_EQ(brain->activeVirtualCamera(), b);
}

TEST_F(CameraBrainTest, BlendsOverOneSecondEasingInAndOut) {
  Cam("From", 10, 0);
  VirtualCamera* to = Cam("To", 5, 10);
  world.Frame();
  ASSERT_FLOAT_EQ(ViewX(), 0);
  // To overtakes only after From has been shown, since the first camera has nothing to blend from.
  // At 15 of 60 frames a straight-line blend would stand at 2.5; the upper bound of 2.2 rules that
  // out.
  to->priority = 20;
  world.Frames(15);  // a quarter of the blend: eased in, so less than a quarter of the way
  EXPECT_TRUE(brain->isBlending());
  EXPECT_GT(ViewX(), 0.5f);
  EXPECT_LT(ViewX(), 2.2f);
  world.Frames(15);  // half way in time is half way in space
  EXPECT_NEAR(ViewX(), 5, 0.3f);
  // 15 + 15 + 31 makes 61 frames, one more than the second needs, so the view must stand exactly
  // on To.
  world.Frames(31);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_FLOAT_EQ(ViewX(), 10);
}

TEST_F(CameraBrainTest, ACutShowsTheNewCameraAtOnceAndTheFirstCameraIsNeverBlendedIn) {
  VirtualCamera* first = Cam("First", 10, 4);
  world.Frame();
  EXPECT_FLOAT_EQ(ViewX(), 4);
  // The style changes only after the first frame, so the 4 above was reached with the default
  // style still in force.
  brain->defaultBlendStyle = CameraBlendStyle::Cut;
  first->priority = 1;
  Cam("Second", 5, 7);
  world.Frame();
  EXPECT_FLOAT_EQ(ViewX(), 7);
}

TEST_F(CameraBrainTest, AnInterruptedBlendGoesOnFromTheViewOfThatMoment) {
  Cam("A", 10, 0);
  VirtualCamera* b = Cam("B", 1, 10);
  VirtualCamera* c = Cam("C", 1, -10);
  world.Frame();
  b->priority = 20;
  world.Frames(30);
  float atSwitch = ViewX();
  EXPECT_NEAR(atSwitch, 5, 0.3f);
  // C takes over while the view is near 5, half way to B. The new blend has to start from there;
  // starting from B's own place would jump to about 10, far outside the 0.2 allowed below.
  c->priority = 30;
  world.Frame();
  EXPECT_NEAR(ViewX(), atSwitch, 0.2f);  // no jump
  world.Frames(61);
  EXPECT_FLOAT_EQ(ViewX(), -10);
}

// Both cameras stand at the same place, so only the lens differs. Half way through the blend the
// view is at 80 + (40 - 80) / 2 = 60.
TEST_F(CameraBrainTest, TheLensBlendsIntoTheCamerasFieldOfView) {
  VirtualCamera* wide = Cam("Wide", 10, 0);
  wide->fieldOfView = 80;
  world.Frame();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
  VirtualCamera* narrow = Cam("Narrow", 20, 0);
  narrow->fieldOfView = 40;
  world.Frames(30);
  EXPECT_NEAR(camera->fieldOfView, 60, 1.5f);
  world.Frames(31);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
}

TEST_F(CameraBrainTest, FollowsAtItsOffsetAndKeepsTheTrackedPointCentred) {
  SceneObject* target = world.Object("Target");
  target->transform.SetPosition({0, 0, 20});
  VirtualCamera* cam = Cam("Follow", 10, 0);
  cam->follow = target;
  cam->lookAt = target;
  cam->followOffset = {0, 3, -8};
  cam->trackedObjectOffset = {0, 1, 0};
  world.Frame();  // a camera switched on snaps to its place
  // Target (0, 0, 20) plus the follow offset (0, 3, -8) gives (0, 3, 12).
  EXPECT_TRUE(Approximately(camera->transform().position(), Vec3(0, 3, 12)));
  // The aim is at the target plus the tracked offset, (0, 1, 20), so that point and not the
  // target's origin must land mid-screen.
  Vec3 framed = camera->WorldToScreenPoint({0, 1, 20});
  EXPECT_NEAR(framed.x, camera->pixelWidth / 2.f, 0.5f);
  EXPECT_NEAR(framed.y, camera->pixelHeight / 2.f, 0.5f);

  // The place to reach moves from z 12 to 22. One frame must leave 12 yet stay short of 21.
  target->transform.SetPosition({0, 0, 30});
  world.Frame();  // damped: it lags behind
  float z = camera->transform().position().z;
  EXPECT_GT(z, 12.1f);
  EXPECT_LT(z, 21.f);
  world.RunFor(1.5);  // one second of damping closes almost all of the gap
  EXPECT_NEAR(camera->transform().position().z, 22, 0.05f);
}

TEST_F(CameraBrainTest, ADampingChangedInPlayTakesEffectAtOnce) {
  SceneObject* target = world.Object("Target");
  VirtualCamera* cam = Cam("Follow", 10, 0);
  cam->follow = target;
  cam->followOffset = {0, 0, -8};
  cam->damping = {5, 5, 5};
  world.Frame();
  target->transform.SetPosition({10, 0, 0});
  world.Frames(3);
  EXPECT_LT(ViewX(), 2.f) << "slow damping: far behind";
  // Damping works per axis: the camera covers the 4 units of y within the next frame, while x
  // stays below 3 of its 10.
  cam->damping = {5, 0, 5};  // y snaps now; x still lags
  target->transform.SetPosition({10, 4, 0});
  world.Frame();
  EXPECT_FLOAT_EQ(camera->transform().position().y, 4.f);
  EXPECT_LT(ViewX(), 3.f);
  cam->damping = {0, 0, 0};
  world.Frame();
  EXPECT_FLOAT_EQ(ViewX(), 10.f);
}

// The world holds a brain but no virtual camera, so there is no pose to show and the one set by
// hand must survive.
TEST_F(CameraBrainTest, WithNoActiveCameraTheViewStaysWhereItIs) {
  camera->transform().SetPosition({1, 2, 3});
  world.Frame();
  EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
  EXPECT_TRUE(Approximately(camera->transform().position(), Vec3(1, 2, 3)));
}

TEST_F(CameraBrainTest, OnlyBrainsSwitchedOnMoveTheirCameras) {
  VirtualCamera* shown = Cam("Shown", 10, 1);
  // Both brains show the same virtual camera, so when one is off the other proves that frames
  // still move cameras.
  SceneObject* second = world.Object("Second Camera");
  auto* other = second->AddComponent<CameraBrain>();
  world.Frame();
  EXPECT_FLOAT_EQ(second->transform.position().x, 1);

  brain->SetEnabled(false);
  shown->transform().SetPosition({4, 0, 0});
  world.Frame();
  EXPECT_FLOAT_EQ(ViewX(), 1) << "a brain switched off leaves its camera where it is";
  EXPECT_FLOAT_EQ(second->transform.position().x, 4);

  Destroy(other);
  // The shown camera stays at 4 during this frame, so a last step of the brain being destroyed
  // could not upset the final check.
  world.Frame();  // it goes at the end of the frame
  brain->SetEnabled(true);
  shown->transform().SetPosition({6, 0, 0});
  world.Frame();
  EXPECT_FLOAT_EQ(ViewX(), 6);
  EXPECT_FLOAT_EQ(second->transform.position().x, 4) << "a destroyed brain steps no more";
}

// A camera without targets stands where its object is, frame after frame: moved with its rig, moved by code, put
// under another rig, or given a target after standing still for a while.
TEST_F(CameraBrainTest, ACameraWithoutTargetsShowsItsObjectsPoseHoweverThatPoseChanges) {
  SceneObject* rig = world.Object("Rig");
  rig->transform.SetPosition({1, 2, 3});
  rig->transform.SetRotation(Euler(0, 30, 0));
  VirtualCamera* still = Cam("Still", 10, 0);
  still->transform().SetParent(&rig->transform);
  still->transform().SetLocalPosition({0.5f, 0.25f, -2});
  world.Frames(5);
  // The rig is turned by 30 degrees, so the expected place has to go through its transform; adding
  // the offset to its position would be wrong.
  const Vec3 placed = rig->transform.TransformPoint({0.5f, 0.25f, -2});
  EXPECT_TRUE(Approximately(camera->transform().position(), placed));

  rig->transform.SetPosition({-4, 1, 0});
  world.Frame();
  EXPECT_TRUE(Approximately(camera->transform().position(), rig->transform.TransformPoint({0.5f, 0.25f, -2})))
      << "the rig carries the camera";

  still->transform().SetPosition({7, 8, 9});
  world.Frames(3);
  EXPECT_TRUE(Approximately(camera->transform().position(), Vec3(7, 8, 9))) << "code puts the camera";

  SceneObject* other = world.Object("Other Rig");
  other->transform.SetPosition({0, 10, 0});
  still->transform().SetParent(&other->transform, false);
  world.Frames(2);
  EXPECT_TRUE(Approximately(camera->transform().position(),
                            other->transform.TransformPoint(still->transform().localPosition())))
      << "under another rig, at its local place there";

  SceneObject* target = world.Object("Target");
  target->transform.SetPosition({20, 0, 0});
  still->follow = Ref<SceneObject>(target);
  // Without damping the camera must arrive within a single frame; otherwise the check would catch
  // it on the way.
  still->damping = Vec3(0, 0, 0);
  world.Frame();
  EXPECT_TRUE(Approximately(camera->transform().position(), Vec3(20, 0, 0) + still->followOffset))
      << "a target given later is followed";
}

// A camera that has settled on still targets stands still without working its pose out again, yet follows at once
// whatever its update reads: its targets, its offsets, its own pose and its rig. With no damping it stands at its
// place every frame.
TEST(CameraSettled, ACameraSettledOnStillTargetsAnswersAtOnceToAnythingItsUpdateReads) {
  // One change made to a settled camera. It is a plain function pointer, so the lambdas cannot
  // capture and get the current world's objects as arguments.
  struct Case {
    const char* what;
    void (*change)(VirtualCamera& cam, SceneObject& target, SceneObject& other, SceneObject& rig);
  };
  const Case cases[] = {
      {"the target moves",
       [](VirtualCamera&, SceneObject& t, SceneObject&, SceneObject&) {
         t.transform.SetPosition({2, 1, 9});
       }},
      {"the follow offset changes",
       [](VirtualCamera& c, SceneObject&, SceneObject&, SceneObject&) {
         c.followOffset = {4, 2, -6};
       }},
      {"the tracked point changes",
       [](VirtualCamera& c, SceneObject&, SceneObject&, SceneObject&) {
         c.trackedObjectOffset = {1.5f, 0, 0};
       }},
      {"the camera is moved by code",
       [](VirtualCamera& c, SceneObject&, SceneObject&, SceneObject&) {
         // The follow place does not change here: the camera has to come back to (0, 0, 10) + (0,
         // 3, -8) = (0, 3, 2).
         c.transform().SetPosition({-9, 9, 9});
       }},
      {"its rig moves",
       [](VirtualCamera&, SceneObject&, SceneObject&, SceneObject& r) {
         // The rig is the camera's parent, but the target decides the place, so the camera must
         // still stand at (0, 3, 2).
         r.transform.SetPosition({5, -5, 5});
       }},
      {"it is given other targets",
       [](VirtualCamera& c, SceneObject&, SceneObject& o, SceneObject&) {
         c.follow = Ref<SceneObject>(&o);
         c.lookAt = Ref<SceneObject>(&o);
       }},
  };
  for (const Case& c : cases) {
    testing_support::TestWorld w;
    SceneObject* main = w.Object("Main Camera");
    auto* view = main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    SceneObject* rig = w.Object("Rig");
    rig->transform.SetPosition({1, 0, 0});
    rig->transform.SetRotation(Euler(0, 20, 0));
    SceneObject* target = w.Object("Target");
    target->transform.SetPosition({0, 0, 10});
    SceneObject* other = w.Object("Other");
    other->transform.SetPosition({-6, 2, 4});
    SceneObject* o = w.Object("Follow", rig);
    auto* cam = o->AddComponent<VirtualCamera>();
    cam->follow = cam->lookAt = Ref<SceneObject>(target);
    cam->followOffset = {0, 3, -8};
    cam->damping = {0, 0, 0};
    // Aim has a damping of its own; it too must be zero for the framing checks to hold after one
    // frame.
    cam->aimDamping = 0;
    // Ten still frames let the camera settle; the change then gets exactly one frame to show.
    w.Frames(10);
    c.change(*cam, *target, *other, *rig);
    w.Frame();
    // Read after the change, because the last case swaps the target: Other at (-6, 2, 4) puts the
    // camera at (-6, 5, -4).
    SceneObject* framed = cam->follow.get();
    EXPECT_TRUE(Approximately(view->transform().position(), framed->transform.position() + cam->followOffset, 1e-4f))
        << c.what << ": the camera stands at its place";
    const Vec3 point = view->WorldToScreenPoint(framed->transform.position() + cam->trackedObjectOffset);
    EXPECT_NEAR(point.x, view->pixelWidth / 2.f, 0.5f) << c.what << ": the tracked point is framed";
    EXPECT_NEAR(point.y, view->pixelHeight / 2.f, 0.5f) << c.what;
  }
}

}  // namespace
}  // namespace rt
