// The mix as OpenAL renders it, through the loopback device: what the player asks for is what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/audio/audio_clip_library.h"
#include "runtime/audio/audio_device.h"
#include "runtime/audio/audio_player.h"
#include "runtime/core/log.h"

namespace rt {
namespace {

constexpr int kRate = 44100;

// At 44100 samples per second a 441 Hz tone has a period of 100 samples, so its crest falls on a
// sample and the measured peak can reach the full amplitude.
AudioClipPtr Sine(const char* name, float seconds, float freq, float amp = 0.4f) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(6.2831853f * freq * i / kRate);
  return AudioClip::Make(name, std::move(s));
}

// Looks at the samples from the first time up to but not including the second, both in seconds,
// and stops at the end of a shorter buffer. Tests start the window a little late to leave out the
// onset.
float Peak(const std::vector<float>& s, float from, float to) {
  float p = 0;
  for (std::size_t i = static_cast<std::size_t>(from * kRate); i < std::min(s.size(), static_cast<std::size_t>(to * kRate)); ++i)
    p = std::max(p, std::abs(s[i]));
  return p;
}

// Seconds until the last sample louder than a small threshold.
float SoundingLength(const std::vector<float>& s) {
  // The index is tested before it is decremented, so the unsigned counter reaches sample 0 and
  // stops without wrapping. A silent buffer gives 0.
  for (std::size_t i = s.size(); i-- > 0;)
    if (std::abs(s[i]) > 1e-3f) return static_cast<float>(i + 1) / kRate;
  return 0;
}

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so machines without the loopback
    // extension report a skip and not a failure.
    if (device.Backend() != AudioBackend::Loopback) GTEST_SKIP() << "OpenAL loopback is not available";
  }
  // Rendering also moves playback forward, so successive calls return consecutive stretches of the
  // mix.
  std::vector<float> Seconds(float s) { return device.Render(static_cast<int>(s * kRate)); }

  // Declared before the player, which holds a pointer to it, so the player is destroyed first.
  AudioDevice device{AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Loopback, .sampleRate = kRate}};
  AudioPlayer player{&device, "source"};
  AudioClipPtr tone = Sine("tone", 0.5f, 441.f);
};

TEST_F(Loopback, RendersTheClipAtItsLevel) {
  EXPECT_EQ(device.SampleRate(), kRate);
  player.PlayOneShot(tone);
  auto out = Seconds(0.6f);
  EXPECT_NEAR(Peak(out, 0.1f, 0.4f), 0.4f, 0.01f);
  EXPECT_NEAR(SoundingLength(out), 0.5f, 0.005f);
}

TEST_F(Loopback, SilentUntilSomethingPlays) {
  auto out = Seconds(0.1f);
  EXPECT_EQ(Peak(out, 0, 0.1f), 0.f);
}

// Rendering 0.6 s lets the first 0.5 s tone end before the second starts, so the two peaks are
// measured apart.
TEST_F(Loopback, OneShotAtHalfScaleMixesAtHalfAmplitude) {
  player.PlayOneShot(tone, 1.f);
  float full = Peak(Seconds(0.6f), 0.1f, 0.4f);
  player.PlayOneShot(tone, 0.5f);
  float half = Peak(Seconds(0.6f), 0.1f, 0.4f);
  EXPECT_NEAR(half / full, 0.5f, 0.01f);
}

TEST_F(Loopback, VolumeMultipliesEverythingAlsoWhilePlaying) {
  player.SetVolume(0.5f);
  player.PlayOneShot(tone, 0.5f);
  auto out = Seconds(0.6f);
  // The player volume and the one-shot scale multiply: 0.5 * 0.5 = 0.25 of the tone's 0.4
  // amplitude.
  EXPECT_NEAR(Peak(out, 0.1f, 0.4f), 0.4f * 0.25f, 0.005f);

  player.SetVolume(1.f);
  player.SetClip(tone);
  player.Play();
  // 441 Hz and 661.5 Hz repeat together after 200 samples, so both windows below contain many full
  // patterns and their peaks can be compared.
  player.PlayOneShot(Sine("other", 0.5f, 661.5f), 0.5f);
  float before = Peak(Seconds(0.2f), 0.05f, 0.2f);
  // The volume changes while both voices run, and the mix of clip and one-shot must drop by half
  // without a restart.
  player.SetVolume(0.5f);
  auto after = Seconds(0.2f);
  EXPECT_NEAR(Peak(after, 0.05f, 0.2f) / before, 0.5f, 0.02f);
}

