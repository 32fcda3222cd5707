// Sound cues as the player hears and feels them: which clip plays how, the haptic pulses, the stored sound switch.
#include "feedback/audio_manager.h"

#include <gtest/gtest.h>

#include "runtime/assets/registry.h"
#include "runtime/audio/audio_observer.h"
#include "runtime/audio/audio_output.h"
#include "runtime/audio/haptics.h"
#include "runtime/core/random.h"
#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace game {
namespace {

using rt::AudioCallKind;
using Kind = rt::Haptics::Kind;

// Plays cues through an AudioManager on a null audio device and compares what two recorders
// caught: the calls made on the audio side and the haptic pulses. The manager takes its sound
// switch from the key-value store, so a test that needs a certain stored value writes it before
// calling Manager(). Tests clear the call recorder after setup, so that only the calls under test
// are compared; the pulses are gathered from the start of the test.
struct Heard {
  AudioCallKind kind;
  std::string clip;
  float volumeScale;
  // Kind and clip must match exactly, the volume scale within a millionth. Pitch is not part of
  // the comparison, so the random-cue test reads the raw calls instead.
  bool operator==(const Heard& o) const {
    return kind == o.kind && clip == o.clip && std::abs(volumeScale - o.volumeScale) < 1e-6f;
  }
};

// Lets GoogleTest print readable calls when two lists differ.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << rt::AudioCallKindName(h.kind) << " " << h.clip << " x" << h.volumeScale;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::KeyValueStore::Open(folder / "store.sqlite"); }
  void TearDown() override { rt::KeyValueStore::Close(); }

  // A scene with the manager and its source, as a level has them.
  AudioManager* Manager() {
    // May be called several times in one test: each call adds another manager to the same world,
    // as a later scene would, and points `source` at the newest one. Play on awake is off so that
    // the source starts nothing by itself.
    rt::SceneObject* o = world.Object("AudioManager");
    source = o->AddComponent<rt::AudioSource>();
    source->playOnAwake = false;
    auto* m = o->AddComponent<AudioManager>();
    m->audioSource = source;
    return m;
  }
  std::vector<Heard> Calls() const {
    std::vector<Heard> out;
    for (const rt::AudioCall& c : recorder.calls()) out.push_back({c.kind, c.clip, c.volumeScale});
    return out;
  }

  // Declared first, so the folder is destroyed last, after the world and the recorders.
  testing_support::TempFolder folder;
  testing_support::TestWorld world;
  rt::AudioOutput output{rt::AudioDeviceDesc{.mode = rt::AudioDeviceDesc::Mode::Null}};
  rt::AudioCallRecorder recorder;
  rt::HapticsRecorder haptics;
  rt::AudioSource* source = nullptr;
};

// Empty lists are expectations too: the cue must make no call or no pulse.
struct CueCase {
  int cue;
  std::vector<Heard> heard;
  std::vector<Kind> pulses;
};

class AudioManagerCues : public AudioManagerTest, public ::testing::WithParamInterface<CueCase> {};

TEST_P(AudioManagerCues, PlayTheirClipTheirWay) {
  AudioManager* m = Manager();
  // Any value but 1 would do: the last check shows that PlayAudio sets the volume back to 1, even
  // for cues -1 and 13, which play nothing.
  source->SetVolume(0.3f);
  recorder.Clear();
  m->PlayAudio(GetParam().cue);
  EXPECT_EQ(Calls(), GetParam().heard);
  EXPECT_EQ(haptics.kinds(), GetParam().pulses);
  EXPECT_FLOAT_EQ(source->volume(), 1.f);
}

constexpr auto Play = AudioCallKind::Play;
constexpr auto Shot = AudioCallKind::OneShot;
constexpr auto Stop = AudioCallKind::Stop;

// Cue 2 is absent because part of it is random; it has its own test. Cues 4 and 8 stop the source
// before their one-shot, and that order is checked. Only 8 and 9 pulse. -1 and 13 lie just outside
// the range 0 to 12 and must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioManagerCues,
    ::testing::Values(CueCase{0, {{Play, "boost", 1}}, {}}, CueCase{1, {{Shot, "levitate", 1}}, {}},
                      CueCase{3, {{Shot, "crash", 1}}, {}}, CueCase{4, {{Stop, "", 1}, {Shot, "break", 1}}, {}},
                      CueCase{5, {{Shot, "hop", 0.7f}}, {}}, CueCase{6, {{Shot, "pop", 1}}, {}},
                      CueCase{7, {{Shot, "pull", 1}}, {}},
                      CueCase{8, {{Stop, "", 1}, {Shot, "launch", 1}}, {Kind::LightImpact}},
                      CueCase{9, {{Shot, "chime", 1}}, {Kind::HeavyImpact}}, CueCase{10, {{Shot, "cheer", 1}}, {}},
                      CueCase{11, {{Shot, "glass", 1}}, {}}, CueCase{12, {{Shot, "surprise", 0.5f}}, {}},
                      CueCase{-1, {}, {}}, CueCase{13, {}, {}}));

