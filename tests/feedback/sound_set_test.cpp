/*
 * Checks the generated sound clips by measuring their samples instead of comparing them with
 * recordings. Peak gives the loudest sample, Rms the level over a span and CrossingRate a rough
 * pitch or brightness, and the tests compare these between clips or between parts of one clip.
 * Most bounds are deliberately loose, so a sound can be retuned as long as its character holds.
 * Clip names, their order and the sample rate are exact, and so is the repeatability of a seed.
 */
#include "feedback/sound_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/core/log.h"

namespace game {
namespace {

using rt::AudioClip;
using rt::AudioClipPtr;
using rt::MemoryLog;

// Takes absolute values, so a clip that swings further below zero than above is measured
// correctly.
float Peak(const AudioClip& c) {
  float p = 0;
  for (float v : c.Samples()) p = std::max(p, std::abs(v));
  return p;
}

// Zero crossings per second over a span: a rough brightness measure (about twice the dominant frequency).
float CrossingRate(const AudioClip& c, float from = 0, float to = 1e9f) {
  const auto& s = c.Samples();
  std::size_t a = static_cast<std::size_t>(from * c.SampleRate());
  // Clamped to the clip's end, which is why the huge default for the end time means the whole
  // clip.
  std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * c.SampleRate()));
  int n = 0;
  // Zero counts as positive, so silence adds no crossings. A 440 Hz sine crosses twice per cycle
  // and gives about 880 per second.
  for (std::size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n / (static_cast<float>(b - a) / c.SampleRate());
}

float Rms(const AudioClip& c, float from, float to) {
  const auto& s = c.Samples();
  std::size_t a = static_cast<std::size_t>(from * c.SampleRate());
  std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * c.SampleRate()));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += s[i] * s[i];
  // The divisor is at least 1, so an empty span yields 0 instead of dividing by zero.
  return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, b - a)));
}

TEST(SoundSet, HasTheGameSet) {
  const std::vector<std::string> expected{"pull", "launch", "pop", "hop", "crash", "break", "thud", "glass", "chime",
                                          "levitate", "cheer", "surprise", "boost", "click", "coin", "splash", "win", "fail"};
  // Compares order as well as content, so inserting or moving a name fails here.
  EXPECT_EQ(SoundSet::Names(), expected);
  const SoundSet& set = SoundSet::Shared();
  ASSERT_EQ(set.All().size(), expected.size());
  for (const std::string& name : expected) {
    AudioClipPtr clip = set.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), 44100) << name;
    EXPECT_GT(clip->Length(), 0.02f) << name;
    EXPECT_LT(clip->Length(), 6.f) << name;
    EXPECT_GT(Peak(*clip), 0.5f) << name;
    EXPECT_LE(Peak(*clip), 1.f) << name;
    EXPECT_TRUE(std::all_of(clip->Samples().begin(), clip->Samples().end(), [](float v) { return std::isfinite(v); })) << name;
  }
}

// Two sets built with the default seed must match sample for sample. The glass clip stands for
// those whose content depends on the seed.
TEST(SoundSet, SameSeedSameSamplesOtherSeedOtherNoise) {
  SoundSet a, b, c(99);
  for (std::size_t i = 0; i < a.All().size(); ++i) EXPECT_EQ(a.All()[i]->Samples(), b.All()[i]->Samples()) << a.All()[i]->Name();
  EXPECT_NE(a.Find("glass")->Samples(), c.Find("glass")->Samples());
}

TEST(SoundSet, UnknownNameIsNullAndLogged) {
  MemoryLog log;
  EXPECT_FALSE(SoundSet::Shared().Find("kazoo"));
  EXPECT_TRUE(log.Contains("no clip named 'kazoo'"));
  EXPECT_FALSE(SoundSet::Generate("kazoo"));
  EXPECT_FALSE(SoundSet::Shared().Has("kazoo"));
  EXPECT_TRUE(SoundSet::Shared().Has("coin"));
}

