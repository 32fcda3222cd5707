// The office finale as a player sees it: the workers' surprise, the bots gathered from their ragdolls, the run
// to the chairs, the seating and the settling hop.
#include <gtest/gtest.h>

#include "bots/bots_manager.h"
#include "office/office_world.h"

namespace game {
namespace {

using testing_support::OfficeBot;
using testing_support::OfficeWorld;

constexpr float kTolerance = 1e-3f;

void ExpectNear(rt::Vec3 actual, rt::Vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool Seated(const OfficeBot& b) {
  const std::string& s = b.animator->currentState();
  return s == "Sitting" || s == "SittingTalking";
}

class OfficeFinale : public ::testing::Test {
 protected:
  OfficeWorld w;
  // The office opens, its first frame runs, and the gathering 3 s later has just happened.
  void OpenAndGather() {
    w.OpenOffice();
    w.RunFor(3.05);
  }
};

TEST_F(OfficeFinale, WorkersAreSurprisedAndTheCuePlaysOneSecondIn) {
  rt::Animator* a = w.AddWorker();
  rt::Animator* b = w.AddWorker();
  w.OpenOffice();
  w.RunFor(0.95);
  EXPECT_NE(a->currentState(), "Surprise");
  EXPECT_EQ(w.course.CueCount(12), 0);
  w.RunFor(0.1);
  for (rt::Animator* worker : {a, b}) {
    EXPECT_EQ(worker->currentState(), "Surprise");
    EXPECT_GE(worker->GetFloat("offset"), 0.f);
    EXPECT_LE(worker->GetFloat("offset"), 1.f);
  }
  EXPECT_EQ(w.course.CueCount(12), 1);
  w.RunFor(5);
  EXPECT_EQ(w.course.CueCount(12), 1);
}

TEST_F(OfficeFinale, FlaggedBotsTakeTheChairsInTurnAndTheOthersAreLeftAlone) {
  std::vector<OfficeBot> bots;
  for (int i = 0; i < 5; ++i) bots.push_back(w.AddBot({2.f * i, 8.8f, 10}, /*rodeVehicle=*/i % 2 == 0));
  for (int i = 0; i < 3; ++i) w.AddChair({2.f * i, 8.6f, 20});
  w.OpenOffice();
  w.RunFor(2.9);
  EXPECT_FALSE(bots[0].handler->seat);
  w.RunFor(0.15);

  EXPECT_EQ(bots[0].handler->seat.get(), w.chairs[0]);
  EXPECT_EQ(bots[2].handler->seat.get(), w.chairs[1]);
  EXPECT_EQ(bots[4].handler->seat.get(), w.chairs[2]);
  for (int i : {1, 3}) {
    EXPECT_FALSE(bots[i].handler->seat) << "bot " << i;
    EXPECT_TRUE(bots[i].bot->enabled()) << "bot " << i;
    EXPECT_FALSE(bots[i].handler->enabled()) << "bot " << i;
  }
  EXPECT_EQ(w.office->chairsHandedOut(), 3);
  EXPECT_FALSE(BotsManager::instance->enabled());
}

TEST_F(OfficeFinale, GatheringBringsTheRootToTheHipsWithoutMovingTheRagdoll) {
  OfficeBot b = w.AddBot({3, 8.8f, 5});
  w.AddChair({3, 8.6f, 15});
  const rt::Vec3 hipsAt = b.hips->transform.position();
  OpenAndGather();

  // The same hierarchy, the root now standing over the hips, turned toward the chair (straight along +z).
  EXPECT_EQ(b.root->parent(), nullptr);
  EXPECT_EQ(b.model->parent(), b.root);
  EXPECT_EQ(b.hips->parent(), b.model);
  ExpectNear(b.root->transform.position(), {hipsAt.x, 9, hipsAt.z});
  ExpectNear(b.root->transform.forward(), {0, 0, 1});
  EXPECT_TRUE(b.hipBody->isKinematic());
  EXPECT_TRUE(b.rootBody->isKinematic());
  EXPECT_FALSE(b.bot->enabled());
  EXPECT_TRUE(b.handler->enabled());
  // Up it gets, in one of the four variants of the slow get-up.
  EXPECT_TRUE(b.animator->enabled());
  EXPECT_EQ(b.animator->currentState(), "Getting Up Slowly");
  EXPECT_GE(b.animator->GetInteger("randomAnimationID"), 0);
  EXPECT_LE(b.animator->GetInteger("randomAnimationID"), 3);
}

TEST_F(OfficeFinale, ABotAboveTheFloorStaysFrozenButStillUsesAChair) {
  OfficeBot high = w.AddBot({0, 9.5f, 5});
  OfficeBot low = w.AddBot({4, 8.8f, 5});
  w.AddChair({0, 8.6f, 15});
  w.AddChair({4, 8.6f, 15});
  const rt::Quat lying = high.hips->transform.rotation();
  OpenAndGather();
  w.RunFor(20);

  // The root came to the hips; the ragdoll itself has not moved.
  ExpectNear(high.root->transform.position(), {0, 9.5f, 5});
  EXPECT_GT(std::abs(glm::dot(high.hips->transform.rotation(), lying)), 0.9999f);

  EXPECT_EQ(high.handler->seat.get(), w.chairs[0]);
  EXPECT_EQ(low.handler->seat.get(), w.chairs[1]);
  ExpectNear(high.hips->transform.position(), {0, 9.5f, 5});
  EXPECT_TRUE(high.hipBody->isKinematic());
  EXPECT_FALSE(high.animator->enabled());
  EXPECT_FALSE(high.handler->enabled());
  EXPECT_EQ(high.root->parent(), nullptr);
  EXPECT_EQ(low.root->parent(), w.chairs[1]);
}

TEST_F(OfficeFinale, AGatheredBotRunsToItsChairSitsAndSettles) {
  OfficeBot b = w.AddBot({0, 8.8f, 0});
  rt::SceneObject* chair = w.AddChair({6, 8.6f, 8}, 90);
  OpenAndGather();
  const rt::Vec3 stoodAt = b.root->transform.position();

  // Up for the length of the get-up pose, then 2.5 s more before it runs.
  w.RunFor(5.4);
  EXPECT_EQ(b.animator->currentState(), "Getting Up Slowly");
  ExpectNear(b.root->transform.position(), stoodAt);
  w.RunFor(0.2);
  EXPECT_EQ(b.animator->currentState(), "Running");
  EXPECT_EQ(b.handler->target.get(), chair);
  w.RunFor(0.4);
  const rt::Vec3 running = b.root->transform.position();
  EXPECT_GT(running.x, stoodAt.x + 1);
  EXPECT_GT(running.z, stoodAt.z + 1);
  EXPECT_LT(running.y, 9.f);
  EXPECT_GT(running.y, 8.7f);

  // 0.8 s after the run began it sits on the chair's origin, facing the chair's way.
  w.RunFor(0.45);
  EXPECT_FALSE(b.handler->target);
  EXPECT_EQ(b.root->parent(), chair);
  ExpectNear(b.root->transform.localPosition(), {0, 0, 0});
  ExpectNear(b.root->transform.forward(), chair->transform.forward());
  EXPECT_TRUE(Seated(b));

  // Five seconds later a one-second hop settles it a little above the seat, then its seated pose plays.
  w.RunFor(4.8);
  ExpectNear(b.root->transform.localPosition(), {0, 0, 0});
  w.RunFor(0.6);
  const rt::Vec3 midHop = b.root->transform.localPosition();
  EXPECT_GT(midHop.y, 0.02f);
  EXPECT_LT(midHop.y, 0.12f);
  EXPECT_NEAR(midHop.x, 0, kTolerance);  // the empty curve adds no height: a straight glide
  w.RunFor(0.6);
  ExpectNear(b.root->transform.localPosition(), {0, 0.13f, 0});
  EXPECT_TRUE(b.seated->enabled());
  w.RunFor(0.1);
  EXPECT_EQ(b.animator->currentState(), AnimationActivator::StateName(OfficeWorld::kSeatedState));
}

TEST_F(OfficeFinale, TheSeatHopFollowsTheHeightCurve) {
  OfficeBot b = w.AddBot({0, 8.8f, 0});
  b.handler->curve = rt::AnimationCurve::Constant(0, 1, 1);
  w.AddChair({0, 8.6f, 4});
  OpenAndGather();
  w.RunFor(3 + 2.5 + 0.8 + 5 + 0.5);
  EXPECT_GT(b.root->transform.localPosition().y, 1.f);
  w.RunFor(1);
  ExpectNear(b.root->transform.localPosition(), {0, 0.13f, 0});
}

TEST_F(OfficeFinale, TheRunIsMeasuredOnXAndY) {
  // Level with the standing bot and straight ahead of it along z: reached already, so the bot never runs.
  OfficeBot b = w.AddBot({2, 8.8f, 0});
  rt::SceneObject* chair = w.AddChair({2, 9.02f, 10});
  OpenAndGather();
  const rt::Vec3 stoodAt = b.root->transform.position();
  w.RunFor(3 + 2.5 + 0.4);
  EXPECT_EQ(b.handler->target.get(), chair);
  ExpectNear(b.root->transform.position(), stoodAt);
  w.RunFor(0.5);
  EXPECT_EQ(b.root->parent(), chair);
  ExpectNear(b.root->transform.position(), chair->transform.position());
}

TEST_F(OfficeFinale, BotsBeyondTheLastChairStayFrozenWithOneWarning) {
  OfficeBot first = w.AddBot({0, 8.8f, 0});
  OfficeBot second = w.AddBot({3, 8.8f, 0});
  OfficeBot third = w.AddBot({6, 8.8f, 0});
  OfficeBot fourth = w.AddBot({9, 8.8f, 0});
  w.AddChair({0, 8.6f, 5});
  w.AddChair({3, 8.6f, 5});
  OpenAndGather();

  EXPECT_EQ(w.world.log().Count("more bots came off the vehicle"), 1);
  for (const OfficeBot* b : {&third, &fourth}) {
    EXPECT_FALSE(b->handler->seat);
    EXPECT_TRUE(b->hipBody->isKinematic());
    EXPECT_FALSE(b->animator->enabled());
    EXPECT_FALSE(b->handler->enabled());
  }
  const rt::Vec3 thirdHips = third.hips->transform.position();
  w.RunFor(20);
  EXPECT_EQ(first.root->parent(), w.chairs[0]);
  EXPECT_EQ(second.root->parent(), w.chairs[1]);
  EXPECT_EQ(third.root->parent(), nullptr);
  ExpectNear(third.hips->transform.position(), thirdHips);
}

TEST_F(OfficeFinale, SittingTwiceMovesTheBotToTheLastChairGiven) {
  OfficeBot b = w.AddBot({0, 8.8f, 0});
  rt::SceneObject* a = w.AddChair({0, 8.6f, 5});
  rt::SceneObject* c = w.AddChair({5, 8.6f, 5}, 180);
  w.Ready();
  w.world.Frame();
  b.handler->MakeBotSitOnSeat(a);
  b.handler->MakeBotSitOnSeat(c);
  EXPECT_EQ(b.root->parent(), c);
  EXPECT_EQ(b.handler->seat.get(), c);
  ExpectNear(b.root->transform.position(), c->transform.position());
  ExpectNear(b.root->transform.forward(), c->transform.forward());
  EXPECT_TRUE(Seated(b));
}

TEST_F(OfficeFinale, EveryBotThatRodeTheVehicleEndsSeatedOnItsChair) {
  std::vector<OfficeBot> riders;
  for (int i = 0; i < 3; ++i) riders.push_back(w.AddRider(w.course.launch.seats[i]->transform.position()));
  OfficeBot stayedBehind = w.AddBot({-6, 8.8f, 0}, /*rodeVehicle=*/false);
  w.course.AddBox({.name = "Floor", .position = {0, 8, 0}, .size = {60, 1, 60}, .tag = "Ground"});
  for (int i = 0; i < 3; ++i) w.AddChair({-3.f + 3 * i, 8.6f, 12}, 180);
  w.Ready();
  w.world.Frame();
  w.course.launch.botsManager->ReleaseBots();
  w.course.launch.vehicleObject->SetActive(false);  // it flies on, out of the ragdolls' way
  w.RunFor(4);  // the ragdolls fall onto the office floor and come to rest
  for (const OfficeBot& b : riders) ASSERT_LT(b.hips->transform.position().y, 9.4f) << b.root->name;

  w.OpenOffice();
  w.RunFor(3.1 + 3 + 2.5 + 0.8 + 5 + 1.2);
  for (int i = 0; i < 3; ++i) {
    const OfficeBot& b = riders[i];
    EXPECT_EQ(b.root->parent(), w.chairs[i]) << b.root->name;
    ExpectNear(b.root->transform.localPosition(), {0, 0.13f, 0});
    EXPECT_EQ(b.animator->currentState(), AnimationActivator::StateName(OfficeWorld::kSeatedState)) << b.root->name;
  }
  EXPECT_EQ(stayedBehind.root->parent(), nullptr);
  EXPECT_FALSE(stayedBehind.handler->seat);
}

}  // namespace
}  // namespace game
