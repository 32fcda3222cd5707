#include "runtime/animation/tween.h"

#include <gtest/gtest.h>

#include "runtime/scene/scene_object.h"
#include "support/test_world.h"

using namespace rt;

TEST(Tween, JumpEndsAtTheTargetAndPeaksJumpPowerAboveTheStraightPath) {
  testing_support::TestWorld world;
  SceneObject* bot = world.Object("bot");
  bot->transform.SetPosition({0, 0, 0});
  const Vec3 target{4, 2, 6};
  int completions = 0;
  Tween::DoJump(bot->transform, target, 1.5f, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

  float highest = -1;
  // Stops one frame before the end, so the completion must not have run yet.
  for (int frame = 0; frame < 29; ++frame) {
    world.Frame();
    Vec3 p = bot->transform.position();
    // Subtracting the straight path leaves only the jump. Halfway, the path is at height 1 and the
    // object at 2.5, which gives the full 1.5.
    float along = p.x / target.x;  // share of the way covered
    highest = std::max(highest, p.y - target.y * along);
  }
  EXPECT_NEAR(highest, 1.5f, 0.02f);
  EXPECT_EQ(completions, 0) << "0.5 s take 30 frames";
  world.Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(bot->transform.position(), target);
  world.Frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::LiveCount(), 0);
}

TEST(Tween, JumpUnderAParentLandsOnTheWorldTargetAndSnaps) {
  testing_support::TestWorld world;
  SceneObject* vehicle = world.Object("vehicle");
  vehicle->transform.SetPosition({10, 0, 0});
  vehicle->transform.SetRotation(Euler(0, 90, 0));
  SceneObject* bot = world.Object("bot", vehicle);
  // The target is in world space although the object hangs under a moved and turned parent.
  // Snapping rounds (12.4, 1.6, -3.2) to (12, 2, -3). The 0.25 s take 15 frames, so the first look
  // comes during the jump and the second after it.
  Tween::DoJump(bot->transform, {12.4f, 1.6f, -3.2f}, 1, 2, 0.25f, /*snapping=*/true).SetEase(Ease::InFlash);
  world.Frames(2);
  Vec3 mid = bot->transform.position();
  EXPECT_EQ(mid, glm::round(mid)) << "snapped to whole units on the way";
  world.Frames(20);
  EXPECT_TRUE(Approximately(bot->transform.position(), Vec3(12, 2, -3)));
}

TEST(Tween, TwoRotationsOnOneTransformBothComplete) {
  testing_support::TestWorld world;
  SceneObject* bot = world.Object("bot");
  bot->transform.SetLocalRotation(Euler(0, 350, 0));
  std::vector<std::string> done;
  Tween::DoLocalRotate(bot->transform, {0, 10, 0}, 1.0f).OnComplete([&] { done.push_back("first"); });
  world.Frame();
  // The short way from 350 to 10 degrees passes 0, never 180.
  float yaw = EulerAngles(bot->transform.localRotation()).y;
  EXPECT_TRUE(yaw > 349 || yaw < 11) << yaw;
  // Starts one frame after the first and does not replace it. The first has then run 1 of its 60
  // frames, so it ends after 59 more and the second one frame later.
  Tween::DoLocalRotate(bot->transform, {0, 10, 0}, 1.0f).OnComplete([&] { done.push_back("second"); });
  EXPECT_EQ(Tween::LiveCount(), 2);
  world.Frames(59);
  EXPECT_EQ(done, std::vector<std::string>{"first"});
  world.Frame();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(SameRotation(bot->transform.localRotation(), Euler(0, 10, 0)));
  EXPECT_EQ(Tween::LiveCount(), 0);
}

