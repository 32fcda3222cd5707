// Bots boarding by themselves, their seated animations and the switch to a ragdoll.
#include <gtest/gtest.h>

#include <algorithm>

#include "bots/collision_handler.h"
#include "launch/launch_scene.h"
#include "runtime/core/random.h"
#include "runtime/loop/time.h"

namespace {

using game::Bot;
using testing_support::LaunchScene;
using testing_support::TestBot;
using testing_support::TestWorld;

// Maps a bot's booking back to the seat's place in the scene's list by comparing seat transforms.
// It gives -1 when the booked seat matches none of them, so a wrong booking fails the comparison
// with an index.
int SeatIndex(const LaunchScene& scene, const Bot& bot) {
  for (int i = 0; i < static_cast<int>(scene.seats.size()); ++i)
    if (bot.bookedSeat() == scene.Seat(i)) return i;
  return -1;
}

TEST(Bot, ThreeIdleBotsFillThreeSeatsAndArmTheSlingshotASecondLater) {
  TestWorld world;
  // The seed is set before the scene and bots are made, so random draws repeat from run to run.
  rt::Random::InitState(7);
  LaunchScene scene(world, {.seats = 3});
  std::vector<TestBot> bots;
  // Three bots on the release list, a fourth idle bot beside them.
  for (int i = 0; i < 4; ++i)
    bots.push_back(scene.AddBot("Bot" + std::to_string(i), {4.f + i, 20, 0}, Bot::BotState::idle, i < 3));
  scene.Activate();
  // At half speed, a delay counted in scaled time takes twice as many frames as one counted in
  // real time, so the one-second check below can tell them apart.
  rt::Time::SetTimeScale(0.5f);

  // Watch the order in which seats are booked, and when the third one is.
  std::vector<Bot*> bookingOrder;
  double thirdBooking = -1, armed = -1;
  // The frame limit ends the loop even if the slingshot never arms; `armed` then stays -1 and the
  // assertion below fails instead of the test hanging.
  for (int frame = 0; frame < 60 * 6 && armed < 0; ++frame) {
    world.Frame();
    // Each bot is added once, in the first frame its booking is seen. Two bookings in the same
    // frame would be listed in the order of `bots`.
    for (auto& b : bots)
      if (b.bot->bookedSeat() && std::find(bookingOrder.begin(), bookingOrder.end(), b.bot) == bookingOrder.end())
        bookingOrder.push_back(b.bot);
    // Only the first frame with three filled seats counts; the negative start value marks the time
    // as not yet taken.
    if (thirdBooking < 0 && scene.vehicle->filledSeats == 3) thirdBooking = rt::Time::time();
    if (scene.pull->isPullable) armed = rt::Time::time();
  }
  // Must stop the test on failure, since the lines below index the first three entries.
  ASSERT_EQ(bookingOrder.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SeatIndex(scene, *bookingOrder[static_cast<size_t>(i)]), i);
  // With three seats, the first two bookings get the lightweight ragdoll and the third does not.
  // The flying test below relies on this to obtain a light bot.
  EXPECT_TRUE(bookingOrder[0]->lightweightRagdoll());
  EXPECT_TRUE(bookingOrder[1]->lightweightRagdoll());
  EXPECT_FALSE(bookingOrder[2]->lightweightRagdoll());
  ASSERT_GT(armed, 0);
  EXPECT_NEAR(armed - thirdBooking, 1.0, 1.0 / 60);  // scaled seconds

  world.RunFor(3);
  // The bot left over is found by its missing booking, not by its name, so the test does not fix
  // which one it is.
  auto left = std::find_if(bots.begin(), bots.end(), [](const TestBot& b) { return !b.bot->bookedSeat(); });
  ASSERT_NE(left, bots.end());
  EXPECT_EQ(left->bot->botState, Bot::BotState::idle);
  EXPECT_EQ(left->object()->transform.parent(), nullptr);
  for (Bot* seated : bookingOrder) EXPECT_EQ(seated->botState, Bot::BotState::sittingInVehicle);
}

TEST(Bot, ABoardedBotSitsOnItsSeatFacingTheSeatsWay) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 1});
  TestBot b = scene.AddBot("Bot", {3, 20, 2});
  b.bot->overrideDefaultAnimations = true;
  b.bot->animationID = 4;
  scene.Activate();
  world.RunFor(3.5);
  ASSERT_EQ(b.bot->botState, Bot::BotState::sittingInVehicle);
  EXPECT_EQ(b.object()->transform.parent(), &scene.vehicleObject->transform);
  EXPECT_TRUE(rt::Approximately(b.object()->transform.position(), scene.Seat(0)->position(), 1e-3f));
  // The bot's rotation is relative to the vehicle while the seat's is in world space, so the two
  // agree only while the vehicle itself is not turned.
  EXPECT_TRUE(rt::SameRotation(b.object()->transform.localRotation(), scene.Seat(0)->rotation(), 0.5f));
  EXPECT_EQ(b.animator->currentState(), "Sitting Clapping");
}