TEST(SoundSet, ShortCuesAreShortAndJinglesLonger) {
  const SoundSet& set = SoundSet::Shared();
  EXPECT_LT(set.Find("click")->Length(), 0.1f);
  EXPECT_LT(set.Find("pop")->Length(), 0.2f);
  EXPECT_LT(set.Find("thud")->Length(), 0.5f);
  EXPECT_GT(set.Find("win")->Length(), 1.f);
  EXPECT_GT(set.Find("fail")->Length(), 1.f);
  EXPECT_GT(set.Find("levitate")->Length(), 3.f);
}

TEST(SoundSet, ThudIsLowAndGlassIsBright) {
  const SoundSet& set = SoundSet::Shared();
  // 400 crossings per second correspond to a tone of about 200 Hz, and the 4000 below to about
  // 2000 Hz.
  EXPECT_LT(CrossingRate(*set.Find("thud")), 400.f);
  EXPECT_GT(CrossingRate(*set.Find("glass")), 4000.f);
  EXPECT_GT(CrossingRate(*set.Find("glass")), 10 * CrossingRate(*set.Find("thud")));
}

TEST(SoundSet, BoostAndHopRiseInPitch) {
  const SoundSet& set = SoundSet::Shared();
  const AudioClip& boost = *set.Find("boost");
  EXPECT_GT(CrossingRate(boost, 0.45f, 0.6f), 1.5f * CrossingRate(boost, 0.05f, 0.2f));
  const AudioClip& hop = *set.Find("hop");
  // The two windows differ in length, which is harmless because the crossings are divided by the
  // duration.
  EXPECT_GT(CrossingRate(hop, 0.15f, 0.25f), 1.5f * CrossingRate(hop, 0.0f, 0.08f));
}

TEST(SoundSet, FailFallsWhereWinRises) {
  const SoundSet& set = SoundSet::Shared();
  const AudioClip& fail = *set.Find("fail");
  EXPECT_LT(CrossingRate(fail, 1.2f, 1.8f), CrossingRate(fail, 0.05f, 0.3f));
  const AudioClip& win = *set.Find("win");
  // Within 0.11 seconds one crossing more or less shifts the rate by about 9 per second, so this
  // only works for clearly separate notes.
  EXPECT_GT(CrossingRate(win, 0.27f, 0.38f), CrossingRate(win, 0.01f, 0.12f));
}

TEST(SoundSet, OneShotsDieAwayAndTheLoopDoesNot) {
  const SoundSet& set = SoundSet::Shared();
  for (const char* name : {"crash", "thud", "glass", "chime", "coin", "splash", "pop"}) {
    const AudioClip& c = *set.Find(name);
    // Compares the last fifth of the clip with the first: for a one second clip, 0.8 to 1.0
    // against 0 to 0.2. The tail must be below a quarter of the opening level.
    EXPECT_LT(Rms(c, c.Length() * 0.8f, c.Length()), 0.25f * Rms(c, 0, c.Length() * 0.2f)) << name;
  }
  // The loop's end runs on into its start: no gap or click at the seam.
  const AudioClip& loop = *set.Find("levitate");
  // Both ends must be audible, because a clip that faded to silence at the seam would pass the
  // sample comparison below.
  EXPECT_GT(Rms(loop, loop.Length() - 0.1f, loop.Length()), 0.05f);
  EXPECT_GT(Rms(loop, 0, 0.1f), 0.05f);
  EXPECT_LT(std::abs(loop.Samples().back() - loop.Samples().front()), 0.05f);
}

TEST(SoundSet, CheerIsSustainedNoise) {
  const AudioClip& cheer = *SoundSet::Shared().Find("cheer");
  EXPECT_GT(cheer.Length(), 1.5f);
  // The later stretch must keep at least half the earlier level, which a decaying burst would not.
  EXPECT_GT(Rms(cheer, 0.6f, 1.2f), 0.5f * Rms(cheer, 0.2f, 0.6f));
  EXPECT_GT(CrossingRate(cheer, 0.5f, 1.f), 1000.f);
}

}  // namespace
}  // namespace game