TEST(Tween, ATweenOnADestroyedObjectEndsSilently) {
  testing_support::TestWorld world;
  SceneObject* bot = world.Object("bot");
  SceneObject* keeper = world.Object("keeper");
  auto* owner = keeper->AddComponent<Component>();
  int calls = 0;
  Tween::DoJump(bot->transform, {0, 0, 5}, 1, 1, 0.5f).OnComplete([&] { ++calls; });
  // The owner passed here guards only the callback. The tween itself belongs to keeper's
  // transform, which survives, so the rotation still reaches its end.
  Tween kept = Tween::DoLocalRotate(keeper->transform, {0, 90, 0}, 0.2f).OnComplete(owner, [&] { ++calls; });
  world.Frame();
  Destroy(bot);
  Destroy(owner);
  // One second outlasts both tweens, so a callback that was merely late would be counted.
  world.RunFor(1.0);
  EXPECT_EQ(calls, 0) << "neither the destroyed object's tween nor the destroyed owner's completion runs";
  EXPECT_FALSE(kept.IsActive());
  EXPECT_TRUE(SameRotation(keeper->transform.localRotation(), Euler(0, 90, 0))) << "the owner-less tween still ends";
  EXPECT_EQ(Tween::LiveCount(), 0);
}

namespace {
struct Landings : Component {
  int* landed = nullptr;
  void Land() { ++*landed; }
};
}  // namespace

TEST(Tween, AnOwnersOperationRunsOnceAtTheEndAndNotAfterTheOwnerGoes) {
  testing_support::TestWorld world;
  SceneObject* bot = world.Object("bot");
  auto* kept = world.Object("kept")->AddComponent<Landings>();
  auto* gone = world.Object("gone")->AddComponent<Landings>();
  int keptLandings = 0, goneLandings = 0, replaced = 0;
  kept->landed = &keptLandings;
  gone->landed = &goneLandings;
  Tween::DoLocalRotate(bot->transform, {0, 90, 0}, 0.2f).OnComplete(kept, &Landings::Land);
  Tween::DoJump(bot->transform, {0, 0, 2}, 1, 1, 0.2f).OnComplete(gone, &Landings::Land);
  // A later completion takes the operation's place.
  Tween::DoJump(bot->transform, {0, 0, 2}, 1, 1, 0.2f).OnComplete(kept, &Landings::Land).OnComplete([&] {
    ++replaced;
  });
  world.Frame();
  Destroy(gone);
  world.RunFor(1.0);
  EXPECT_EQ(keptLandings, 1);
  EXPECT_EQ(goneLandings, 0);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(Tween::LiveCount(), 0);
}

// Completions that read no pose may run after the writes behind them: what every completion sees and the order
// they run in stay those of the tweens' start.
TEST(Tween, CompletionsThatReadNoPosesRunInOrderAndLeaveTheEndPose) {
  testing_support::TestWorld world;
  SceneObject* a = world.Object("a");
  SceneObject* b = world.Object("b");
  std::vector<std::string> done;
  Vec3 seen{-1, -1, -1};
  const Vec3 first{2, 0, 0}, second{0, 0, 3};
  Tween::DoJump(a->transform, first, 1, 1, 0.2f).OnComplete([&] { done.push_back("first"); }).ReadsNoPoses();
  Tween::DoLocalRotate(b->transform, {0, 90, 0}, 0.2f).OnComplete([&] {
    done.push_back("reader");
    seen = a->transform.position();
  });
  world.Frame();
  Tween::DoJump(a->transform, second, 1, 1, 0.2f).OnComplete([&] { done.push_back("second"); }).ReadsNoPoses();
  world.Frames(10);
  EXPECT_TRUE(done.empty()) << "0.2 s take 12 frames";
  world.Frame();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "reader"}));
  EXPECT_EQ(seen, first) << "the reader sees the first hop's end pose, written before it";
  EXPECT_NE(a->transform.position(), first) << "the second hop writes over it";
  world.Frame();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "reader", "second"}));
  EXPECT_EQ(a->transform.position(), second) << "the last hop's end pose stays";
  EXPECT_EQ(Tween::LiveCount(), 0);
}

