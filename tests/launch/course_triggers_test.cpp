// The course's obstacles, glass panes, destination zones and audio triggers, met through real contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "launch/audio_trigger.h"
#include "launch/breakable_glass.h"
#include "launch/course_scene.h"
#include "launch/destination_trigger.h"
#include "launch/obstacle.h"
#include "runtime/core/random.h"
#include "runtime/loop/time.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/physics.h"

namespace {

using testing_support::BoxDesc;
using testing_support::CourseScene;

// A crate tagged like the vehicle, dropped from `height` above an obstacle; the vehicle's own controller is
// switched off so that only the obstacle reacts.
struct ObstacleCourse {
  ObstacleCourse() { course.launch.vehicleObject->SetActive(false); }
  // The box is 1 high and centred at y 0, so its top face lies at 0.5.
  game::Obstacle* AddObstacle(const std::string& name, float x) {
    return course.AddBox({.name = name, .position = {x, 0, 0}, .size = {2, 1, 2}})->AddComponent<game::Obstacle>();
  }
  // The height is that of the crate's centre. With a half size of 0.25 it touches an obstacle at
  // 0.75, so a crate from 1.5 falls 0.75 units, about 0.4 s at normal gravity.
  rt::RigidBody* AddCrate(float x, float height) {
    rt::SceneObject* crate = course.AddBox(
        {.name = "Crate", .position = {x, height, 0}, .size = {0.5f, 0.5f, 0.5f}, .tag = "Vehicle", .mass = 1});
    return crate->GetComponent<rt::RigidBody>();
  }
  CourseScene course;
};

TEST(Obstacle, OnlyTheFirstContactOfEachObstacleSchedulesAFailureFourSecondsLater) {
  ObstacleCourse c;
  c.AddObstacle("Rock", 0);
  rt::RigidBody* crate = c.AddCrate(0, 1.5f);
  c.course.Activate();

  // Cue 3 stands for the contact here. The condition is tested before each frame, so the run stops
  // as soon as the cue is seen and the time read next is the contact time to within a frame.
  ASSERT_TRUE(c.course.RunUntil([&] { return c.course.CueCount(3) == 1; }, 2)) << "Bullet reported the contact";
  double firstHit = rt::Time::time();
  EXPECT_EQ(c.course.PulseCount(rt::Haptics::Kind::Failure), 1);
  c.course.RunFor(0.5);
  // Lifting the crate ends the contact, so that its second fall begins a new one.
  crate->SetPosition({0, 2, 0});
  ASSERT_TRUE(c.course.RunUntil([&] { return c.course.CueCount(3) == 2; }, 2)) << "a second contact plays the cue again";
  EXPECT_EQ(c.course.PulseCount(rt::Haptics::Kind::Failure), 1) << "but sends no second pulse";

  c.course.RunUntil([&] { return !c.course.outcome->fails.empty(); }, 5);
  // The second contact comes about 1 s after the first, so a failure scheduled by it would arrive
  // near 5 s. Waiting 3 s past the first failure at 4 s leaves room for it to show up in the
  // count.
  c.course.RunFor(3);
  ASSERT_EQ(c.course.outcome->fails.size(), 1u);
  EXPECT_NEAR(c.course.outcome->fails[0] - firstHit, 4.0, 0.05);
}

TEST(Obstacle, TwoObstaclesFailTheLevelTwiceEachFromItsOwnFirstContact) {
  ObstacleCourse c;
  c.AddObstacle("Rock", 0);
  c.AddObstacle("Stump", 10);
  c.AddCrate(0, 1.5f);
  // The greater height staggers the contacts: this crate falls 5.25 units in about 1.03 s, the
  // other 0.75 units in about 0.39 s. Each failure can then be matched to its own hit.
  c.AddCrate(10, 6);
  c.course.Activate();
  std::vector<double> hits;
  c.course.RunUntil([&] {
    // Runs once per frame and notes the time whenever the cue count has grown past the hits noted
    // so far. It adds one entry per call, which is enough because the contacts fall in different
    // frames.
    if (static_cast<int>(hits.size()) < c.course.CueCount(3)) hits.push_back(rt::Time::time());
    return hits.size() == 2;
  }, 3);
  ASSERT_EQ(hits.size(), 2u);
  // Counted from the second hit, so its 4 s delay has run out as well.
  c.course.RunFor(5);
  ASSERT_EQ(c.course.outcome->fails.size(), 2u);
  EXPECT_NEAR(c.course.outcome->fails[0] - hits[0], 4.0, 0.05);
  EXPECT_NEAR(c.course.outcome->fails[1] - hits[1], 4.0, 0.05);
}

TEST(Obstacle, ContactResetsGravityAfterTheVehicleHasHeardIt) {
  ObstacleCourse c;
  c.AddObstacle("Rock", 0);
  c.AddCrate(0, 1.5f);
  c.course.Activate();
  // Set after activation and away from the normal value, so that the reset by the contact can be
  // seen.
  rt::Physics::SetGravity({0, -6.54f, 0});
  ASSERT_TRUE(c.course.RunUntil([&] { return c.course.CueCount(3) == 1; }, 2));
  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -9.81f);
}