// A standing bot starts a turn towards its seat every frame: a seat turned while it turns is where it ends up facing.
TEST(Bot, AStandingBotEndsFacingItsSeatTurnedMidTurn) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 1});
  TestBot b = scene.AddBot("Bot", {3, 20, 2});
  scene.Activate();
  // Stops at the first frame in which the bot stands, so the wait that follows is measured from
  // the start of its turn.
  for (int frame = 0; frame < 60 * 4 && b.bot->botState != Bot::BotState::standing; ++frame) world.Frame();
  ASSERT_EQ(b.bot->botState, Bot::BotState::standing);
  world.RunFor(0.3);
  const rt::Quat before = scene.Seat(0)->rotation();
  scene.Seat(0)->SetLocalRotation(scene.Seat(0)->localRotation() * rt::Euler(0, 90, 0));
  // Guards the test itself: if the seat had hardly turned, the final check would pass even for a
  // bot that kept its first target.
  ASSERT_FALSE(rt::SameRotation(before, scene.Seat(0)->rotation(), 10));
  world.RunFor(3);
  ASSERT_EQ(b.bot->botState, Bot::BotState::sittingInVehicle);
  EXPECT_TRUE(rt::SameRotation(b.object()->transform.localRotation(), scene.Seat(0)->rotation(), 0.5f));
}

struct AnimationCase {
  bool overrideDefault;
  int animationID;
  std::vector<std::string> allowed;  // empty: the animator keeps its state
};

class BotSeatedAnimation : public testing::TestWithParam<AnimationCase> {};

TEST_P(BotSeatedAnimation, PicksFromTheTable) {
  TestWorld world;
  LaunchScene scene(world);
  TestBot b = scene.AddBot("Bot", {3, 20, 2}, Bot::BotState::standing);
  b.bot->overrideDefaultAnimations = GetParam().overrideDefault;
  b.bot->animationID = GetParam().animationID;
  scene.Activate();
  // The pick can be random, so it is repeated. With three allowed states, a stray fourth one
  // picked a quarter of the time would escape all twenty rounds only about 0.3% of the time (0.75
  // to the power 20).
  for (int i = 0; i < 20; ++i) {
    std::string before = b.animator->currentState();
    b.bot->PlayRandomInBoatAnimation();
    // Holds for the rows without an animation too: the bot starts out standing and counts as
    // seated even when its animator is left alone.
    EXPECT_EQ(b.bot->botState, Bot::BotState::sittingInVehicle);
    const auto& allowed = GetParam().allowed;
    if (allowed.empty())
      EXPECT_EQ(b.animator->currentState(), before);
    else
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), b.animator->currentState()), allowed.end())
          << b.animator->currentState();
  }
}

// The first row has the override off, so its id 5 is ignored and one of three defaults plays; with
// the override on, the same id gives only "Cheering". The ids 6 and -1 have no animation and leave
// the state as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, BotSeatedAnimation,
    testing::Values(AnimationCase{false, 5, {"Waving", "Sitting Talking", "Sitting Laughing"}},
                    AnimationCase{true, 0, {"Waving"}}, AnimationCase{true, 3, {"Cheering While Sitting and talking neighbor"}},
                    AnimationCase{true, 5, {"Cheering"}}, AnimationCase{true, 6, {}}, AnimationCase{true, -1, {}}));

TEST(Bot, ABotNotIdleInTheSceneNeverBoards) {
  TestWorld world;
  LaunchScene scene(world);
  TestBot b = scene.AddBot("Bot", {3, 20, 2}, Bot::BotState::wandering);
  scene.Activate();
  world.RunFor(2.5);
  EXPECT_FALSE(b.bot->movementEnabled());
  EXPECT_EQ(scene.vehicle->filledSeats, 0);
  EXPECT_EQ(b.bot->botState, Bot::BotState::wandering);
}

