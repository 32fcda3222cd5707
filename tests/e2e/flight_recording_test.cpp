// The flight recorder on the game's own vehicle and bots: a launch, the release at its height and the landing.
#include <gtest/gtest.h>

#include "app/flight_recorder.h"
#include "app/flight_report.h"
#include "launch/course_scene.h"

namespace {

using testing_support::CourseScene;

TEST(FlightRecording, FollowsTheVehicleAndItsBotFromLaunchToLanding) {
  CourseScene course;
  course.AddSeatedBot("Bot", {0, 21, 0});
  // The ground's top lies at -16.5 + 0.5 = -16, and the goal's trigger spans -16 to -14, so it
  // rests on the ground. Along z it reaches from 40 to 100, where the throw should come down.
  course.AddBox({.name = "Ground", .position = {0, -16.5f, 60}, .size = {100, 1, 200}, .tag = "Ground"});
  course.AddBox({.name = "Goal", .position = {0, -15, 70}, .size = {40, 2, 60}, .tag = "LandTrigger", .trigger = true});
  course.world.Object("Confetti", course.world.scene().Find("Goal"))->SetActive(false);
  course.Activate();
  // Has to exist before the launch, or the log would lack the Launch mark checked below.
  app::FlightRecorder recorder;
  course.Launch({0, 6, 20});
  course.RunFor(6);

  const app::FlightLog& log = recorder.log();
  ASSERT_FALSE(log.vehicle.empty());
  // Returns the first mark of a kind, or null when there is none, hence the null checks before a
  // mark is used. The pointer goes into the recorder's own log, which no longer grows because the
  // world is not run again.
  auto find = [&](app::FlightMarkKind kind) -> const app::FlightMark* {
    for (const app::FlightMark& m : log.marks)
      if (m.kind == kind) return &m;
    return nullptr;
  };
  ASSERT_NE(find(app::FlightMarkKind::Launch), nullptr);
  const app::FlightMark* release = find(app::FlightMarkKind::Release);
  ASSERT_NE(release, nullptr);
  EXPECT_LT(release->position.y, 15) << "the vehicle lets its bots go once it sinks below the release height";
  ASSERT_EQ(log.bots.size(), 1u);
  const app::BotPath& bot = log.bots[0];
  ASSERT_GT(bot.samples.size(), 10u);
  EXPECT_NEAR(bot.samples.front().time, release->time, 1e-6) << "a bot's path starts at the release";
  EXPECT_LT(glm::distance(bot.samples.front().position, release->position), 3.0f);
  EXPECT_GT(bot.samples.back().position.z, release->position.z) << "the bot flies on forward";
  EXPECT_LT(bot.samples.back().position.y, -10);
  EXPECT_TRUE(bot.landed);
  EXPECT_TRUE(bot.landedInZone);
  EXPECT_EQ(log.DerivedOutcome(), "cleared");
  // Setting this environment variable to a file path also draws the recorded flight there as a
  // PNG. The scene name is put on a copy, as the log is const.
  if (const char* dump = std::getenv("SLINGSHOT_DUMP_REPORT")) {
    app::FlightLog named = log;
    named.scene = "test course";
    app::DrawFlightReport(named).WritePng(dump);
  }
}

}  // namespace
