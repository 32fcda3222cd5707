// The audio source component as a scene uses it: what it plays is what the loopback mix hears.
#include "runtime/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/audio/audio_clip_field.h"
#include "runtime/audio/audio_clip_library.h"
#include "runtime/audio/audio_output.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace rt {
namespace {

constexpr int kRate = 44100;

// Each tone has the same 441 Hz pitch, so tones started in the same frame are in phase and their
// levels simply add.
AudioClipPtr Tone(const char* name, float seconds, float amp = 0.4f) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(6.2831853f * 441.f * i / kRate);
  return AudioClip::Make(name, std::move(s));
}

// Takes the whole buffer, so callers choose the stretch to measure through what they capture. An
// empty buffer gives 0.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (output.device().Backend() != AudioBackend::Loopback) GTEST_SKIP() << "OpenAL loopback is not available";
    // The mix is rendered as the world's frames run, and without capture there would be nothing
    // for the tests to collect.
    output.device().SetCapture(true);
  }
  AudioSource* Source() {
    auto* s = world.Object("Speaker")->AddComponent<AudioSource>();
    // Switched off so that a test decides itself when the source starts.
    s->playOnAwake = false;
    return s;
  }
  // The mix of the next `seconds` of frames.
  std::vector<float> Listen(double seconds) {
    // Drops what earlier frames left in the buffer, so the result covers the requested stretch and
    // nothing before it.
    output.device().TakeCaptured();
    world.RunFor(seconds);
    return output.device().TakeCaptured();
  }

  testing_support::TestWorld world;
  // Declared after the world, so it is destroyed first, while the world and its components still
  // exist.
  AudioOutput output{AudioDeviceDesc{.mode = AudioDeviceDesc::Mode::Loopback, .sampleRate = kRate}};
  AudioClipPtr tone = Tone("tone", 0.5f);
};

TEST_F(AudioSourceTest, OneShotsOverlapTheOwnClipAtTheirVolumeScale) {
  AudioSource* s = Source();
  s->PlayOneShot(tone, 0.5f);
  // The tone's amplitude of 0.4 at scale 0.5 gives 0.2.
  EXPECT_NEAR(Peak(Listen(0.2)), 0.2f, 0.01f);
  // With the 0.2 s before it, this makes 0.6 s, more than the 0.5 s tone.
  Listen(0.4);  // the one-shot is over
  EXPECT_FALSE(s->isPlaying());
  s->SetClip(tone);
  s->Play();
  s->PlayOneShot(tone, 1.f);  // in phase with the own clip: the levels add up
  EXPECT_NEAR(Peak(Listen(0.2)), 0.8f, 0.02f);
}

TEST_F(AudioSourceTest, StopSilencesTheOwnClipAndEveryOneShot) {
  AudioSource* s = Source();
  s->SetClip(Tone("long", 3.f));
  s->Play();
  s->PlayOneShot(tone);
  world.Frame();
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // This frame takes in any short fade that follows Stop. Listen then discards it, which is why
  // the peak can be compared with exactly zero.
  world.Frame();
  EXPECT_EQ(Peak(Listen(0.1)), 0.f);
}