TEST(Bot, TheRagdollStaysOffUntilTheSwitch) {
  TestWorld world;
  LaunchScene scene(world);
  TestBot b = scene.AddBot("Bot", {3, 20, 2}, Bot::BotState::sittingInVehicle);
  scene.Activate();
  // `bones` and `colliders` are walked with one index, so entry j of each is checked in the same
  // pass, before and after the switch.
  for (size_t j = 0; j < b.bones.size(); ++j) {
    EXPECT_TRUE(b.bones[j]->isKinematic());
    EXPECT_FALSE(b.colliders[j]->enabled());
  }
  b.bot->RagdollBot();
  // The switch replaces `botState`, so this flag is what still tells that the bot was seated.
  EXPECT_TRUE(b.bot->wasSittingOnVehicle);
  EXPECT_FALSE(b.animator->enabled());
  EXPECT_EQ(b.bot->botState, Bot::BotState::ragdolling);
  for (size_t j = 0; j < b.bones.size(); ++j) {
    EXPECT_FALSE(b.bones[j]->isKinematic());
    EXPECT_TRUE(b.colliders[j]->enabled());
  }
}

TEST(Bot, ARagdollFliesOnWithTheVehiclesVelocity) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 3});
  TestBot light = scene.AddBot("Light", {3, 20, 2});
  scene.Activate();
  // The bot has to book by itself, because the booking is what makes it light; the bot in the next
  // test starts out seated and stays heavy.
  for (int i = 0; i < 90 && !light.bot->bookedSeat(); ++i) world.Frame();
  ASSERT_EQ(light.bot->bookedSeat(), scene.Seat(0));
  ASSERT_TRUE(light.bot->lightweightRagdoll());

  // Taken before the switch, which changes the masses of a light ragdoll.
  std::vector<float> masses;
  for (auto* bone : light.bones) masses.push_back(bone->mass());
  scene.body->SetKinematic(false);
  scene.body->SetVelocity({0, 2, 10});
  light.bot->RagdollBot();
  for (size_t j = 0; j < light.bones.size(); ++j) {
    // A light ragdoll gets 1.1 times the vehicle's velocity, so (0, 2, 10) becomes (0, 2.2, 11),
    // and each bone's mass grows by half.
    EXPECT_TRUE(rt::Approximately(light.bones[j]->velocity(), rt::Vec3(0, 2.2f, 11)));
    EXPECT_FLOAT_EQ(light.bones[j]->mass(), masses[j] * 1.5f);
  }
}

TEST(Bot, AHeavyRagdollKeepsItsMassAndTheVehiclesVelocity) {
  TestWorld world;
  LaunchScene scene(world);
  TestBot heavy = scene.AddBot("Heavy", {3, 20, 2}, Bot::BotState::sittingInVehicle);
  scene.Activate();
  std::vector<float> masses;
  for (auto* bone : heavy.bones) masses.push_back(bone->mass());
  scene.body->SetKinematic(false);
  scene.body->SetVelocity({0, 2, 10});
  heavy.bot->RagdollBot();
  for (size_t j = 0; j < heavy.bones.size(); ++j) {
    EXPECT_TRUE(rt::Approximately(heavy.bones[j]->velocity(), rt::Vec3(0, 2, 10)));
    EXPECT_FLOAT_EQ(heavy.bones[j]->mass(), masses[j]);
  }
  // From here the physics flies the bones on.
  rt::Vec3 hips = heavy.bones[0]->position();
  world.RunFor(0.5);
  // At 10 units a second, half a second carries the hips about 5 units; asking for 3 leaves room
  // for losses on the way.
  EXPECT_GT(heavy.bones[0]->position().z, hips.z + 3);
  EXPECT_EQ(heavy.bones[0]->object().transform.position(), heavy.bones[0]->position());
}

TEST(Bot, TheLandingHandlerWakesASecondAfterTheSwitch) {
  TestWorld world;
  LaunchScene scene(world);
  TestBot b = scene.AddBot("Bot", {3, 20, 2}, Bot::BotState::sittingInVehicle);
  auto* handler = b.object()->AddComponent<game::CollisionHandler>();
  // Switched off by hand so that only the bot's own delayed call can turn it on.
  handler->SetEnabled(false);
  b.bot->collisionHandler = handler;
  scene.Activate();
  rt::Time::SetTimeScale(0.5f);
  b.bot->RagdollBot();
  world.RunFor(1.9);  // 0.95 s scaled
  EXPECT_FALSE(handler->enabled());
  // Now 2.0 - 2.1 real seconds have passed, at most 1.05 scaled, so the delay of one scaled second
  // is over.
  world.RunFor(0.2);
  EXPECT_TRUE(handler->enabled());
}

}  // namespace