TEST(Tween, KillStopsWhereItIsOrFinishes) {
  testing_support::TestWorld world;
  SceneObject* a = world.Object("a");
  SceneObject* b = world.Object("b");
  int calls = 0;
  Tween ta = Tween::DoJump(a->transform, {0, 0, 10}, 0, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  Tween tb = Tween::DoJump(b->transform, {0, 0, 10}, 0, 1, 1).OnComplete([&] { ++calls; });
  // After 30 of 60 frames a linear tween is halfway, at z = 5. A plain Kill leaves it there
  // without a completion; Kill with true puts the object at its target and runs the callback,
  // hence one call in all.
  world.Frames(30);
  ta.Kill();
  tb.Kill(/*complete=*/true);
  world.Frames(60);
  EXPECT_NEAR(a->transform.position().z, 5, 0.01f);
  EXPECT_EQ(b->transform.position().z, 10);
  EXPECT_EQ(calls, 1);
}

TEST(Tween, CompletionMayStartTheNextTween) {
  testing_support::TestWorld world;
  SceneObject* bot = world.Object("bot");
  bool turned = false;
  // The second tween is added from inside the first one's completion, so the tweens' storage has
  // to accept a new one at that moment. Each takes 6 frames, well within the 20.
  Tween::DoJump(bot->transform, {0, 0, 2}, 1, 1, 0.1f).OnComplete([&] {
    Tween::DoLocalRotate(bot->transform, {0, 180, 0}, 0.1f).OnComplete([&] { turned = true; });
  });
  world.Frames(20);
  EXPECT_TRUE(turned);
  EXPECT_TRUE(SameRotation(bot->transform.localRotation(), Euler(0, 180, 0)));
}

TEST(Tween, TweensEndWithTheirEngine) {
  {
    // The inner world ends while its 5 s tween is still running. The count must be zero before the
    // next world starts anything.
    testing_support::TestWorld world;
    Tween::DoJump(world.Object("bot")->transform, {0, 0, 2}, 1, 1, 5);
    EXPECT_EQ(Tween::LiveCount(), 1);
  }
  testing_support::TestWorld world;
  EXPECT_EQ(Tween::LiveCount(), 0);
  SceneObject* bot = world.Object("bot");
  Tween::DoJump(bot->transform, {0, 0, 2}, 1, 1, 0.1f);
  world.Frames(10);
  EXPECT_EQ(bot->transform.position(), Vec3(0, 0, 2)) << "a new engine advances tweens again";
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (size_t i = 0; i < EnumNames<Ease>::names.size(); ++i) {
    // The names are indexed by the enum's value, so they must stand in the order of its
    // enumerators, starting at zero.
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6f) << EnumNames<Ease>::names[i];
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5f) << EnumNames<Ease>::names[i];
    EXPECT_NEAR(EaseValue(e, 1.5f), 1, 1e-5f) << "clamped: " << EnumNames<Ease>::names[i];
  }
  // Values worked out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutCubic at 0.25 is 4
  // * 0.25^3 = 0.0625.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {{Ease::Linear, 0.3f, 0.3f},   {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
               {Ease::InCubic, 0.5f, 0.125f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InOutCubic, 0.25f, 0.0625f}};
  for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
}

// EaseValue takes the number of blinks and the period after the time. With three blinks, 1/12 is
// the quarter point of the first third, matching 0.25 for a single blink. The plain OutQuad value
// at 0.75 is 1 - 0.25^2 = 0.9375, from which the fading is measured.
TEST(Ease, FlashBlinksAheadAndBackTheDefaultOnce) {
  // One blink: ahead of the plain quadratic in the first half, behind it in the second.
  EXPECT_NEAR(EaseValue(Ease::InFlash, 0.25f), 0.0625f + 0.25f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::InFlash, 0.75f), 0.5625f - 0.25f, 1e-5f);
  // Three blinks, each a third the size.
  EXPECT_NEAR(EaseValue(Ease::InFlash, 1.f / 12, 3), 1.f / 144 + 0.25f / 3, 1e-5f);
  // A period fades the blinks toward the end.
  EXPECT_LT(std::fabs(EaseValue(Ease::OutFlash, 0.75f, 1, 2) - 0.9375f), std::fabs(EaseValue(Ease::OutFlash, 0.75f) - 0.9375f));
}