TEST_F(AudioManagerTest, TheHitCuePlaysBothHitSoundsAndARandomOneAtOnce) {
  AudioManager* m = Manager();
  std::set<std::string> thirds;
  // The first two sounds are fixed and the third is drawn at random. Fixed seeds make the run
  // repeatable, and twenty of them give both outcomes a chance to turn up.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    rt::Random::InitState(seed);
    recorder.Clear();
    m->PlayAudio(2);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (Heard{Shot, "thud", 1}));
    EXPECT_EQ(calls[1], (Heard{Shot, "crash", 1}));
    thirds.insert(calls[2].clip);
  }
  EXPECT_EQ(thirds, (std::set<std::string>{"thud", "crash"}));  // the pick may repeat either
}

TEST_F(AudioManagerTest, WithSoundSwitchedOffNoCueSoundsOrPulsesButDirectPulsesStillGoOut) {
  rt::KeyValueStore::SetInt("AudioEnabled", 0);
  AudioManager* m = Manager();
  source->SetVolume(0.3f);
  recorder.Clear();
  // Covers the cues 0 to 12 and one number past either end; the call without an argument is the
  // random cue.
  for (int cue = -1; cue <= 13; ++cue) m->PlayAudio(cue);
  m->PlayAudio();
  EXPECT_TRUE(recorder.calls().empty());
  // Still 0.3: with the switch off, a cue leaves even the volume alone.
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
  EXPECT_TRUE(haptics.kinds().empty());
  // A boost pad, an obstacle, a glass and a boarding bot pulse the device directly.
  for (Kind k : {Kind::Success, Kind::Failure, Kind::HeavyImpact, Kind::MediumImpact}) rt::Haptics::Play(k);
  EXPECT_EQ(haptics.kinds(), (std::vector<Kind>{Kind::Success, Kind::Failure, Kind::HeavyImpact, Kind::MediumImpact}));
}

TEST_F(AudioManagerTest, TheSwitchIsStoredAndReadBackByTheNextScene) {
  struct Case {
    int stored;  // -1: no key
    bool on;
  };
  // Only 1 means on. A missing key counts as on and is written back as 1, while a stored 5 counts
  // as off and stays 5.
  for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{5, false}}) {
    rt::KeyValueStore::DeleteAll();
    if (c.stored >= 0) rt::KeyValueStore::SetInt("AudioEnabled", c.stored);
    AudioManager* m = Manager();
    EXPECT_EQ(m->audioEnabled(), c.on) << c.stored;
    EXPECT_EQ(rt::KeyValueStore::GetInt("AudioEnabled", -1), c.stored < 0 ? 1 : c.stored);
    EXPECT_EQ(AudioManager::instance.get(), m);
  }
  rt::KeyValueStore::DeleteAll();
  AudioManager* m = Manager();
  m->ToggleAudioSource();
  EXPECT_FALSE(m->audioEnabled());
  EXPECT_EQ(rt::KeyValueStore::GetInt("AudioEnabled", -1), 0);
  // The toggle has also saved the store, so the choice does not hang on a later save.
  EXPECT_FALSE(rt::KeyValueStore::HasUnsavedChanges());
  EXPECT_FALSE(Manager()->audioEnabled());  // the next scene's manager reads it
  m->ToggleAudioSource();
  EXPECT_TRUE(m->audioEnabled());
  EXPECT_EQ(rt::KeyValueStore::GetInt("AudioEnabled", -1), 1);
}

// The second call replaces the cue number the first one is waiting to play, but not its timer. Cue
// 9, due after 0.1 s, therefore comes out as cue 5, and cue 5 plays again when its own 0.5 s are
// over. No pulse is recorded, since cue 9 would have given a heavy one.
TEST_F(AudioManagerTest, TwoDelayedCuesWithinTheDelayBothPlayTheSecond) {
  AudioManager* m = Manager();
  recorder.Clear();
  m->PlayDelayed(9, 0.1f);
  world.Frames(3);
  m->PlayDelayed(5, 0.5f);
  world.RunFor(0.2);
  EXPECT_EQ(Calls(), (std::vector<Heard>{{Shot, "hop", 0.7f}}));
  EXPECT_TRUE(haptics.kinds().empty());
  world.RunFor(0.5);
  EXPECT_EQ(Calls(), (std::vector<Heard>{{Shot, "hop", 0.7f}, {Shot, "hop", 0.7f}}));
}

TEST_F(AudioManagerTest, CueZeroRestartsItsClipAndCuesFourAndEightStopIt) {
  AudioManager* m = Manager();
  // The clip must outlast the 0.3 s played below, or the position check would read a clip that has
  // already ended.
  ASSERT_GT(m->audioClips[0]->Length(), 0.4f);
  for (int stopper : {4, 8}) {
    m->PlayAudio(0);
    world.RunFor(0.3);
    EXPECT_NEAR(source->time(), 0.3f, 0.03f);
    m->PlayAudio(0);
    EXPECT_LT(source->time(), 0.02f);  // from its beginning again
    world.Frame();
    m->PlayAudio(stopper);
    // The position belongs to the source's own clip and falls to 0 when that stops, whereas
    // isPlaying also counts one-shots. That is why the two checks differ.
    EXPECT_EQ(source->time(), 0.f) << stopper;  // the own clip no longer plays
    EXPECT_TRUE(source->isPlaying());            // the cue's own sound does
  }
}