// Both sounds would outlast the second measurement, one through looping and the other through its
// two seconds, so silence there can only come from Stop.
TEST_F(Loopback, StopSilencesClipAndOneShots) {
  player.SetClip(tone);
  player.SetLoop(true);
  player.Play();
  player.PlayOneShot(Sine("other", 2.f, 661.5f));
  EXPECT_GT(Peak(Seconds(0.2f), 0.05f, 0.2f), 0.3f);
  player.Stop();
  auto out = Seconds(0.2f);
  EXPECT_LT(Peak(out, 0.01f, 0.2f), 1e-4f);  // OpenAL may fade the first few samples out
  EXPECT_FALSE(player.IsAnyPlaying());
}

// The whole tone is still heard at pitch 2, in 0.25 s instead of 0.5 s, and its level does not
// change.
TEST_F(Loopback, PitchTwoHalvesTheLength) {
  player.PlayOneShot(tone);
  float normal = SoundingLength(Seconds(0.7f));
  player.SetPitch(2.f);
  player.PlayOneShot(tone);
  auto fast = Seconds(0.7f);
  EXPECT_NEAR(SoundingLength(fast), normal / 2, 0.005f);
  EXPECT_NEAR(Peak(fast, 0.05f, 0.2f), 0.4f, 0.02f);
}

// Records each tone alone and then both together, and compares the mix sample by sample with the
// sum. This works because each recording begins with the start of its tones, so the phases agree.
TEST_F(Loopback, TwoOverlappingOneShotsAdd) {
  AudioClipPtr low = tone, high = Sine("high", 0.5f, 661.5f, 0.3f);
  player.PlayOneShot(low);
  auto a = Seconds(0.3f);
  player.Stop();
  // Discards a short stretch after Stop, so a fading remainder of the last tone cannot enter the
  // next recording.
  Seconds(0.05f);
  player.PlayOneShot(high);
  auto b = Seconds(0.3f);
  player.Stop();
  Seconds(0.05f);
  player.PlayOneShot(low);
  player.PlayOneShot(high);
  auto both = Seconds(0.3f);
  float worst = 0;
  for (std::size_t i = 0; i < both.size(); ++i) worst = std::max(worst, std::abs(both[i] - (a[i] + b[i])));
  EXPECT_LT(worst, 1e-3f);
  EXPECT_GT(Peak(both, 0.05f, 0.3f), Peak(a, 0.05f, 0.3f) + 0.2f);
}

// Two voices at half scale in the same phase add up to the full 0.4. Had the second replaced the
// first, the peak would be 0.2.
TEST_F(Loopback, SameClipTwiceDoublesTheAmplitude) {
  player.PlayOneShot(tone, 0.5f);
  player.PlayOneShot(tone, 0.5f);
  EXPECT_NEAR(Peak(Seconds(0.4f), 0.1f, 0.4f), 0.4f, 0.01f);
}

TEST_F(Loopback, UpdateFollowsGameTime) {
  // Update renders game time internally, and capture keeps those samples so that the test can take
  // them afterwards.
  device.SetCapture(true);
  player.SetClip(tone);
  player.Play();
  for (int i = 0; i < 27; ++i) device.Update(1.f / 60);  // 0.45 s
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.45f, 0.005f);
  for (int i = 0; i < 6; ++i) device.Update(1.f / 60);  // 0.55 s
  EXPECT_FALSE(player.IsPlaying());
  auto captured = device.TakeCaptured();
  // The 33 updates of 1/60 s must yield 0.55 s of sound, give or take two samples, even though the
  // tone ends at 0.5 s.
  EXPECT_NEAR(static_cast<float>(captured.size()) / kRate, 0.55f, 1.f / kRate * 2);
  EXPECT_NEAR(SoundingLength(captured), 0.5f, 0.005f);
  // Taking the captured samples also empties the buffer.
  EXPECT_TRUE(device.TakeCaptured().empty());
}

