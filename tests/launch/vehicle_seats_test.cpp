// Seat booking and the arming of the slingshot.
#include <gtest/gtest.h>

#include "launch/launch_scene.h"

namespace {

using testing_support::LaunchScene;
using testing_support::TestWorld;

// One row of the table below: dead bots put on the release list, bookings made after activation,
// and whether the slingshot ends up pullable. {3, 4, true} shows that a booking past the match
// does not undo it, and {0, 1, false} that one booking against an empty list is no match, although
// 1 is more than 0.
struct ArmingCase {
  int releaseList;
  int bookings;
  bool armed;
};

class VehicleArming : public testing::TestWithParam<ArmingCase> {};

TEST_P(VehicleArming, ArmsOnlyWhenABookingMatchesTheReleaseList) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 4});
  for (int i = 0; i < GetParam().releaseList; ++i) scene.AddBot("Bot" + std::to_string(i), {5.f + i, 0, 0}, game::Bot::BotState::dead);
  scene.Activate();
  for (int i = 0; i < GetParam().bookings; ++i) scene.vehicle->BookSeatForBot();
  // The two runs bracket a one-second delay: at 0.95 s nothing may be pullable yet, even in a
  // matching case, and at 1.05 s the outcome is settled.
  world.RunFor(0.95);
  EXPECT_FALSE(scene.pull->isPullable);
  world.RunFor(0.1);
  EXPECT_EQ(scene.pull->isPullable, GetParam().armed);
}

INSTANTIATE_TEST_SUITE_P(Bookings, VehicleArming,
                         testing::Values(ArmingCase{3, 2, false}, ArmingCase{3, 3, true}, ArmingCase{3, 4, true},
                                         ArmingCase{1, 1, true}, ArmingCase{0, 1, false}, ArmingCase{0, 0, false}));

TEST(Vehicle, HandsOutSeatsInOrderFromThePresetCount) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 4});
  // Preset before activation: with 2 of 4 seats already taken, the first booking gets index 2 and
  // the second fills the vehicle.
  scene.vehicle->filledSeats = 2;
  scene.Activate();
  EXPECT_EQ(scene.vehicle->BookSeatForBot(), scene.Seat(2));
  EXPECT_EQ(scene.vehicle->BookSeatForBot(), scene.Seat(3));
  EXPECT_EQ(scene.vehicle->filledSeats, 4);
}

TEST(Vehicle, ABookingPastTheLastSeatBooksNothing) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 2});
  scene.Activate();
  scene.vehicle->BookSeatForBot();
  scene.vehicle->BookSeatForBot();
  EXPECT_EQ(scene.vehicle->BookSeatForBot(), nullptr);
  EXPECT_EQ(scene.vehicle->filledSeats, 2);
  EXPECT_TRUE(world.log().Contains("no free seat"));
}

TEST(Vehicle, AFourthBookingDoesNotArmAgain) {
  TestWorld world;
  LaunchScene scene(world, {.seats = 4});
  for (int i = 0; i < 3; ++i) scene.AddBot("Bot" + std::to_string(i), {5.f + i, 0, 0}, game::Bot::BotState::dead);
  scene.Activate();
  for (int i = 0; i < 3; ++i) scene.vehicle->BookSeatForBot();
  world.RunFor(1.1);
  ASSERT_TRUE(scene.pull->isPullable);
  // Cleared by hand so that a second arming would show; 1.5 s is longer than the delay before the
  // first one.
  scene.pull->isPullable = false;
  scene.vehicle->BookSeatForBot();
  world.RunFor(1.5);
  EXPECT_FALSE(scene.pull->isPullable);
}

TEST(Vehicle, TheLaunchMarkShowsTheBoostButton) {
  TestWorld world;
  LaunchScene scene(world);
  scene.Activate();
  ASSERT_FALSE(scene.vehicle->boostButton->activeSelf());
  scene.vehicle->EnableBoostButton();
  EXPECT_EQ(scene.vehicle->vehicleState, game::Vehicle::VehicleState::launchedIntoAir);
  EXPECT_TRUE(scene.vehicle->boostButton->activeSelf());
}

}  // namespace