TEST_F(AudioManagerTest, TheRandomCueLeavesItsPitchOnTheSource) {
  AudioManager* m = Manager();
  rt::Random::InitState(7);
  recorder.Clear();
  m->PlayAudio();
  ASSERT_EQ(recorder.calls().size(), 1u);
  const rt::AudioCall shot = recorder.calls()[0];
  std::vector<std::string> firstSix;
  for (int i = 0; i < 6; ++i) firstSix.push_back(m->audioClips[static_cast<size_t>(i)]->Name());
  // The random cue draws from the first six clips only.
  EXPECT_NE(std::find(firstSix.begin(), firstSix.end(), shot.clip), firstSix.end());
  EXPECT_GE(shot.pitch, 0.95f);
  EXPECT_LE(shot.pitch, 1.05f);
  m->PlayAudio(11);
  // Playing a numbered cue does not reset the pitch, so cue 11 sounds at whatever the random cue
  // last chose.
  EXPECT_FLOAT_EQ(recorder.calls().back().pitch, shot.pitch);
}

TEST_F(AudioManagerTest, TheSpaceKeyPlaysTheLevitatingMusic) {
  Manager();
  world.Frame();
  recorder.Clear();
  // The key is queued for the coming frame, so nothing is heard until frames run. Two are run, and
  // the press must still give exactly one shot.
  world.input().Key(world.nextFrameTime(), rt::KeyCode::Space);
  world.Frames(2);
  EXPECT_EQ(Calls(), (std::vector<Heard>{{Shot, "levitate", 1}}));
}

TEST_F(AudioManagerTest, MissingClipsPlayWhatExistsAndAreReportedOnce) {
  AudioManager* m = Manager();
  // Leaves indices 0 to 8, so cue 9 has no clip, and the next line leaves a single hit sound.
  m->audioClips.resize(9);
  m->hitEffectSounds.resize(1);
  recorder.Clear();
  m->PlayAudio(9);
  m->PlayAudio(9);
  m->PlayAudio(2);
  // The pulse does not depend on the clip: both plays of cue 9 still give theirs.
  EXPECT_EQ(haptics.kinds(), (std::vector<Kind>{Kind::HeavyImpact, Kind::HeavyImpact}));
  // Cue 2 loses its second sound, and its random pick can only be the remaining thud, which makes
  // two thuds.
  EXPECT_EQ(Calls(), (std::vector<Heard>{{Shot, "thud", 1}, {Shot, "thud", 1}}));
  // Cue 9 was played twice but reported once. The count is kept per list and index, as the
  // separate reports for hit sounds 1 and 0 show.
  EXPECT_EQ(world.log().Count("audioClips has no clip at index 9"), 1);
  EXPECT_EQ(world.log().Count("hitEffectSounds has no clip at index 1"), 1);
  m->hitEffectSounds.clear();
  m->PlayAudio(2);
  EXPECT_EQ(world.log().Count("hitEffectSounds has no clip at index 0"), 1);
}

TEST_F(AudioManagerTest, ScenesListTheClipsByName) {
  AudioManager* m = Manager();
  const rt::ComponentType* type = rt::Registry::Get().Find("AudioManager");
  ASSERT_NE(type, nullptr);
  rt::FieldContext ctx;
  // The field's place in the scene file, used as the start of an error: the bad second entry below
  // is reported at /audioClips/1.
  ctx.pointer = "/hitEffectSounds";
  ASSERT_TRUE(type->FindField("hitEffectSounds")->read(*m, rt::Json::parse(R"(["glass", "pop", "thud"])"), ctx));
  EXPECT_EQ(type->FindField("hitEffectSounds")->write(*m), rt::Json::parse(R"(["glass", "pop", "thud"])"));
  ctx.pointer = "/audioClips";
  EXPECT_FALSE(type->FindField("audioClips")->read(*m, rt::Json::parse(R"(["pop", "nope"])"), ctx));
  EXPECT_EQ(ctx.error.rfind("/audioClips/1: expected a built-in audio clip", 0), 0u) << ctx.error;
  // "pop" was valid, yet it was not taken over either: the list is replaced as a whole or not at
  // all.
  EXPECT_EQ(m->audioClips.size(), 13u);  // a list with a fault changes nothing
  // Operations are looked up by these names, so renaming one breaks whatever refers to it by name.
  for (const char* op : {"PlayAudio", "PlayAudioDelayed", "ToggleAudioSource"}) EXPECT_NE(type->FindOperation(op), nullptr);
}

}  // namespace
}  // namespace game