// The pane in the vehicle's path, with three pieces that start as triggers.
struct GlassCourse {
  // The vehicle starts at z 0, level with the pane's centre and 5 units before it, so flying
  // straight along z takes it through.
  GlassCourse() : course({.vehiclePosition = {0, 30, 0}, .withSlingshot = false}) {
    pane = course.AddBox({.name = "Pane", .position = {0, 30, 5}, .size = {4, 4, 0.2f}, .trigger = true});
    glass = pane->AddComponent<game::BreakableGlass>();
    shards = course.world.Object("Shards");
    for (int i = 0; i < 3; ++i) {
      rt::SceneObject* piece = course.world.Object("Piece" + std::to_string(i), shards);
      // The pieces sit at x -1, 0 and 1, above the pane, whose top edge is at y 32.
      piece->transform.SetPosition({-1.f + i, 33, 5});
      auto* body = piece->AddComponent<rt::RigidBody>();
      auto* box = piece->AddComponent<rt::BoxCollider>();
      box->SetSize({0.5f, 0.5f, 0.05f});
      box->SetTrigger(true);
      pieces.push_back(body);
      colliders.push_back(box);
      // Only the bodies are listed. The collider slots are left for the component to fill on
      // creation, in this same order.
      glass->rbs.emplace_back(body);
    }
    // The pieces stay inactive with their parent until the pane breaks and shows its target.
    shards->SetActive(false);
    glass->target = shards;
  }
  CourseScene course;
  rt::SceneObject* pane = nullptr;
  game::BreakableGlass* glass = nullptr;
  rt::SceneObject* shards = nullptr;
  std::vector<rt::RigidBody*> pieces;
  std::vector<rt::BoxCollider*> colliders;
};

TEST(BreakableGlass, FillsItsColliderSlotsFromThePiecesOnCreation) {
  GlassCourse g;
  g.course.Activate();
  ASSERT_EQ(g.glass->boxColliders.size(), 30u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.glass->boxColliders[static_cast<size_t>(i)].get(), g.colliders[static_cast<size_t>(i)]);
  // The slots beyond the pieces must stay empty rather than repeat a collider.
  for (size_t i = 3; i < 30; ++i) EXPECT_FALSE(g.glass->boxColliders[i]);
}

