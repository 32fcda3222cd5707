// Bots boarding from stack platforms as the vehicle passes, and the praise text with its half-second gate.
#include <gtest/gtest.h>

#include <algorithm>

#include "bots/awesome_text.h"
#include "bots/stack_trigger.h"
#include "bots/stacky_bot.h"
#include "bots/text_spawner.h"
#include "launch/course_scene.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"
#include "runtime/ui/text.h"

namespace {

using testing_support::CourseScene;
using testing_support::TestBot;

// One boarding stop as AddStack builds it: the waiting bot, its hop component and the platform it
// stands on.
struct Stack {
  TestBot bot;
  game::StackyBot* stacky = nullptr;
  rt::SceneObject* platform = nullptr;
  rt::SceneObject* marker = nullptr;  // the platform's first child, left behind when the bot boards
};

// A course with the vehicle flying level at 10 units/s through stack platforms, and the praise text's canvas.
struct StackCourse {
  // The vehicle starts at z = 0 and height 30, the height at which AddStack centres its trigger
  // zones, so a level flight passes through them.
  StackCourse() : course({.vehiclePosition = {0, 30, 0}, .withSlingshot = false}) {
    rt::SceneObject* canvas = course.world.Object("Canvas");
    spawner = course.world.Object("Spawner", canvas)->AddComponent<game::TextSpawner>();
    rt::SceneObject* praise = course.world.Object("Praise");
    // The template lies outside the canvas, so PraiseTexts does not count it. Its x of 120 is
    // deliberately off centre, which lets a test see that a spawned text has its x changed and its
    // y of 300 kept.
    praise->transform.SetPosition({120, 300, 0});
    auto* label = praise->AddComponent<rt::Text>();
    auto* awesome = praise->AddComponent<game::AwesomeText>();
    awesome->awesomeTexts = {"Awesome!", "Great!"};
    awesome->currentText = label;
    praise->SetActive(false);
    spawner->textPrefab = praise;
  }

  // The platform and bot stand 3 to the side, but the trigger is 10 wide around x = 0, so the
  // vehicle flies through the zone without having to touch either. At 10 units/s a stack at z = 5
  // is reached about 0.5 s after launch.
  Stack AddStack(float z) {
    Stack s;
    s.platform = course.world.Object("Platform");
    s.platform->transform.SetPosition({3, 29, z});
    s.marker = course.world.Object("Marker", s.platform);
    s.marker->SetActive(false);
    s.bot = course.launch.AddBot("StackBot", {3, 30, z}, game::Bot::BotState::dead, false);
    s.stacky = s.bot.object()->AddComponent<game::StackyBot>();
    s.stacky->bot = s.bot.bot;
    s.stacky->rb = s.bot.root;
    // Rises from 0 to 1 halfway through the hop and returns to 0, so the bot ends on the seat with
    // no lift left over.
    s.stacky->curve = rt::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    auto* trigger = course.AddBox({.name = "StackZone", .position = {0, 30, z}, .size = {10, 10, 0.5f}, .trigger = true})
                        ->AddComponent<game::StackTrigger>();
    trigger->stackyBot = s.stacky;
    trigger->standingPlatform = s.platform;
    return s;
  }

  // Opens the praise gate first, then sends the vehicle on its way.
  void Start() {
    // Gravity is removed so that the vehicle keeps its height. The one-second wait outlasts the
    // half-second gate, which is still closed right after activation; without it an early boarding
    // could go without its text.
    course.Activate();
    rt::Physics::SetGravity({0, 0, 0});
    course.RunFor(1);
    course.Launch({0, 0, 10});
  }

  int PraiseTexts() const {
    int n = 0;
    // Counts the canvas's children that carry an AwesomeText, skipping the spawner itself; each
    // comparison adds 0 or 1.
    for (int i = 0; i < spawner->transform().parent()->childCount(); ++i)
      n += spawner->transform().parent()->GetChild(i)->object().GetComponent<game::AwesomeText>() != nullptr;
    return n;
  }

  CourseScene course;
  game::TextSpawner* spawner = nullptr;
};

bool OnReleaseList(const CourseScene& course, rt::RigidBody* body) {
  const auto& list = course.launch.botsManager->botsRigidbody;
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == body; });
}