// Tweens on one transform write in turn, and only the last write of a frame can be seen; whatever does look
// in between, a completion's callback or a hop worked out against its parent, sees every write made before it.
TEST(Tween, WhatLooksBetweenTwoWritesSeesTheFirst) {
  testing_support::TestWorld world;
  SceneObject* q = world.Object("q");
  SceneObject* a = world.Object("a");
  Vec3 seen{-1};
  Tween::DoJump(q->transform, {0, 0, 8}, 0, 1, 1).SetEase(Ease::Linear);
  // Lasts 0.01 s, less than one frame, so it completes in the first frame. It was started between
  // the two hops of q, so its callback runs after the first has written z = 8/60 and before the
  // second writes -8/60.
  Tween::DoJump(a->transform, {0, 0, 1}, 0, 1, 0.01f).OnComplete([&] { seen = q->transform.position(); });
  Tween::DoJump(q->transform, {0, 0, -8}, 0, 1, 1).SetEase(Ease::Linear);

  SceneObject* vehicle = world.Object("vehicle");
  SceneObject* rider = world.Object("rider", vehicle);
  rider->transform.SetLocalPosition({0, 0, 5});
  Tween::DoLocalRotate(vehicle->transform, {0, 90, 0}, 1).SetEase(Ease::Linear);
  Tween::DoJump(rider->transform, {10, 0, 5}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoLocalRotate(vehicle->transform, {0, -90, 0}, 1).SetEase(Ease::Linear);

  world.Frame();
  const float step = 1.f / 60;
  EXPECT_NEAR(seen.z, 8 * step, 1e-4f) << "the completion saw the first hop's write, not the start nor the second";
  EXPECT_NEAR(q->transform.position().z, -8 * step, 1e-4f) << "the frame ends on the last write";
  // The hop was placed under the vehicle as the first turn left it, and the second turn carried it on.
  const Vec3 hop{10 * step, 0, 5};
  // In one frame the vehicle turns to 1.5 degrees, the rider is put at the world point hop, and
  // the vehicle turns to -1.5 degrees. The inverse of the first turn gives the rider's local
  // position, and the second turn carries that back to the world. The vehicle stands at the
  // origin, so rotations are enough.
  const Vec3 expected = Euler(0, -90 * step, 0) * (glm::inverse(Euler(0, 90 * step, 0)) * hop);
  EXPECT_TRUE(Approximately(rider->transform.position(), expected, 1e-4f)) << rider->transform.position().x;
}

// Two hops of one rider with turns of its vehicle before, between and after them: the second hop is placed under
// the vehicle as the middle turn left it, the first is overwritten unseen, and the last turn carries the rider on.
TEST(Tween, AHopSeesTheTurnOfItsVehicleJustBeforeIt) {
  testing_support::TestWorld world;
  SceneObject* vehicle = world.Object("vehicle");
  SceneObject* rider = world.Object("rider", vehicle);
  rider->transform.SetLocalPosition({0, 0, 5});
  Tween::DoLocalRotate(vehicle->transform, {0, 90, 0}, 1).SetEase(Ease::Linear);
  Tween::DoJump(rider->transform, {10, 0, 5}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoJump(rider->transform, {0, 0, 15}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoLocalRotate(vehicle->transform, {0, 45, 0}, 1).SetEase(Ease::Linear);
  Tween::DoJump(rider->transform, {-10, 0, 5}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoLocalRotate(vehicle->transform, {0, -90, 0}, 1).SetEase(Ease::Linear);

  world.Frame();
  const float step = 1.f / 60;
  const Vec3 hop{-10 * step, 0, 5};
  const Vec3 expected = Euler(0, -90 * step, 0) * (glm::inverse(Euler(0, 45 * step, 0)) * hop);
  EXPECT_TRUE(Approximately(rider->transform.position(), expected, 1e-4f)) << rider->transform.position().x;
  EXPECT_TRUE(Approximately(vehicle->transform.forward(), Euler(0, -90 * step, 0) * Vec3(0, 0, 1), 1e-5f))
      << "the frame ends on the last turn";
}

// Two riders of one vehicle hop in turn, as bots boarding do, with turns of the vehicle between their first and
// second hops and after them: both second hops are placed under the vehicle as the middle turn left it, and the
// last turn carries both on.
TEST(Tween, RidersHoppingInTurnBothSeeTheTurnOfTheirVehicleBeforeThem) {
  testing_support::TestWorld world;
  SceneObject* vehicle = world.Object("vehicle");
  SceneObject* front = world.Object("front", vehicle);
  SceneObject* back = world.Object("back", vehicle);
  front->transform.SetLocalPosition({0, 0, 5});
  back->transform.SetLocalPosition({0, 0, -5});
  Tween::DoJump(front->transform, {50, 0, 5}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoJump(back->transform, {50, 0, -5}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoLocalRotate(vehicle->transform, {0, 90, 0}, 1).SetEase(Ease::Linear);
  Tween::DoJump(front->transform, {10, 0, 5}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoJump(back->transform, {0, 0, -15}, 0, 1, 1).SetEase(Ease::Linear);
  Tween::DoLocalRotate(vehicle->transform, {0, -90, 0}, 1).SetEase(Ease::Linear);

  world.Frame();
  const float step = 1.f / 60;
  const Quat carried = Euler(0, -90 * step, 0) * glm::inverse(Euler(0, 90 * step, 0));
  const Vec3 frontAt = carried * Vec3(10 * step, 0, 5);
  const Vec3 backAt = carried * Vec3(0, 0, -5 - 10 * step);
  EXPECT_TRUE(Approximately(front->transform.position(), frontAt, 1e-4f)) << front->transform.position().x;
  EXPECT_TRUE(Approximately(back->transform.position(), backAt, 1e-4f)) << back->transform.position().x;
  EXPECT_TRUE(Approximately(vehicle->transform.forward(), Euler(0, -90 * step, 0) * Vec3(0, 0, 1), 1e-5f));
}

// Bots start a hop a frame, so the list is long and the oldest end first: one hop killed in the middle of it, one
// killed by a completion before it and one whose object goes, while the list's front is let go and given back.
TEST(Tween, ALongQueueOfHopsEndsInStartOrderWithTheKilledOnesLeftOut) {
  testing_support::TestWorld world;
  constexpr int kHops = 90;
  constexpr int kFrames = 29;  // 0.5 s at 60 frames a second: a hop started before frame j completes in frame j + 29
  std::vector<SceneObject*> bots;
  std::vector<Tween> hops;
  std::vector<int> ends;  // the frame after which each hop is no longer live
  std::vector<int> done;
  for (int i = 0; i < kHops; ++i) {
    bots.push_back(world.Object("bot" + std::to_string(i)));
    hops.push_back(Tween::DoJump(bots[i]->transform, {0, 0, static_cast<float>(i)}, 1, 1, 0.5f).OnComplete([&, i] {
      done.push_back(i);
      if (i == 10) hops[30].Kill();  // behind the completing hop in the list
    }));
    ends.push_back(i + kFrames);
    if (i == 20) hops[15].Kill(), ends[15] = i;
    if (i == 25) Destroy(bots[18]), ends[18] = i;
    if (i == 10 + kFrames) ends[30] = i;
    world.Frame();
    int live = 0;
    for (int j = 0; j <= i; ++j) live += i < ends[j];
    ASSERT_EQ(Tween::LiveCount(), live) << "after frame " << i;
  }
  world.RunFor(1.0);
  std::vector<int> expected;
  for (int i = 0; i < kHops; ++i)
    if (i != 15 && i != 18 && i != 30) expected.push_back(i);
  EXPECT_EQ(done, expected);
  EXPECT_EQ(Tween::LiveCount(), 0);
  for (int i : expected) EXPECT_EQ(bots[i]->transform.position(), Vec3(0, 0, i)) << "hop " << i;
  EXPECT_LT(bots[15]->transform.position().z, 15.f) << "the hop killed on its way stays where it was";
  EXPECT_LT(bots[30]->transform.position().z, 30.f);
}
