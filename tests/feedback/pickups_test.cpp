// Pickups as the player sees them: the pickup vanishes with its sound, and an icon appears at its place on
// the screen and flies to the coin counter.
#include <gtest/gtest.h>

#include "feedback/coin.h"
#include "feedback/pick_up.h"
#include "feedback/pick_ups_system.h"
#include "runtime/camera/camera.h"
#include "runtime/loop/time.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/physics/sphere_collider.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "launch/course_scene.h"

namespace game {
namespace {

// Checks each axis on its own, so a miss in one still reports the other two. For screen points z
// is compared as well, so the depth has to match along with the pixel position.
void ExpectNear(rt::Vec3 actual, rt::Vec3 expected, float tolerance = 1e-2f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A level with a main camera, the icon pool on an interface canvas, and pickups to collect.
class Pickups : public ::testing::Test {
 protected:
  testing_support::CourseScene course;
  // Refers into course, so it must stay declared after it: members are initialised in declaration
  // order.
  testing_support::TestWorld& world = course.world;
  rt::Camera* camera = nullptr;
  rt::SceneObject* canvas = nullptr;
  rt::SceneObject* counter = nullptr;
  // Filled in the order of the AddSystem calls. With two systems of two icons, 0 and 1 belong to
  // the first and 2 and 3 to the second.
  std::vector<rt::SceneObject*> icons;
  rt::SceneObject* toucher = nullptr;  // whatever enters a pickup

  void SetUp() override {
    rt::SceneObject* cam = world.Object("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform.SetPosition({0, 0, -10});
    camera = cam->AddComponent<rt::Camera>();
    canvas = world.Object("Canvas");
    counter = world.Object("CoinCounter", canvas);
    counter->transform.SetPosition({100, 1800, 0});
    toucher = world.Object("Toucher");
    toucher->transform.SetPosition({0, -100, 0});  // far from every pickup: only the tests' calls reach them
    toucher->AddComponent<rt::SphereCollider>();
    course.Activate();  // what the tests add from here on wakes at once
  }

  // Makes a system with a pool of hidden icons under the canvas. The scene is already active, so
  // the component wakes before its counter and pool are filled in; the tests run a frame before
  // they collect anything.
  PickUpsSystem* AddSystem(int poolSize, const std::string& name = "PickUps") {
    rt::SceneObject* o = world.Object(name);
    auto* system = o->AddComponent<PickUpsSystem>();
    system->finalCoinPos = counter;
    for (int i = 0; i < poolSize; ++i) {
      rt::SceneObject* icon = world.Object(name + "Icon" + std::to_string(i), canvas);
      // Hidden before Coin is added, so a fresh pool adds nothing to ShownIcons.
      icon->SetActive(false);
      icon->AddComponent<Coin>();
      icons.push_back(icon);
      system->allPickups.emplace_back(icon);
    }
    return system;
  }

  PickUp* AddPickUp(rt::Vec3 at) {
    rt::SceneObject* o = world.Object("PickUp");
    o->transform.SetPosition(at);
    o->AddComponent<rt::BoxCollider>()->SetTrigger(true);
    return o->AddComponent<PickUp>();
  }

  // Calls the trigger handler directly instead of waiting for a physics step, so the tests can
  // check the result without running a frame. The toucher must have a collider, since the pointer
  // is dereferenced.
  void Collect(PickUp* p) { p->OnTriggerEnter(*toucher->GetComponent<rt::Collider>()); }

  // Lists indices into icons in ascending order. It reads each icon's own flag, so the state of
  // the canvas above it plays no part.
  std::vector<int> ShownIcons() const {
    std::vector<int> shown;
    for (size_t i = 0; i < icons.size(); ++i)
      if (icons[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
};

// Everything is checked before another frame runs, so the icon is still at its starting point and
// has not begun to fly.
TEST_F(Pickups, ACollectedPickupVanishesWithItsSoundAndShowsAnIconWhereItWas) {
  AddSystem(3);
  PickUp* p = AddPickUp({2, 1, 5});
  world.Frame();
  Collect(p);
  EXPECT_FALSE(p->object().activeSelf());
  EXPECT_EQ(course.Cues(), std::vector<int>{0});
  ASSERT_EQ(ShownIcons(), std::vector<int>{0});
  ExpectNear(icons[0]->transform.position(), camera->WorldToScreenPoint({2, 1, 5}));
  EXPECT_EQ(icons[0]->GetComponent<Coin>()->finalPosition.get(), counter);
  // Collected once, even if something else enters in the same step.
  Collect(p);
  EXPECT_EQ(course.CueCount(0), 1);
}

TEST_F(Pickups, ThePoolIsUsedInTurnAndWrapsWhenTheNextIconIsNeeded) {
  PickUpsSystem* system = AddSystem(3);
  world.Frame();
  const rt::Vec3 spots[] = {{-3, 0, 0}, {0, 2, 4}, {3, -1, 8}, {0, 0, -20}};  // the last one behind the camera
  const int expectedIcon[] = {0, 1, 2, 0};
  // The index names the next icon to use. After the third pickup it stands at 3, one past the end
  // of the pool, and wraps only when the fourth pickup needs an icon: that one takes icon 0 and
  // leaves the index at 1.
  const int indexAfter[] = {1, 2, 3, 1};
  for (int i = 0; i < 4; ++i) {
    // Clears what the previous round showed, so that ShownIcons names only the icon this pickup
    // brought up.
    for (rt::SceneObject* icon : icons) icon->SetActive(false);
    Collect(AddPickUp(spots[i]));
    EXPECT_EQ(ShownIcons(), std::vector<int>{expectedIcon[i]}) << "pickup " << i;
    EXPECT_EQ(system->currentPickUpIndex, indexAfter[i]) << "pickup " << i;
    ExpectNear(icons[expectedIcon[i]]->transform.position(), camera->WorldToScreenPoint(spots[i]));
  }
  EXPECT_LT(icons[0]->transform.position().z, 0) << "behind the camera: negative depth";
}

// With a pool of one, the second pickup has to take the icon that is still on its way from the
// first. Three frames of flight have moved it, so only a fresh placement can match the new spot.
TEST_F(Pickups, AnIconReusedWhileFlyingJumpsToTheNewPickup) {
  AddSystem(1);
  world.Frame();
  Collect(AddPickUp({-3, 0, 0}));
  world.Frames(3);
  Collect(AddPickUp({3, 0, 0}));
  ExpectNear(icons[0]->transform.position(), camera->WorldToScreenPoint({3, 0, 0}));
  EXPECT_TRUE(icons[0]->activeSelf());
}

TEST_F(Pickups, ASecondSystemDestroysItselfAndTheFirstKeepsServing) {
  PickUpsSystem* first = AddSystem(2, "First");
  PickUpsSystem* second = AddSystem(2, "Second");
  // Taken before the frame, because the component that second points to is destroyed in it and
  // must not be used afterwards.
  rt::SceneObject* secondObject = &second->object();
  world.Frame();
  EXPECT_EQ(PickUpsSystem::instance.get(), first);
  // Only the component goes; the object that carried it stays and remains active.
  EXPECT_EQ(secondObject->GetComponent<PickUpsSystem>(), nullptr);
  EXPECT_TRUE(secondObject->activeSelf());

  Collect(AddPickUp({0, 0, 0}));
  // Icon 0 is in the first system's pool, which shows who served the pickup; the second system's
  // icons would appear as 2 or 3.
  EXPECT_EQ(ShownIcons(), std::vector<int>{0});
}

TEST_F(Pickups, WithTheSystemOffPickupsShowNoIconAndTheTurnResumesWhereItStood) {
  PickUpsSystem* system = AddSystem(3);
  world.Frame();
  Collect(AddPickUp({0, 0, 0}));
  icons[0]->SetActive(false);
  system->SetEnabled(false);
  PickUp* unseen = AddPickUp({1, 0, 0});
  Collect(unseen);
  EXPECT_FALSE(unseen->object().activeSelf());
  // One cue for each of the two pickups: the sound does not depend on the system being on.
  EXPECT_EQ(course.CueCount(0), 2);
  EXPECT_TRUE(ShownIcons().empty());
  system->SetEnabled(true);
  Collect(AddPickUp({2, 0, 0}));
  // The pickup collected while the system was off used up no turn, so icon 1 follows icon 0.
  EXPECT_EQ(ShownIcons(), std::vector<int>{1});
}

TEST_F(Pickups, AnIconFliesToTheCounterAndHidesOnArrival) {
  AddSystem(1);
  world.Frame();
  Collect(AddPickUp({0, 0, 0}));
  const rt::Vec3 start = icons[0]->transform.position();
  const rt::Vec3 goal = counter->transform.position();
  world.Frame();
  // One frame of 1/60 second covers 5/60 of the way, about 8 percent. Depth moves by the same
  // share, towards the counter's z of 0.
  ExpectNear(icons[0]->transform.position(), start + (goal - start) * (5.f / 60.f), 0.05f);
  world.RunFor(2);
  EXPECT_FALSE(icons[0]->activeSelf());
  EXPECT_LT(glm::distance(icons[0]->transform.position(), goal), 1.f);
}

TEST_F(Pickups, AnIconWithinOneUnitOfTheCounterHidesAfterItsFirstStep) {
  AddSystem(1);
  world.Frame();
  // Half a unit off in x and y is a distance of about 0.71, inside the one-unit limit. The counter
  // has to be moved before the pickup is collected, because the icon starts at the pickup's screen
  // point.
  counter->transform.SetPosition(camera->WorldToScreenPoint({0, 0, 0}) + rt::Vec3(0.5f, 0.5f, 0));
  Collect(AddPickUp({0, 0, 0}));
  // Being close is not enough to hide the icon at the moment of collection; that takes the step in
  // the next frame.
  ASSERT_TRUE(icons[0]->activeSelf());
  world.Frame();
  EXPECT_FALSE(icons[0]->activeSelf());
}

TEST_F(Pickups, OnTheCanvasTheIconIsDrawnWhereItFliesAndHeadsForTheCountersRectangle) {
  canvas->AddComponent<rt::Canvas>();
  auto* counterRect = counter->AddComponent<rt::UIRect>();
  counterRect->SetAnchor({0, 1});  // top-left corner of the screen
  // With the pivot in its corner, the rectangle's centre lies half its size away, 60 units each
  // way. The last check can therefore tell flying to the centre from flying to the pivot.
  counterRect->SetPivot({0, 1});
  counterRect->SetSize({120, 120});
  AddSystem(1);
  auto* iconRect = icons[0]->AddComponent<rt::UIRect>();
  iconRect->SetSize({64, 64});
  icons[0]->AddComponent<rt::UIImage>();
  world.Frame();

  Collect(AddPickUp({0, 0, 0}));
  world.Frame();
  rt::ScreenRect drawn;
  ASSERT_TRUE(rt::UI::ScreenRectOf(icons[0]->Path(), drawn));
  // Read in mid-flight, after one step: the place where the canvas draws the icon must agree with
  // the transform the flight moves.
  const rt::Vec3 at = icons[0]->transform.position();
  EXPECT_NEAR(drawn.center().x, at.x, 0.5f);
  EXPECT_NEAR(drawn.center().y, at.y, 0.5f);

  world.RunFor(2);
  EXPECT_FALSE(icons[0]->activeSelf());
  rt::ScreenRect counterOnScreen;
  ASSERT_TRUE(rt::UI::ScreenRectOf(counter->Path(), counterOnScreen));
  EXPECT_LT(glm::distance(rt::Vec2(icons[0]->transform.position()), counterOnScreen.center()), 1.f);
}

// Here the physics raises the trigger call instead of Collect. The count of one also shows that
// passing right through does not collect the pickup twice.
TEST_F(Pickups, ABallDroppedThroughAPickupCollectsIt) {
  AddSystem(1);
  PickUp* p = AddPickUp({0, 0, 0});
  rt::SceneObject* ball = world.Object("Ball");
  ball->transform.SetPosition({0, 2, 0});
  ball->AddComponent<rt::RigidBody>();
  ball->AddComponent<rt::SphereCollider>()->SetRadius(0.2f);
  world.RunFor(1.5);
  EXPECT_FALSE(p->object().activeSelf());
  EXPECT_EQ(course.CueCount(0), 1);
}

}  // namespace
}  // namespace game