TEST_F(Loopback, LoopRunsOnAndSetLoopFalseLetsItEnd) {
  player.SetClip(Sine("short", 0.1f, 441.f));
  player.SetLoop(true);
  player.Play();
  auto looped = Seconds(0.35f);
  // The clip lasts 0.1 s, so sound between 0.25 and 0.35 s comes from a later pass of the loop.
  EXPECT_GT(Peak(looped, 0.25f, 0.35f), 0.3f);
  EXPECT_TRUE(player.IsPlaying());
  player.SetLoop(false);
  // At most one pass of 0.1 s remains once looping is off, so 0.2 s is enough for it to end.
  Seconds(0.2f);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(Loopback, MasterGainScalesTheMix) {
  device.SetMasterGain(0.25f);
  player.PlayOneShot(tone);
  EXPECT_NEAR(Peak(Seconds(0.3f), 0.1f, 0.3f), 0.1f, 0.005f);
}

// Holds the built-in clips to common limits: a peak above 0.3, no sound beyond the stated length,
// and sound for more than half of it. The extra 0.05 s lets the voice finish before the next clip
// starts.
TEST_F(Loopback, EveryBuiltInClipPlays) {
  ASSERT_FALSE(AudioClipLibrary::Names().empty());
  for (const std::string& name : AudioClipLibrary::Names()) {
    const AudioClipPtr clip = AudioClipLibrary::Find(name);
    player.PlayOneShot(clip);
    auto out = Seconds(clip->Length() + 0.05f);
    EXPECT_GT(Peak(out, 0, clip->Length()), 0.3f) << clip->Name();
    EXPECT_LE(SoundingLength(out), clip->Length() + 0.002f) << clip->Name();
    EXPECT_GT(SoundingLength(out), 0.5f * clip->Length()) << clip->Name();
    EXPECT_FALSE(player.IsAnyPlaying()) << clip->Name();
  }
}

TEST_F(Loopback, ManyPlayersManyVoices) {
  std::vector<std::unique_ptr<AudioPlayer>> players;
  for (int i = 0; i < 20; ++i) {
    players.push_back(std::make_unique<AudioPlayer>(&device));
    players.back()->PlayOneShot(tone, 0.02f);
  }
  EXPECT_EQ(device.PlayingVoiceCount(), 20);
  // Nothing is rendered between the starts, so the 20 tones are in phase: 20 * 0.02 = 0.4 of the
  // 0.4 amplitude, or 0.16.
  EXPECT_NEAR(Peak(Seconds(0.3f), 0.1f, 0.3f), 0.4f * 0.4f, 0.01f);
  // Destroying a player stops its voices while the device lives on.
  players.clear();
  EXPECT_EQ(device.PlayingVoiceCount(), 0);
}

// Two devices side by side: each call goes to its own OpenAL context.
TEST_F(Loopback, TwoDevicesKeepTheirOwnVoices) {
  AudioDevice second(AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Loopback, .sampleRate = kRate});
  ASSERT_EQ(second.Backend(), AudioBackend::Loopback);
  AudioPlayer other(&second);
  other.PlayOneShot(tone);
  // The two players use different scales, so a voice started on the wrong device would show in the
  // peaks: 0.4 is expected from one and 0.2 from the other.
  player.PlayOneShot(tone, 0.5f);
  EXPECT_NEAR(Peak(second.Render(kRate / 4), 0.1f, 0.25f), 0.4f, 0.01f);
  EXPECT_NEAR(Peak(Seconds(0.25f), 0.1f, 0.25f), 0.2f, 0.01f);
}

// Under ALSOFT_DRIVERS=null (as in CI) the default device opens as OpenAL's "No Output"; without any device
// the Null backend takes over. Either way a sound starts and reports that it plays.
TEST(AudioDeviceAuto, OpensUnderTheNullDriver) {
  // The last argument 0 keeps a driver choice already present in the environment.
  setenv("ALSOFT_DRIVERS", "null", 0);
  AudioDevice device;
  EXPECT_TRUE(device.Backend() == AudioBackend::OpenAL || device.Backend() == AudioBackend::Null);
  AudioPlayer player(&device);
  // Two seconds is far longer than the single update below, so the sound cannot have run out by
  // itself.
  player.SetClip(Sine("tone", 2.f, 441.f));
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  device.Update(1.f / 60);
  EXPECT_TRUE(player.IsPlaying());
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  std::printf("backend %s (%s)\n", AudioBackendName(device.Backend()), device.DeviceName().c_str());
}

}  // namespace
}  // namespace rt
