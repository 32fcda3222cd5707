/*
 * Checks the player and the device on the Null backend, where playback is a matter of time alone
 * and no sound hardware is needed. Tests start clips, move the device forward in fixed steps, and
 * ask what still plays. The player keeps one playback of its own clip apart from any number of
 * one-shots, and both occupy voices on the device. Later tests cover the observer that reports
 * player calls, players without a device, and how the device hands out voices.
 */
#include "runtime/audio/audio_player.h"

#include <gtest/gtest.h>

#include "runtime/core/log.h"
#include "support/test_world.h"

namespace rt {
namespace {

// The samples hold a constant 0.1; these tests depend on the name and the length, which is counted
// at 44100 samples per second.
AudioClipPtr Silence(const char* name, float seconds) {
  return AudioClip::Make(name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

// Rounds to the nearest whole frame, so the time passed can differ from the request by up to half
// a step: 0.52 s is 31.2 frames and runs 31.
void Advance(AudioDevice& device, float seconds, float step = 1.f / 60) {
  // Sum integer frames: adding 1/60 in floating point drifts.
  int frames = static_cast<int>(seconds / step + 0.5f);
  for (int i = 0; i < frames; ++i) device.Update(step);
}

class NullPlayer : public ::testing::Test {
 protected:
  // The player below keeps a pointer to this device, and the order of the members destroys the
  // player first.
  AudioDevice device{AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Null}};
  AudioPlayer player{&device, "source"};
};

TEST_F(NullPlayer, IsTheNullBackend) { EXPECT_EQ(device.Backend(), AudioBackend::Null); }

// 30 frames and then 31 make 61, or about 1.017 s, just past the end of the one-second clip.
TEST_F(NullPlayer, PlaysItsClipForItsLength) {
  player.SetClip(Silence("one", 1.f));
  EXPECT_FALSE(player.IsPlaying());
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  Advance(device, 0.5f);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.5f, 1e-3f);
  Advance(device, 0.52f);
  EXPECT_FALSE(player.IsPlaying());
}

// 29 frames at double speed use up 0.967 s of the clip, so it still plays; two more bring it to
// 1.033 s and it ends.
TEST_F(NullPlayer, PitchTwoHalvesTheLength) {
  player.SetClip(Silence("one", 1.f));
  player.SetPitch(2.f);
  player.Play();
  Advance(device, 0.48f);
  EXPECT_TRUE(player.IsPlaying());
  Advance(device, 0.04f);
  EXPECT_FALSE(player.IsPlaying());
}

// Half the clip is left when the pitch drops to 0.5, and it now takes a full second. After 59
// frames the position is about 0.992 s, and two more carry it past 1 s.
TEST_F(NullPlayer, PitchChangedMidwayChangesTheRate) {
  player.SetClip(Silence("one", 1.f));
  player.Play();
  Advance(device, 0.5f);
  player.SetPitch(0.5f);
  Advance(device, 0.98f);
  EXPECT_TRUE(player.IsPlaying());
  Advance(device, 0.04f);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(NullPlayer, LoopKeepsPlayingUntilStopped) {
  player.SetClip(Silence("loop", 0.25f));
  player.SetLoop(true);
  player.Play();
  Advance(device, 2.f);
  EXPECT_TRUE(player.IsPlaying());
  // The position wraps at the end of each pass, so it stays below the clip length after two
  // seconds of play.
  EXPECT_LT(player.Time(), 0.25f);
  player.SetLoop(false);
  // Turning the loop off lets the current pass finish; at most 0.25 s is left of it.
  Advance(device, 0.3f);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(NullPlayer, PlayRestartsFromTheBeginning) {
  player.SetClip(Silence("one", 1.f));
  player.Play();
  Advance(device, 0.7f);
  player.Play();
  EXPECT_NEAR(player.Time(), 0.f, 1e-6f);
  Advance(device, 0.7f);
  EXPECT_TRUE(player.IsPlaying());
  // Without the restart the clip would have ended after 1.4 s in total. The count of one voice
  // shows that the earlier playback was replaced and not left running beside it.
  EXPECT_EQ(device.PlayingVoiceCount(), 1);
}

TEST_F(NullPlayer, OneShotsOverlapAndDoNotReplaceTheClip) {
  player.SetClip(Silence("music", 2.f));
  player.Play();
  player.PlayOneShot(Silence("hit", 0.3f));
  player.PlayOneShot(Silence("hit", 0.3f));
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.PlayingOneShotCount(), 2);
  // The player's own clip and two one-shots, although of the same name and length, take three
  // separate voices.
  EXPECT_EQ(device.PlayingVoiceCount(), 3);
  EXPECT_EQ(player.Clip()->Name(), "music");
  Advance(device, 0.35f);
  EXPECT_EQ(player.PlayingOneShotCount(), 0);
  EXPECT_TRUE(player.IsPlaying());
}

// IsPlaying answers for the player's own clip alone, while IsAnyPlaying counts one-shots too.
TEST_F(NullPlayer, OneShotIsNotThePlayersOwnPlayback) {
  player.PlayOneShot(Silence("hit", 0.3f));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsAnyPlaying());
}

TEST_F(NullPlayer, StopStopsTheClipAndEveryOneShot) {
  player.SetClip(Silence("music", 2.f));
  player.Play();
  player.PlayOneShot(Silence("a", 1.f));
  player.PlayOneShot(Silence("b", 1.f));
  player.Stop();
  EXPECT_FALSE(player.IsAnyPlaying());
  EXPECT_EQ(device.PlayingVoiceCount(), 0);
}

// Both players share one device, and Stop ends the voices of the player it is called on.
TEST_F(NullPlayer, PlayersAreIndependent) {
  AudioPlayer other(&device, "other");
  other.PlayOneShot(Silence("a", 1.f));
  player.PlayOneShot(Silence("b", 1.f));
  player.Stop();
  EXPECT_TRUE(other.IsAnyPlaying());
}

// Volume is held between 0 and 1, while a pitch such as 1.03 is kept as set, also after a one-shot
// has used it.
TEST_F(NullPlayer, VolumeIsClampedAndPitchIsKept) {
  player.SetVolume(3.f);
  EXPECT_EQ(player.Volume(), 1.f);
  player.SetVolume(-1.f);
  EXPECT_EQ(player.Volume(), 0.f);
  player.SetPitch(1.03f);
  player.PlayOneShot(Silence("a", 1.f));
  EXPECT_FLOAT_EQ(player.Pitch(), 1.03f);
}

// A missing clip starts no voice and leaves the player usable, so callers need not check before
// they play.
TEST_F(NullPlayer, NoClipIsLoggedNotFatal) {
  MemoryLog log;
  player.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("PlayOneShot with no clip"));
  player.Play();
  EXPECT_FALSE(player.IsAnyPlaying());
}

// The player holds a plain pointer, so it has to learn that the device is gone. Device() then
// returns null, and the last three calls must do nothing instead of reaching the destroyed device.
TEST(AudioPlayer, OutlivingItsDeviceTurnsSilent) {
  auto device = std::make_unique<AudioDevice>(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Null});
  AudioPlayer player(device.get());
  player.SetClip(Silence("a", 1.f));
  player.Play();
  device.reset();
  EXPECT_EQ(player.Device(), nullptr);
  EXPECT_FALSE(player.IsPlaying());
  player.Play();
  player.PlayOneShot(Silence("b", 1.f));
  player.Stop();
}

