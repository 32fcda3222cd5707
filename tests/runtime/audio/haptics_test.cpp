/*
 * Checks that played haptic pulses are recorded in order, stamped with a replaceable clock and
 * handed to listeners, whether rumble is on or off. The tests drive Haptics through static calls,
 * so the record, the clock and the listener list are reached without an instance. Each test starts
 * with rumble switched off, and a HapticsRecorder placed in a test collects the pulses played
 * after it.
 */
#include "runtime/audio/haptics.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace rt {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Haptics::SetRumbleEnabled(false); }

  testing_support::TestWorld world;
};

TEST_F(HapticsTest, RecordsEveryKindInOrder) {
  HapticsRecorder recorder;
  const std::vector<Haptics::Kind> kinds{Haptics::Kind::LightImpact, Haptics::Kind::MediumImpact,
                                         Haptics::Kind::HeavyImpact, Haptics::Kind::Success, Haptics::Kind::Failure};
  for (Haptics::Kind k : kinds) Haptics::Play(k);
  EXPECT_EQ(recorder.kinds(), kinds);
  // The size is asserted because the next line reads index 2.
  ASSERT_EQ(Haptics::Recorded().size(), kinds.size());
  EXPECT_EQ(Haptics::Recorded()[2].kind, Haptics::Kind::HeavyImpact);
  Haptics::ClearRecord();
  EXPECT_TRUE(Haptics::Recorded().empty());
}

TEST_F(HapticsTest, StampsPulsesWithTheClock) {
  double now = 1.25;
  // The clock captures now by reference, so assigning to now moves the time for later pulses.
  Haptics::SetClock([&] { return now; });
  Haptics::Play(Haptics::Kind::Success);
  now = 2.5;
  Haptics::Play(Haptics::Kind::Failure);
  ASSERT_EQ(Haptics::Recorded().size(), 2u);
  EXPECT_EQ(Haptics::Recorded()[0].time, 1.25);
  EXPECT_EQ(Haptics::Recorded()[1].time, 2.5);
  // With no clock a pulse is stamped 0.0. This also lets go of the lambda that refers to the local
  // variable now.
  Haptics::SetClock(nullptr);
  Haptics::Play(Haptics::Kind::Success);
  EXPECT_EQ(Haptics::Recorded()[2].time, 0.0);
}

TEST_F(HapticsTest, ListenersSeeEachPulseUntilRemoved) {
  std::vector<std::string> seen;
  int id = Haptics::AddListener([&](const Haptics::Pulse& p) { seen.push_back(HapticsKindName(p.kind)); });
  Haptics::Play(Haptics::Kind::MediumImpact);
  Haptics::RemoveListener(id);
  Haptics::Play(Haptics::Kind::HeavyImpact);
  EXPECT_EQ(seen, std::vector<std::string>{"MediumImpact"});
}

TEST_F(HapticsTest, ListenerMayRemoveItself) {
  int calls = 0, id = 0;
  // The lambda captures id by reference because the id is known only once AddListener has
  // returned.
  id = Haptics::AddListener([&](const Haptics::Pulse&) {
    ++calls;
    Haptics::RemoveListener(id);
  });
  Haptics::Play(Haptics::Kind::LightImpact);
  Haptics::Play(Haptics::Kind::LightImpact);
  EXPECT_EQ(calls, 1);
}

TEST_F(HapticsTest, RecordKeepsTheNewest) {
  for (std::size_t i = 0; i < Haptics::kRecordLimit + 10; ++i) Haptics::Play(Haptics::Kind::LightImpact);
  Haptics::Play(Haptics::Kind::Failure);
  EXPECT_LE(Haptics::Recorded().size(), Haptics::kRecordLimit);
  EXPECT_EQ(Haptics::Recorded().back().kind, Haptics::Kind::Failure);
}

// With no controller (CI), rumble is looked for and the pulse is still recorded; nothing fails.
TEST_F(HapticsTest, RumbleWithoutControllerOnlyRecords) {
  Haptics::SetRumbleEnabled(true);
  HapticsRecorder recorder;
  Haptics::Play(Haptics::Kind::HeavyImpact);
  Haptics::Play(Haptics::Kind::Success);
  EXPECT_EQ(recorder.pulses().size(), 2u);
  if (!Haptics::HasRumbleDevice()) SUCCEED() << "no game controller";
  // Shutting down ends neither playing nor recording: the next pulse still reaches the same
  // recorder as its third.
  Haptics::Shutdown();
  Haptics::Play(Haptics::Kind::LightImpact);
  EXPECT_EQ(recorder.pulses().size(), 3u);
  Haptics::Shutdown();
}

}  // namespace
}  // namespace rt