TEST(BreakableGlass, TheVehicleShattersItAndThePiecesFlyForwardThenTurnSolid) {
  GlassCourse g;
  g.course.Activate();
  // A fixed seed makes the random forces and torques the same on each run.
  rt::Random::InitState(7);
  // Without gravity the vehicle holds its height up to the pane, and the pieces' motion comes from
  // the shattering alone.
  rt::Physics::SetGravity({0, 0, 0});
  g.course.Launch({0, 0, 20});

  ASSERT_TRUE(g.course.RunUntil([&] { return !g.pane->activeSelf(); }, 1)) << "Bullet reported the entry";
  double shattered = rt::Time::time();
  EXPECT_TRUE(g.shards->activeSelf());
  EXPECT_EQ(g.course.Cues().back(), 11);
  EXPECT_EQ(g.course.PulseCount(rt::Haptics::Kind::HeavyImpact), 1);
  // Two frames last about 0.033 s, long enough for a 0.02 s physics step to apply the force. A
  // further step would not alter the speed, as the force acts for one step only.
  g.course.world.Frames(2);
  for (rt::RigidBody* piece : g.pieces) {
    // A continuous force of n newtons on 1 kg for one 0.02 s step.
    float n = piece->velocity().z / 0.02f;
    // The force is a whole number: 20 newtons give a speed of 0.4, and 0.4 / 0.02 is 20 again. The
    // accepted range of 15 to 24 matches speeds from 0.30 to 0.48.
    EXPECT_NEAR(n, std::round(n), 1e-2);
    EXPECT_GE(std::round(n), 15);
    EXPECT_LE(std::round(n), 24);
    rt::Vec3 spin = piece->angularVelocity();
    // If the smallest component is not negative, none is. The small margin absorbs rounding.
    EXPECT_GE(std::min({spin.x, spin.y, spin.z}), -1e-4f) << "torques of 0 to 30 about each axis";
    EXPECT_TRUE(g.colliders[0]->isTrigger()) << "still passable";
  }
  // Brackets the switch to solid: still triggers at 0.45 s after the break, no longer so about 0.1
  // s later.
  g.course.RunUntil([&] { return rt::Time::time() - shattered >= 0.45; }, 1);
  for (rt::BoxCollider* c : g.colliders) EXPECT_TRUE(c->isTrigger());
  g.course.RunFor(0.1);
  for (rt::BoxCollider* c : g.colliders) {
    EXPECT_FALSE(c->isTrigger());
    EXPECT_TRUE(c->enabled());
  }
}

TEST(BreakableGlass, MorePiecesThanSlotsAreToldAndTheSlotsStillFill) {
  GlassCourse g;
  // Has to happen before activation, since the slots are filled on creation. The third piece then
  // finds no slot, and index 1 is the last one to check.
  g.glass->boxColliders.resize(2);
  g.course.Activate();
  EXPECT_TRUE(g.course.world.log().Contains("BreakableGlass has 3 pieces but only 2 collider slots"));
  EXPECT_EQ(g.glass->boxColliders[1].get(), g.colliders[1]);
}

struct DestinationCase {
  const char* name;
  bool isAudioEnabled;
};

class DestinationZone : public testing::TestWithParam<DestinationCase> {};

// Both cases expect the same effects on physics, log and camera; the flag changes only whether cue
// 10 is played.
TEST_P(DestinationZone, RestoresPhysicsTellsTheVehicleLogsAndStopsTheCameraAnimation) {
  CourseScene course({.vehiclePosition = {0, 30, 0}, .withSlingshot = false});
  rt::SceneObject* zone =
      course.AddBox({.name = "Finish", .position = {0, 30, 6}, .size = {10, 10, 1}, .trigger = true});
  zone->AddComponent<game::DestinationTrigger>()->isAudioEnabled = GetParam().isAudioEnabled;
  course.Activate();
  // Keeps the vehicle at y 30, inside the zone's span of 25 to 35, and differs from the gravity
  // expected afterwards.
  rt::Physics::SetGravity({0, 0, 0});
  // Slowed down so that the return to 1 proves the zone restored it.
  rt::Time::SetTimeScale(0.75f);
  course.Launch({0, 0, 20});

  ASSERT_TRUE(course.RunUntil([&] { return course.world.log().Contains("Triggered destination trigger"); }, 1));
  EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -9.81f);
  EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.f);
  EXPECT_TRUE(course.world.log().Contains("Bringing vehicle to ground"));
  // The entry is dereferenced without an end check, which relies on the assertion above having
  // seen this message.
  auto entry = std::find_if(course.world.log().entries().begin(), course.world.log().entries().end(),
                            [](const rt::LogEntry& e) { return e.message == "Triggered destination trigger"; });
  // The log context carries the name of the zone's object.
  EXPECT_EQ(entry->context, "Finish");
  EXPECT_FALSE(course.shakeAnimator->enabled());
  EXPECT_EQ(course.CueCount(10), GetParam().isAudioEnabled ? 1 : 0);
}