// The new volume must reach a clip that is already running: 0.4 * 0.25 = 0.1. The frame after the
// change keeps the transition out of the measured stretch.
TEST_F(AudioSourceTest, VolumeAndPitchApplyToWhatPlays) {
  AudioSource* s = Source();
  s->SetClip(Tone("long", 3.f));
  s->Play();
  world.Frame();
  s->SetVolume(0.25f);
  world.Frame();
  EXPECT_NEAR(Peak(Listen(0.1)), 0.1f, 0.01f);
  s->Stop();
  s->SetPitch(2.f);
  s->PlayOneShot(tone);  // half a second at pitch 2 lasts a quarter
  world.RunFor(0.2);
  // No clip of its own plays after the Stop above, so isPlaying of the component counts one-shots
  // as well, unlike IsPlaying of AudioPlayer.
  EXPECT_TRUE(s->isPlaying());
  world.RunFor(0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnClipFromItsBeginning) {
  AudioSource* s = Source();
  s->SetClip(Tone("long", 3.f));
  s->Play();
  world.RunFor(1.0);
  // Playback moves in whole frames, so the position is compared with some slack.
  EXPECT_NEAR(s->time(), 1.0f, 0.05f);
  s->Play();
  EXPECT_LT(s->time(), 0.05f);
}

// The flag is left at its default here, which is to play on awake. The object is inactive while
// the component is added and set up, so switching it on is what starts the clip.
TEST_F(AudioSourceTest, APlayOnAwakeSourcePlaysWhenSwitchedOnAndStopsWhenSwitchedOff) {
  SceneObject* o = world.Object("Music");
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(tone);
  s->SetLoop(true);
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  world.RunFor(1.0);  // longer than the clip: it loops
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

// No audio output exists in this test, so Play and PlayOneShot have nowhere to go and must do no
// harm. The volume of 3 is still clamped to 1 and can be read back.
TEST(AudioSourceWithoutOutput, KeepsItsSettingsSilently) {
  testing_support::TestWorld world;
  auto* s = world.Object("Speaker")->AddComponent<AudioSource>();
  s->SetClip(AudioClipLibrary::Find("pop"));
  s->SetVolume(3.f);
  s->Play();
  s->PlayOneShot(s->clip(), 0.5f);
  world.Frame();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume(), 1.f);
}

// Scene data names clips: the built-in set by name, WAV files by a path under assets/.
class AudioClipFieldTest : public ::testing::Test {
 protected:
  // The asset root is shared by the whole process, so TearDown resets it and later tests do not
  // look into the folder of this one.
  void SetUp() override { AudioClipNames::SetAssetRoot(folder.path()); }
  void TearDown() override { AudioClipNames::SetAssetRoot({}); }
  // Reads the value through the registered field, found by name, so the test meets the same checks
  // as a scene file would. The pointer names the place that the error text starts with.
  bool Read(const Json& value, AudioSource& s, std::string& error) {
    FieldContext ctx;
    ctx.pointer = "/clip";
    bool ok = Registry::Get().Find("AudioSource")->FindField("clip")->read(s, value, ctx);
    error = ctx.error;
    return ok;
  }

  testing_support::TempFolder folder;
  testing_support::TestWorld world;
};

TEST_F(AudioClipFieldTest, NamesBuiltInClipsAndWavFilesUnderAssets) {
  auto* s = world.Object("Speaker")->AddComponent<AudioSource>();
  std::string error;
  ASSERT_TRUE(Read("glass", *s, error)) << error;
  EXPECT_EQ(s->clip()->Name(), "glass");

  // The clip is named by its path from the asset root, so the file is placed in assets/sounds
  // below the temporary folder.
  std::filesystem::create_directories(folder / "assets/sounds");
  ASSERT_TRUE(Tone("horn", 0.1f)->SaveWav((folder / "assets/sounds/horn.wav").string()));
  ASSERT_TRUE(Read("assets/sounds/horn.wav", *s, error)) << error;
  EXPECT_EQ(s->clip()->SampleCount(), static_cast<int>(0.1f * kRate));
  // Writing the field gives back the path it was read from, not the clip's own name, so the saved
  // value can be loaded again.
  EXPECT_EQ(Registry::Get().Find("AudioSource")->FindField("clip")->write(*s), Json("assets/sounds/horn.wav"));
}

TEST_F(AudioClipFieldTest, RejectsUnknownNamesAndPathsOutsideAssets) {
  std::filesystem::create_directories(folder / "assets");
  // The file really exists one level above assets/, so the cases that name it fail because of
  // where it lies and not because it is missing.
  ASSERT_TRUE(Tone("outside", 0.1f)->SaveWav((folder / "outside.wav").string()));
  auto* s = world.Object("Speaker")->AddComponent<AudioSource>();
  struct Case {
    Json value;
    const char* expected;
  };
  // The second case begins with assets/ but climbs out again through "..", so a check of the
  // prefix alone would let it pass. The fourth gives the same file as a full path, and the last is
  // not a string at all.
  for (const Case& c : {Case{"kazoo", "a built-in audio clip (pull, launch"},
                        Case{"assets/../outside.wav", "WAV file path under assets/"},
                        Case{"outside.wav", "WAV file path under assets/"},
                        Case{(folder / "outside.wav").string(), "WAV file path under assets/"},
                        Case{"assets/missing.wav", "an existing WAV file"}, Case{7, "an audio clip name or null"}}) {
    std::string error;
    EXPECT_FALSE(Read(c.value, *s, error)) << c.value;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message must begin with the place of the value, followed by what was expected there.
    EXPECT_EQ(error.rfind("/clip: ", 0), 0u) << error;
    // One source is used for all cases, so this also shows that no earlier rejected value left a
    // clip behind.
    EXPECT_EQ(s->clip(), nullptr);
  }
}

}  // namespace
}  // namespace rt