// Settings belong to the player and can be read back without a device; only the playback is
// missing.
TEST(AudioPlayer, WithoutDeviceKeepsSettings) {
  AudioPlayer player(nullptr);
  player.SetLoop(true);
  player.SetVolume(0.5f);
  player.SetClip(Silence("a", 1.f));
  player.Play();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.Loop());
  EXPECT_EQ(player.Volume(), 0.5f);
}

// Setters are not reported: of the seven calls below, three are recorded. Play carries the clip
// name, volume, pitch and loop flag in force when it was called.
TEST(AudioObserver, SeesPlayOneShotAndStop) {
  testing_support::TestWorld world;
  AudioDevice device(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Null});
  AudioPlayer player(&device, "AudioManager");
  // Has to exist before the calls it should record.
  AudioCallRecorder recorder;
  player.SetClip(Silence("boost", 1.f));
  player.SetLoop(true);
  player.SetVolume(0.8f);
  player.SetPitch(1.05f);
  player.Play();
  player.PlayOneShot(Silence("chorus", 1.f), 0.5f);
  player.Stop();
  ASSERT_EQ(recorder.calls().size(), 3u);
  const AudioCall& play = recorder.calls()[0];
  EXPECT_EQ(play.kind, AudioCallKind::Play);
  EXPECT_EQ(play.player, "AudioManager");
  EXPECT_EQ(play.clip, "boost");
  EXPECT_FLOAT_EQ(play.volume, 0.8f);
  EXPECT_FLOAT_EQ(play.pitch, 1.05f);
  EXPECT_TRUE(play.loop);
  const AudioCall& shot = recorder.calls()[1];
  EXPECT_EQ(shot.kind, AudioCallKind::OneShot);
  EXPECT_EQ(shot.clip, "chorus");
  EXPECT_FLOAT_EQ(shot.volumeScale, 0.5f);
  EXPECT_EQ(recorder.calls()[2].kind, AudioCallKind::Stop);
  EXPECT_STREQ(AudioCallKindName(AudioCallKind::OneShot), "PlayOneShot");
}