// The suffixes are built from the flag because test names allow no spaces, which the case names
// may contain.
INSTANTIATE_TEST_SUITE_P(Audio, DestinationZone,
                         testing::Values(DestinationCase{"with the cue", true}, DestinationCase{"silent", false}),
                         [](const auto& info) { return info.param.isAudioEnabled ? "WithCue" : "Silent"; });

TEST(AudioTrigger, PlaysItsCueAndShowsItsTargetAsTheVehiclePasses) {
  CourseScene course({.vehiclePosition = {0, 30, 0}, .withSlingshot = false});
  auto* hits = course.AddBox({.name = "Hits", .position = {0, 30, 4}, .size = {10, 10, 0.5f}, .trigger = true})
                   ->AddComponent<game::AudioTrigger>();
  // This trigger gets its own cue and no target; the one behind it keeps the default cue and gets
  // a target. One pass thus covers both settings.
  hits->audioID = 2;
  auto* cheer = course.AddBox({.name = "Cheer", .position = {0, 30, 8}, .size = {10, 10, 0.5f}, .trigger = true})
                    ->AddComponent<game::AudioTrigger>();
  rt::SceneObject* banner = course.world.Object("Banner");
  banner->SetActive(false);
  cheer->target = banner;
  course.Activate();
  rt::Physics::SetGravity({0, 0, 0});
  course.Launch({0, 0, 20});
  // At 20 units per second this covers 16 units, past both triggers at z 4 and z 8.
  course.RunFor(0.8);

  // Cue 2 is counted by clip name from the hit sound list. The random pick comes from that list
  // too, so one of the two clips is heard twice and the total is 3. Empty slots add 0.
  int hitSounds = 0;
  for (const rt::AudioCall& call : course.launch.sounds.calls())
    for (const auto& clip : course.launch.audio->hitEffectSounds) hitSounds += clip && call.clip == clip->Name();
  EXPECT_EQ(hitSounds, 3) << "cue 2: both hit sounds and one picked at random";
  EXPECT_EQ(course.CueCount(10), 1) << "the default cue";
  EXPECT_TRUE(banner->activeSelf());
}

// Anything but the vehicle passes every course trigger and obstacle without effect.
TEST(CourseTriggers, OnlyTheVehicleSetsThemOff) {
  struct Case {
    const char* name;
    std::function<rt::SceneObject*(CourseScene&)> add;  // at the origin, 1 unit thick
  };
  std::vector<Case> cases{
      {"obstacle", [](CourseScene& c) { auto* o = c.AddBox({.name = "Rock"}); o->AddComponent<game::Obstacle>(); return o; }},
      {"glass", [](CourseScene& c) { auto* o = c.AddBox({.name = "Pane", .trigger = true}); o->AddComponent<game::BreakableGlass>(); return o; }},
      {"destination", [](CourseScene& c) { auto* o = c.AddBox({.name = "Finish", .trigger = true}); o->AddComponent<game::DestinationTrigger>(); return o; }},
      {"audio trigger", [](CourseScene& c) { auto* o = c.AddBox({.name = "Sound", .trigger = true}); o->AddComponent<game::AudioTrigger>(); return o; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so cues, pulses and failures start from nothing.
    CourseScene course;
    course.launch.vehicleObject->SetActive(false);
    rt::SceneObject* thing = c.add(course);
    // Keeps the default tag, which is what sets it apart from the vehicle. Its lower face starts
    // at 1.35 and the object's top is at 0.5, so it falls 0.85 units before they meet.
    course.AddBox({.name = "Bot bone", .position = {0, 1.5f, 0}, .size = {0.3f, 0.3f, 0.3f}, .mass = 1});
    course.Activate();
    // Gravity and time scale both differ from their normal values, so a reset by any of the four
    // would show below.
    rt::Physics::SetGravity({0, -6.54f, 0});
    rt::Time::SetTimeScale(0.75f);
    course.RunFor(6);
    EXPECT_TRUE(course.Cues().empty());
    EXPECT_TRUE(course.Pulses().empty());
    EXPECT_FLOAT_EQ(rt::Physics::gravity().y, -6.54f);
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 0.75f);
    // Matters for the glass, which switches its own object off when it shatters.
    EXPECT_TRUE(thing->activeSelf());
    EXPECT_TRUE(course.outcome->fails.empty());
  }
}

}  // namespace
