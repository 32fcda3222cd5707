// Released bots landing: floating in water, reaching the landing zone, getting up once at rest low enough.
#include <gtest/gtest.h>

#include <algorithm>

#include "bots/collision_handler.h"
#include "bots/grounded_check.h"
#include "launch/course_scene.h"
#include "runtime/loop/time.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/sphere_collider.h"

namespace {

using testing_support::BoxDesc;
using testing_support::CourseScene;

// A bot whose ragdoll is one box-shaped hip bone with a foot collider below it, so it comes to rest quickly.
struct LandingBot {
  game::Bot* bot = nullptr;
  rt::SceneObject* root = nullptr;
  rt::RigidBody* hipBody = nullptr;
  rt::Animator* animator = nullptr;
  game::CollisionHandler* handler = nullptr;  // on the hip bone
  // Goes through the handler, which sits on the hip bone, so it may only be called on a bot filled
  // in by AddBot.
  rt::SceneObject* hip() const { return &handler->object(); }
};

// Bots that fall as ragdolls onto water, ground and the landing zone laid out below them.
struct LandingCourse {
  // Builds root, hips and foot as a chain and wires up the components by hand. With the root at y,
  // the hips are at y + 0.8 and the foot at y + 0.5, so the foot's sphere reaches down to y +
  // 0.35, below the hip box's underside at y + 0.6, and touches the ground first.
  LandingBot AddBot(rt::Vec3 at) {
    LandingBot b;
    b.root = course.world.Object("Bot");
    b.root->transform.SetPosition(at);
    // The root is kinematic, so only the hip body falls and the root waits where it was placed.
    b.root->AddComponent<rt::RigidBody>()->SetKinematic(true);
    b.animator = b.root->AddComponent<rt::Animator>();
    rt::AnimatorController::Preset("BotRig", b.animator->controller);
    rt::SceneObject* hip = course.world.Object("Hips", b.root);
    hip->transform.SetLocalPosition({0, 0.8f, 0});
    b.hipBody = hip->AddComponent<rt::RigidBody>();
    auto* hipBox = hip->AddComponent<rt::BoxCollider>();
    hipBox->SetSize({0.6f, 0.4f, 0.6f});
    rt::SceneObject* foot = course.world.Object("Foot", hip);
    foot->transform.SetLocalPosition({0, -0.3f, 0});
    foot->AddComponent<rt::SphereCollider>()->SetRadius(0.15f);
    b.bot = b.root->AddComponent<game::Bot>();
    // Neither idle nor seated, so the bot does not set off for a seat before it is released.
    b.bot->botState = game::Bot::BotState::dead;
    b.bot->animator = b.animator;
    b.bot->ragdollRigidbodies = {b.hipBody};
    b.bot->ragdollColliders = {hipBox};
    b.handler = hip->AddComponent<game::CollisionHandler>();
    b.handler->bot = b.bot;
    b.handler->animator = b.animator;
    b.handler->rigidbody = b.hipBody;
    // Off until the ragdoll has been flying for a second; the bot turns it on through the link set
    // on the next line.
    b.handler->SetEnabled(false);
    b.bot->collisionHandler = b.handler;
    // The foot's contact check passes its result to the handler on the hips, where the tests read
    // it as `isGrounded`.
    foot->AddComponent<game::GroundedCheck>()->collisionHandler = b.handler;
    return b;
  }
  // The box is 2 high and centred on `at`, so the surface lies 1 above the given height: y = -14
  // for water placed at -15.
  rt::SceneObject* AddWater(rt::Vec3 at) {
    return course.AddBox({.name = "Lake", .position = at, .size = {6, 2, 6}, .tag = "Water", .trigger = true});
  }
  rt::SceneObject* AddGround(rt::Vec3 at) {
    return course.AddBox({.name = "Field", .position = at, .size = {10, 1, 10}, .tag = "Ground"});
  }
  rt::SceneObject* AddLandingZone(rt::Vec3 at) {
    rt::SceneObject* zone =
        course.AddBox({.name = "Goal", .position = at, .size = {6, 2, 6}, .tag = "LandTrigger", .trigger = true});
    // Starts hidden, so that its being active later proves an arrival.
    course.world.Object("Confetti", zone)->SetActive(false);
    return zone;
  }
  // Every bot becomes a ragdoll at once, as the release does.
  void Release(const std::vector<LandingBot>& bots) {
    // The scene has to be running before the bots are switched to ragdolls.
    course.Activate();
    for (const LandingBot& b : bots) b.bot->RagdollBot();
  }
  CourseScene course;
};

TEST(Landing, ABotInWaterFloatsAndTheFirstOneFailsTheLevelTwoSecondsLater) {
  struct Case {
    const char* name;
    bool overrideFloatingPosition;
    float floatHeight;
  };
  // Without the override the height follows the water, -15 - 2.83 = -17.83; with it the root goes
  // to -19.5.
  for (Case c : {Case{"below the water's origin", false, -15 - 2.83f}, Case{"at the fixed height", true, -19.5f}}) {
    SCOPED_TRACE(c.name);
    LandingCourse l;
    LandingBot first = l.AddBot({0, -10, 0});
    // Starts 3 units above the first bot, so it reaches the water later and would cause a second
    // announcement if each entry made one.
    LandingBot second = l.AddBot({0, -7, 0});
    first.handler->overrideFloatingPosition = second.handler->overrideFloatingPosition = c.overrideFloatingPosition;
    l.AddWater({0, -15, 0});
    l.Release({first, second});

    // The hip bone being switched off is the sign used here that the bot has gone into the water.
    ASSERT_TRUE(l.course.RunUntil([&] { return !first.hip()->activeSelf(); }, 3)) << "the bone entered the water";
    double entered = rt::Time::time();
    EXPECT_NEAR(first.root->transform.position().y, c.floatHeight, 1e-3);
    EXPECT_NEAR(first.root->transform.position().x, first.hip()->transform.position().x, 1e-3);
    EXPECT_TRUE(rt::SameRotation(first.root->transform.rotation(), rt::Euler(0, 180, 0)));
    EXPECT_EQ(first.hip()->transform.parent(), &first.root->transform);
    EXPECT_TRUE(first.animator->enabled());
    EXPECT_EQ(first.animator->currentState(), "Floating");
    // The level counts as failed at once; only the announcement waits two seconds.
    EXPECT_TRUE(l.course.level->isLevelFailed);

    ASSERT_TRUE(l.course.RunUntil([&] { return !second.hip()->activeSelf(); }, 3));
    EXPECT_NEAR(second.root->transform.position().y, c.floatHeight, 1e-3);
    // Longer than the two-second delay counted from the second bot's entry, so a second
    // announcement would have come by now.
    l.course.RunFor(3);
    ASSERT_EQ(l.course.outcome->fails.size(), 1u) << "one announcement per level";
    EXPECT_NEAR(l.course.outcome->fails[0] - entered, 2.0, 0.05);
  }
}

TEST(Landing, WaterThenTheLandingZoneAnnouncesBothAndOnlyTheFirstArrivalCounts) {
  LandingCourse l;
  LandingBot wet = l.AddBot({0, -10, 0});
  // The water and the zone both have their tops at -14, so the starting heights -10, -8 and -3
  // decide the order: splash, first arrival, late arrival.
  LandingBot first = l.AddBot({20, -8, 0});
  LandingBot late = l.AddBot({20, -3, 0});
  l.AddWater({0, -15, 0});
  rt::SceneObject* zone = l.AddLandingZone({20, -15, 0});
  l.Release({wet, first, late});

  ASSERT_TRUE(l.course.RunUntil([&] { return !wet.hip()->activeSelf(); }, 3));
  double splash = rt::Time::time();
  ASSERT_TRUE(l.course.RunUntil([&] { return l.course.world.log().Contains("Land Trigger object is: "); }, 3));
  double landed = rt::Time::time();
  ASSERT_GT(landed, splash);
  EXPECT_TRUE(zone->Find("Confetti")->activeSelf());
  // Switching the zone's collider off at the first arrival is what keeps the late bot from
  // counting.
  EXPECT_FALSE(zone->GetComponent<rt::BoxCollider>()->enabled());
  auto entry = std::find_if(l.course.world.log().entries().begin(), l.course.world.log().entries().end(),
                            [](const rt::LogEntry& e) { return e.message == "Land Trigger object is: "; });
  EXPECT_EQ(entry->context, "Goal");

  l.course.RunFor(0.15);
  EXPECT_EQ(l.course.CueCount(9), 1);
  EXPECT_EQ(l.course.PulseCount(rt::Haptics::Kind::HeavyImpact), 1);
  // Stops just short of three seconds after the arrival; the 0.1 s that follows crosses that mark,
  // which pins the start of the music between the two checks.
  l.course.RunUntil([&] { return rt::Time::time() - landed >= 2.95; }, 4);
  EXPECT_EQ(l.course.CueCount(1), 0);
  l.course.RunFor(0.1);
  EXPECT_EQ(l.course.CueCount(1), 1) << "the levitating music 3 s after the arrival";

  // Brings the time to about 5 s after the arrival, past the clear announced at 4.5 s, and lets
  // the late bot fall through.
  l.course.RunFor(2);
  EXPECT_EQ(l.course.world.log().Count("Land Trigger object is: "), 1) << "the later bot finds the zone closed";
  // Failing and clearing do not cancel each other: each is announced once, on its own delay.
  ASSERT_EQ(l.course.outcome->fails.size(), 1u);
  ASSERT_EQ(l.course.outcome->clears.size(), 1u);
  EXPECT_NEAR(l.course.outcome->fails[0] - splash, 2.0, 0.05);
  EXPECT_NEAR(l.course.outcome->clears[0] - landed, 4.5, 0.05);
}

TEST(Landing, AGroundedBotAtRestLowEnoughGetsUp) {
  LandingCourse l;
  LandingBot b = l.AddBot({0, -12, 0});
  // The box is 1 high, so its top is at -14.5. Standing on the foot, the hips rest 0.3 + 0.15
  // above that, at -14.05.
  l.AddGround({0, -15, 0});  // the rig comes to rest around y = -14
  l.Release({b});

  ASSERT_TRUE(l.course.RunUntil([&] { return b.handler->isGrounded; }, 3)) << "Bullet reported the ground contact";
  ASSERT_TRUE(l.course.RunUntil([&] { return b.handler->enabled(); }, 2)) << "switched on 1 s after the ragdoll";
  // The handler turns itself off once it has dealt with the resting bot, so this is the moment the
  // bot gets up. The order of the three waits matters, as the handler is also off before its first
  // second is over.
  ASSERT_TRUE(l.course.RunUntil([&] { return !b.handler->enabled(); }, 10));
  rt::Transform& root = b.root->transform;
  EXPECT_FLOAT_EQ(root.position().y, -16.24f);
  EXPECT_TRUE(rt::SameRotation(root.rotation(), rt::Euler(0, 180, 0)));
  EXPECT_EQ(b.hip()->transform.parent(), &root);
  EXPECT_TRUE(b.animator->enabled());
  const std::string& state = b.animator->currentState();
  // Either state may be picked, so both are accepted.
  EXPECT_TRUE(state == "Getting Up 2" || state == "Swing Dancing") << state;
  EXPECT_FALSE(l.course.world.log().Contains("Transform position is higher"));
}

TEST(Landing, TheBotGetsUpOrFloatsWhereItsRagdollLiesNotWhereItWasThrownFrom) {
  // In a level the root stays at the slingshot while the ragdoll flies on: bringing the root to the body must
  // not carry the body back (or on) by the length of the flight.
  struct Case {
    const char* name;
    bool water;
  };
  for (Case c : {Case{"on the ground", false}, Case{"in water", true}}) {
    SCOPED_TRACE(c.name);
    LandingCourse l;
    LandingBot b = l.AddBot({0, -12, 0});
    if (c.water) l.AddWater({30, -15, 0});
    else l.AddGround({30, -15, 0});
    l.Release({b});
    // Only the hip body is moved, so the root stays 30 units behind, as after a real flight.
    b.hipBody->SetPosition({30, -12, 0});  // the flight, in one step
    if (c.water) {
      ASSERT_TRUE(l.course.RunUntil([&] { return !b.hip()->activeSelf(); }, 3)) << "the bone entered the water";
    } else {
      ASSERT_TRUE(l.course.RunUntil([&] { return b.handler->enabled(); }, 3));
      ASSERT_TRUE(l.course.RunUntil([&] { return !b.handler->enabled(); }, 10)) << "it got up";
    }
    rt::Vec3 hip = b.hip()->transform.position();
    rt::Vec3 root = b.root->transform.position();
    // If moving the root by 30 took the body along, the hips would end near x = 60, and if they
    // were pulled back, near 0; both lie far outside this margin.
    EXPECT_NEAR(hip.x, 30, 1.5) << "the body stays where it came down";
    EXPECT_GT(hip.y, -17) << "not under the ground";
    EXPECT_NEAR(root.x, hip.x, 1e-3) << "the root came to the body";
    // One more frame lets the physics and the transforms update each other, which would show a
    // body that had been moved in only one of them.
    l.course.Frame();
    EXPECT_NEAR(b.hip()->transform.position().x, 30, 1.5) << "and the body is still there a frame later";
  }
}

TEST(Landing, ABotRestingTooHighSaysSoEveryFrameAndStaysDown) {
  LandingCourse l;
  LandingBot b = l.AddBot({0, -8, 0});
  // The ground's top is at -10.5, so the hips rest near -10.05, 4 units higher than in the test
  // where the bot gets up. The height limit lies between the two.
  l.AddGround({0, -11, 0});
  l.Release({b});
  ASSERT_TRUE(l.course.RunUntil([&] { return l.course.world.log().Contains("Transform position is higher"); }, 10));
  // The message comes only while the bot is at rest, so a bounce during the counted frames would
  // break the exact count of 30.
  l.course.RunFor(3);  // done bouncing
  int before = l.course.world.log().Count("Transform position is higher");
  l.course.world.Frames(30);
  EXPECT_EQ(l.course.world.log().Count("Transform position is higher"), before + 30);
  EXPECT_TRUE(b.handler->enabled());
}

// The speeds are compared with their sign, not by size: -2 and -5 are below the limit of 0.1 and
// count as rest, while 0.5 does not.
TEST(Landing, TheRestTestComparesSignedSpeeds) {
  struct Case {
    const char* name;
    rt::Vec3 velocity;
    bool settlesAtOnce;
  };
  for (Case c : {Case{"sliding backward", {0, 0, -2}, true}, Case{"sliding forward", {0, 0, 0.5f}, false},
                 Case{"falling", {0, -5, 0}, true}}) {
    SCOPED_TRACE(c.name);
    LandingCourse l;
    LandingBot b = l.AddBot({0, -13, 0});
    l.course.Activate();
    // Without gravity the velocity set below stays as given during the frame that is tested.
    rt::Physics::SetGravity({0, 0, 0});
    b.hipBody->SetKinematic(false);
    b.hipBody->SetVelocity(c.velocity);
    // Sets by hand what the ground contact and the ragdoll's one-second delay would otherwise
    // bring about, so a single frame is enough for the rest test.
    b.handler->isGrounded = true;
    b.handler->SetEnabled(true);
    l.course.Frame();
    EXPECT_EQ(!b.handler->enabled(), c.settlesAtOnce);
    if (!c.settlesAtOnce) {
      b.hipBody->SetVelocity({0, 0, 0.05f});
      l.course.Frame();
      EXPECT_FALSE(b.handler->enabled()) << "settles once it slows below 0.1";
    }
  }
}

TEST(Landing, AHandlerMarkedWateredBySceneFloatsOnceAtRest) {
  LandingCourse l;
  LandingBot b = l.AddBot({0, -13, 0});
  // There is no water in this scene; the flag alone makes the handler choose floating over getting
  // up.
  b.handler->isWatered = true;
  b.handler->SetEnabled(true);
  l.course.Activate();
  l.course.Frame();
  EXPECT_FALSE(b.handler->enabled());
  EXPECT_FLOAT_EQ(b.root->transform.position().y, -19.5f);
  EXPECT_EQ(b.animator->currentState(), "Floating");
}

TEST(Landing, EntriesWorkWithoutAnyTutorialInTheScene) {
  LandingCourse l;
  LandingBot b = l.AddBot({0, -10, 0});
  l.AddLandingZone({0, -15, 0});
  l.Release({b});
  ASSERT_TRUE(l.course.RunUntil([&] { return l.course.world.log().Contains("Land Trigger object is: "); }, 3));
  // The clear is announced 4.5 s after the arrival, so this wait ends just after it.
  l.course.RunFor(4.6);
  EXPECT_EQ(l.course.outcome->clears.size(), 1u);
}

}  // namespace