TEST(StackBoarding, TheVehicleEnteringThePlatformTakesItsBotAboard) {
  StackCourse s;
  Stack stack = s.AddStack(5);
  s.Start();

  // The platform disappears when boarding begins, so the checks that follow see the start of the
  // hop, with the bot already parented to the seat but not yet in it.
  ASSERT_TRUE(s.course.RunUntil([&] { return !stack.platform->activeSelf(); }, 1)) << "Bullet reported the entry";
  EXPECT_TRUE(OnReleaseList(s.course, stack.bot.root)) << "on the release list from the start of the hop";
  EXPECT_EQ(stack.bot.object()->transform.parent(), s.course.launch.Seat(0));
  EXPECT_TRUE(stack.bot.root->isKinematic());
  EXPECT_EQ(stack.stacky->target.get(), s.course.launch.vehicleObject);
  EXPECT_TRUE(stack.marker->activeSelf());
  EXPECT_EQ(stack.marker->transform.parent(), nullptr);
  EXPECT_EQ(s.course.CueCount(5), 1);
  EXPECT_EQ(s.course.PulseCount(rt::Haptics::Kind::MediumImpact), 1);
  EXPECT_EQ(s.course.launch.vehicle->filledSeats, 1);

  rt::Vec3 start = stack.bot.object()->transform.localPosition();
  s.course.RunFor(0.5);
  rt::Vec3 mid = stack.bot.object()->transform.localPosition();
  // At half time the straight path has covered half the way to the seat's origin, leaving start.y
  // * 0.5. Whatever exceeds that is the curve's lift, which peaks at 1 there.
  EXPECT_NEAR(mid.y - start.y * (1 - 0.5f), 1.f, 0.1f) << "the curve lifts the hop along the seat's up";

  // Takes the total to 1.05 s, just past the one-second hop. The bot then moves from the seat to
  // the vehicle as its parent, and its target is cleared.
  s.course.RunFor(0.55);
  EXPECT_EQ(stack.bot.object()->transform.parent(), &s.course.launch.vehicleObject->transform);
  EXPECT_EQ(stack.bot.bot->botState, game::Bot::BotState::sittingInVehicle);
  EXPECT_FALSE(stack.stacky->target);
  // The final rotation is relative to the seat, so it is combined with the seat's current rotation
  // before comparing.
  rt::Quat seated = s.course.launch.Seat(0)->rotation() * rt::Euler(stack.stacky->finalRotation);
  EXPECT_TRUE(rt::SameRotation(stack.bot.object()->transform.rotation(), seated, 0.5f));
  EXPECT_LT(rt::Distance(stack.bot.object()->transform.position(), s.course.launch.Seat(0)->position()), 0.3f);
}

TEST(StackBoarding, PraiseTextsComeAtMostOncePerHalfSecond) {
  struct Case {
    float gap;  // seconds between the two boardings
    int texts;
  };
  for (Case c : {Case{0.3f, 1}, Case{0.6f, 2}}) {
    SCOPED_TRACE(c.gap);
    StackCourse s;
    s.AddStack(5);
    // Distance stands for time at 10 units/s: a gap of 0.3 s puts the second stack at z = 8, and
    // 0.6 s puts it at z = 11.
    s.AddStack(5 + 10 * c.gap);
    s.Start();
    // The second boarding comes about 0.5 + gap seconds after launch, and 0.4 s is left for it to
    // take effect. The longest run is 1.5 s, too short for the first text to have expired.
    s.course.RunFor(0.5 + c.gap + 0.4);
    // The cue and the haptic pulse come with both boardings in either case; the gate holds back
    // the text alone.
    EXPECT_EQ(s.course.CueCount(5), 2);
    EXPECT_EQ(s.course.PulseCount(rt::Haptics::Kind::MediumImpact), 2);
    EXPECT_EQ(s.PraiseTexts(), c.texts);
  }
}

TEST(StackBoarding, APraiseTextShowsAWordAtItsCanvasCentreLineAndGoesAfterTwoSeconds) {
  StackCourse s;
  s.AddStack(5);
  s.Start();
  ASSERT_TRUE(s.course.RunUntil([&] { return s.PraiseTexts() == 1; }, 1));
  rt::SceneObject* text = nullptr;
  for (int i = 0; i < s.spawner->transform().parent()->childCount(); ++i)
    if (s.spawner->transform().parent()->GetChild(i)->object().GetComponent<game::AwesomeText>())
      text = &s.spawner->transform().parent()->GetChild(i)->object();
  ASSERT_NE(text, nullptr);
  // One more frame lets the new text pick its word and place itself before it is read.
  s.course.Frame();
  const std::string& word = text->GetComponent<rt::Text>()->text;
  EXPECT_TRUE(word == "Awesome!" || word == "Great!") << word;
  EXPECT_FLOAT_EQ(text->transform.localPosition().x, 0.f);
  EXPECT_FLOAT_EQ(text->transform.position().y, 300.f) << "spawned at the template's place, x set to the centre line";
  // The two waits, 1.9 s and then 0.2 s, enclose the end of the two-second life.
  s.course.RunFor(1.9);
  EXPECT_EQ(s.PraiseTexts(), 1);
  s.course.RunFor(0.2);
  EXPECT_EQ(s.PraiseTexts(), 0);
}

TEST(StackBoarding, ARequestWhileTheGateIsClosedIsDropped) {
  StackCourse s;
  s.course.Activate();
  // At 0.3 s the gate has not opened yet. The second after the request shows that it was dropped
  // rather than kept for later, and leaves the gate open for the next one.
  s.course.RunFor(0.3);
  s.spawner->SpawnText();
  s.course.RunFor(1);
  EXPECT_EQ(s.PraiseTexts(), 0);
  s.spawner->SpawnText();
  s.course.Frame();
  EXPECT_EQ(s.PraiseTexts(), 1);
}

}  // namespace
