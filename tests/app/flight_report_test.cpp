/*
 * Flies a scripted vehicle through a small test world under a flight recorder and checks the
 * marks, bot paths and outcome left in its log, then draws reports from hand-built logs and counts
 * pixels near the expected colours. The bot, booster and mover components here take the place of
 * the game's, and TestNames hands two of the registered type names to the recorder. The recorder
 * has to exist before the world runs, because the log fills while time passes. SampleFlight skips
 * the recorder altogether, so the drawing tests depend only on the log's contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/flight_recorder.h"
#include "app/flight_report.h"
#include "runtime/assets/registry.h"
#include "runtime/render/mesh_renderer.h"
#include "support/test_world.h"

namespace app {
namespace {

using testing_support::TestWorld;

// Stand-ins for the game's pieces, known to the recorder only by their registered names.
class FlightTestBot : public rt::Component {
 public:
  std::string botState = "sittingInVehicle";
};
// The field is registered under a string as well, since the recorder is given type names and never
// sees this class.
RT_REGISTER_COMPONENT(FlightTestBot) { type.Field("botState", &FlightTestBot::botState); }
class FlightTestBooster : public rt::Component {};
RT_REGISTER_COMPONENT(FlightTestBooster) {}

// Flies its object along a launch arc: still for half a second, then forward and up, then down.
class FlightTestMover : public rt::Component {
 public:
  // Seconds counted in fixed steps of 0.02, so it matches the game time only while the world's
  // fixed step has that length.
  float t = 0;
  void FixedUpdate() override {
    t += 0.02f;
    // Flight time, held at 0 until t passes 0.5. At t = 1.0, f is 0.5 and the position is (1, 23,
    // 15), the centre of the pad in the recorder test. At t = 2.75, f is 2.25 and the position is
    // (4.5, 2, 67.5), the top of that test's landing zone.
    const float f = std::max(0.0f, t - 0.5f);
    transform().SetPosition({2.0f * f, 20 + 10 * f - 8 * f * f, 30 * f});
  }
};

FlightNames TestNames() {
  FlightNames n;
  n.botType = "FlightTestBot";
  n.boosterType = "FlightTestBooster";
  return n;
}

// The tag doubles as the object's name, and the renderer's size gives the zone its extent around
// the position.
rt::SceneObject* Zone(TestWorld& world, const char* tag, rt::Vec3 at, rt::Vec3 size) {
  rt::SceneObject* o = world.Object(tag);
  o->SetTag(tag);
  o->transform.SetPosition(at);
  o->AddComponent<rt::MeshRenderer>()->size = size;
  return o;
}

// Pixels within `tolerance` of a colour, in a box given from the top-left.
int CountColour(const rt::Image& image, glm::vec4 colour, int y0, int y1, int tolerance = 40) {
  // The colour is converted to bytes once, so the tolerance is in steps of 1/255 summed over red,
  // green and blue; alpha is ignored. With the default 40, a pixel off by 13 in each channel (39)
  // counts and one off by 14 (42) does not. Row y1 itself is excluded.
  const rt::Rgba8 c = rt::ToRgba8(colour);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width(); ++x) {
      const rt::Rgba8 p = image.At(x, y);
      n += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < tolerance;
    }
  return n;
}

TEST(FlightRecorderTest, RecordsTheFlightTheReleaseAndTheLandings) {
  TestWorld world;
  rt::SceneObject* vehicle = world.Object("Vehicle");
  vehicle->SetTag("Vehicle");
  // The same point the mover holds while f is 0, so the vehicle does not jump on its first step.
  vehicle->transform.SetPosition({0, 20, 0});
  auto* mover = vehicle->AddComponent<FlightTestMover>();
  rt::SceneObject* pad = world.Object("Pad");
  pad->transform.SetPosition({1, 23, 15});
  pad->AddComponent<FlightTestBooster>();
  pad->AddComponent<rt::MeshRenderer>()->size = {6, 1, 4};
  // Covers z 60 to 80 and heights 0 to 2, where the arc comes down.
  Zone(world, "LandTrigger", {5, 1, 70}, {20, 2, 20});
  // Covers z 30 to 50, but the arc is still more than 14 m up there, so the flight passes over the
  // water without landing in it.
  Zone(world, "Water", {0, 0, 40}, {30, 1, 20});
  // As a child of the vehicle the bot is carried along the arc without moving itself.
  rt::SceneObject* bot = world.Object("Bot 1", vehicle);
  auto* state = bot->AddComponent<FlightTestBot>();

  FlightRecorder recorder(TestNames());
  world.RunFor(2.0);
  EXPECT_TRUE(recorder.log().bots.empty()) << "a bot's path starts at its release";
  // This change of state is what the recorder has to notice as the release, 2.0 s into the run.
  state->botState = "ragdolling";
  world.RunFor(1.5);

  const FlightLog& log = recorder.log();
  // The run lasts 3.5 s, which is 175 fixed steps or 210 frames, so the bound holds for one sample
  // per step as well as per frame.
  ASSERT_GT(log.vehicle.size(), 150u);
  EXPECT_EQ(log.zones.size(), 2u);
  // Finds the first mark of a kind, or nullptr. The pointer leads into the log's own list, so it
  // is good only while no mark is added.
  auto mark = [&](FlightMarkKind kind) -> const FlightMark* {
    for (const FlightMark& m : log.marks)
      if (m.kind == kind) return &m;
    return nullptr;
  };
  const FlightMark* launch = mark(FlightMarkKind::Launch);
  ASSERT_NE(launch, nullptr);
  EXPECT_NEAR(launch->time, 0.5, 0.05);
  EXPECT_NEAR(launch->position.z, 0, 0.7);
  const FlightMark* boost = mark(FlightMarkKind::Boost);
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(boost->label, "Pad");
  // The pad spans z 13 to 17, so a tolerance of 3 accepts a mark made on entering, crossing or
  // leaving it.
  EXPECT_NEAR(boost->position.z, 15, 3);
  const FlightMark* release = mark(FlightMarkKind::Release);
  ASSERT_NE(release, nullptr);
  EXPECT_NEAR(release->time, 2.0, 0.05);
  EXPECT_EQ(mark(FlightMarkKind::Obstacle), nullptr);

  ASSERT_EQ(log.bots.size(), 1u);
  EXPECT_EQ(log.bots[0].name, "Bot 1");
  // The small allowance absorbs rounding in the summed frame times.
  EXPECT_GE(log.bots[0].samples.front().time, 2.0 - 1e-6);
  // The bot rides down with the vehicle into the landing zone, 60 to 80 m ahead.
  ASSERT_TRUE(log.bots[0].landed);
  EXPECT_TRUE(log.bots[0].landedInZone);
  EXPECT_EQ(log.bots[0].landedIn, FlightZoneKind::Landing);
  EXPECT_EQ(log.DerivedOutcome(), "cleared");
  (void)mover;
}

TEST(FlightRecorderTest, OutcomeFollowsTheFirstLandingOrAnObstacle) {
  FlightLog log;
  log.bots = {{"A", {}, true, FlightZoneKind::Water, true}, {"B", {}, true, FlightZoneKind::Landing, true}};
  // The marks are listed against their times on purpose: A lands at 4.0 but stands second, so the
  // outcome must come from the earliest time and not from the list order.
  log.marks = {{FlightMarkKind::Landing, {}, 5.0, "B"}, {FlightMarkKind::Landing, {}, 4.0, "A"}};
  EXPECT_EQ(log.DerivedOutcome(), "failed: A in water");
  // Now B's landing at 5.0 is the first, and A's later one in the water no longer counts.
  log.marks[1].time = 6.0;
  EXPECT_EQ(log.DerivedOutcome(), "cleared");
  // An obstacle hit at 1.0, before both landings, turns the cleared flight into a failed one and
  // gives its label to the outcome.
  log.marks.push_back({FlightMarkKind::Obstacle, {}, 1.0, "Wall"});
  EXPECT_EQ(log.DerivedOutcome(), "failed: hit Wall");
  EXPECT_EQ(FlightLog().DerivedOutcome(), "no landing");
}

// A complete flight built by hand: 4 s of vehicle path, two bots released at 3 s, both kinds of
// zone and the marks that go with them.
FlightLog SampleFlight() {
  FlightLog log;
  log.scene = "Level 3";
  for (int i = 0; i <= 100; ++i) {
    const float t = i * 0.04f;
    log.vehicle.push_back({t, {std::sin(t) * 4, 25 + 14 * t - 5 * t * t, 20 * t}});
  }
  for (int b = 0; b < 2; ++b) {
    BotPath path{b == 0 ? "Bot A" : "Bot B", {}, true, FlightZoneKind::Landing, true};
    for (int i = 0; i <= 50; ++i) {
      const float t = i * 0.04f;
      // The bots keep x at -3 and 3 and fall at 10 and 14 m/s, so their paths differ in height as
      // well as sideways and neither hides the other in the two views.
      path.samples.push_back({3 + t, {b * 6.0f - 3, 15 - (10 + 4 * b) * t, 60 + 12 * t}});
    }
    log.bots.push_back(path);
    log.marks.push_back({FlightMarkKind::Landing, path.samples.back().position, 5, path.name});
  }
  log.marks.push_back({FlightMarkKind::Launch, log.vehicle.front().position, 0, ""});
  // Samples are 0.04 s apart, so index 20 is the position at 0.8 s and index 75 below is the one
  // at 3 s; index and time must be changed together.
  log.marks.push_back({FlightMarkKind::Boost, log.vehicle[20].position, 0.8, "Pad"});
  log.marks.push_back({FlightMarkKind::Release, log.vehicle[75].position, 3, ""});
  log.zones.push_back({FlightZoneKind::Landing, {-10, -16, 75}, {10, -12, 100}});
  log.zones.push_back({FlightZoneKind::Water, {-15, -20, 30}, {15, -18, 55}});
  return log;
}

TEST(FlightReportTest, BothViewsShowThePathsZonesAndReferenceLines) {
  const rt::Image image = DrawFlightReport(SampleFlight());
  // Setting this variable to a path saves the picture for a look by eye; the checks are the same
  // either way.
  if (const char* dump = std::getenv("SLINGSHOT_DUMP_REPORT")) image.WritePng(dump);
  ASSERT_EQ(image.width(), 1400);
  ASSERT_EQ(image.height(), 1000);
  const int half = image.height() / 2;
  for (auto [y0, y1, view] : {std::tuple{0, half, "side"}, std::tuple{half, image.height(), "top"}}) {
    EXPECT_GT(CountColour(image, report_colours::vehicle, y0, y1, 30), 300) << view << " view: the vehicle";
    EXPECT_GT(CountColour(image, report_colours::bots[0], y0, y1), 100) << view << " view: the first bot";
    EXPECT_GT(CountColour(image, report_colours::bots[1], y0, y1), 100) << view << " view: the second bot";
    // A filled area, so the minimum is higher than for the thin lines. The colour is written out
    // here and has to follow the report's zone fill if that changes.
    EXPECT_GT(CountColour(image, glm::vec4(0.74f, 0.92f, 0.76f, 1), y0, y1, 50), 500) << view << ": landing zone";
  }
  // The release height and the lock are dashed lines across the side view only.
  EXPECT_GT(CountColour(image, report_colours::releaseLine, 0, half), 300);
  EXPECT_GT(CountColour(image, report_colours::lockLine, 0, half), 300);
  // Not exactly zero, because blended edges of other colours may come close to the line's colour.
  EXPECT_LT(CountColour(image, report_colours::lockLine, half, image.height()), 20);
  // The outcome is boxed in the side view's top-right corner, in green.
  int green = 0;
  for (int y = 30; y < 90; ++y)
    for (int x = 1150; x < 1390; ++x) {
      const rt::Rgba8 p = image.At(x, y);
      // Green must lead clearly, not just be bright. The pale landing zone fill, about (189, 235,
      // 194), fails because 235 is not above 189 + 50, so only the stronger green of the box and
      // its text counts.
      green += p.g > 100 && p.g > p.r + 50 && p.g > p.b + 30;
    }
  EXPECT_GT(green, 40);
}

TEST(FlightReportTest, AnEmptyFlightStillDrawsAndAnUnwritableFileIsReported) {
  const rt::Image image = DrawFlightReport(FlightLog());
  EXPECT_EQ(image.width(), 1400);
  std::string error;
  // The folder does not exist, so the write fails; the caller learns it from the false result and
  // from an error that names the file.
  EXPECT_FALSE(WriteFlightReport(FlightLog(), "/nonexistent-folder/report.png", error));
  EXPECT_NE(error.find("report.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