// Stop is reported even though the player has no device and nothing plays. The second Stop comes
// after the listener is removed, so the count stays at one.
TEST(AudioObserver, ListenersComeAndGo) {
  testing_support::TestWorld world;
  int seen = 0;
  int id = AudioObserver::AddListener([&](const AudioCall&) { ++seen; });
  AudioPlayer player(nullptr);
  player.Stop();
  AudioObserver::RemoveListener(id);
  player.Stop();
  EXPECT_EQ(seen, 1);
}

TEST(AudioDevice, StaleVoiceIdsReadAsStopped) {
  AudioDevice device(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Null});
  VoiceId a = device.Start(Silence("a", 1.f));
  device.Stop(a);
  VoiceId b = device.Start(Silence("b", 1.f));
  // The second voice takes over the freed slot, so the index alone cannot tell the two apart; the
  // old id must still read as stopped.
  EXPECT_EQ(a.index, b.index);
  EXPECT_FALSE(device.IsPlaying(a));
  EXPECT_TRUE(device.IsPlaying(b));
  // Starting no clip gives an invalid id, and asking about such an id is allowed and answers
  // false.
  EXPECT_FALSE(device.Start(nullptr).IsValid());
  EXPECT_FALSE(device.IsPlaying(VoiceId{}));
}

TEST(AudioDevice, TooManyVoicesCutTheOldest) {
  Log::SetStderrEnabled(false);
  // With four voices allowed, the fifth start ends the first one, and the other four play on.
  AudioDevice device(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Null, .maxVoices = 4});
  std::vector<VoiceId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(device.Start(Silence("a", 1.f)));
  Log::SetStderrEnabled(true);
  EXPECT_FALSE(device.IsPlaying(ids[0]));
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(device.IsPlaying(ids[i]));
}

TEST(AudioDevice, NullRenderAdvancesAndIsSilent) {
  AudioDevice device(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Null});
  VoiceId v = device.Start(Silence("a", 0.5f));
  auto out = device.Render(44100 / 4);
  EXPECT_EQ(out.size(), 44100u / 4);
  EXPECT_TRUE(device.IsPlaying(v));
  // The two renders come to 22060 samples, ten more than the 22050 of the clip, so the voice has
  // ended.
  device.Render(44100 / 4 + 10);
  EXPECT_FALSE(device.IsPlaying(v));
}

// A device name that cannot be opened leaves a working object: the fallback is logged, and clips
// still start and end on time.
TEST(AudioDevice, MissingOutputDeviceFallsBackToNull) {
  MemoryLog log;
  AudioDevice device(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Auto, .deviceName = "No Such Device 42"});
  EXPECT_EQ(device.Backend(), AudioBackend::Null);
  EXPECT_TRUE(log.Contains("no audio output device"));
  AudioPlayer player(&device);
  player.SetClip(Silence("a", 0.2f));
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  Advance(device, 0.25f);
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace rt
