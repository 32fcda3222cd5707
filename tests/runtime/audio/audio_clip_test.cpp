/*
 * Builds WAV files in memory byte by byte and checks how AudioClip decodes, saves and rejects
 * them. One helper writes a complete file from header values and samples; the tests then read it
 * as it is, or damage it by changing bytes, cutting it short or giving header values that the
 * loader refuses. Rejections are checked through both the empty result and the captured log, which
 * must name the source and the reason.
 */
#include "runtime/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runtime/core/log.h"

namespace rt {
namespace {

// Writes a 44-byte header followed by the samples. The samples are stored as 16-bit values
// whatever the bits argument says, so passing 8 changes what the header claims and not the data.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  // WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
  auto u16 = [&](std::uint16_t v) { out.push_back(v & 0xff); out.push_back(v >> 8); };
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own tag and size field, hence 36 and not 44 on top of the data
  // bytes.
  tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
  tag("fmt "); u32(16); u16(format); u16(channels); u32(rate); u32(rate * channels * bits / 8);
  u16(static_cast<std::uint16_t>(channels * bits / 8)); u16(bits);
  tag("data"); u32(dataBytes);
  // The cast keeps the bit pattern of negative samples: -32768 becomes 0x8000 and is written as 00
  // 80.
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

// No rate is passed, so the clip uses 44100, and 22050 / 44100 gives half a second.
TEST(AudioClip, LengthIsSamplesOverRate) {
  AudioClip clip("tone", std::vector<float>(22050, 0.f));
  EXPECT_EQ(clip.SampleRate(), 44100);
  EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
  EXPECT_EQ(clip.Name(), "tone");
}

// Samples are scaled by 1/32768: 16384 gives 0.5 and -32768 gives exactly -1.
TEST(AudioClip, ReadsMono16) {
  auto clip = AudioClip::LoadWavFromMemory(Wav(1, 1, 22050, 16, {0, 16384, -32768, 32767}), "mono.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->SampleRate(), 22050);
  ASSERT_EQ(clip->SampleCount(), 4);
  EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->Samples()[2], -1.f);
}

// The four values are two left and right pairs, and each pair is averaged: (16384 + 0) / 2 / 32768
// = 0.25, and two times -16384 gives -0.5.
TEST(AudioClip, MixesStereoDownToMono) {
  auto clip = AudioClip::LoadWavFromMemory(Wav(1, 2, 44100, 16, {16384, 0, -16384, -16384}), "stereo.wav");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->SampleCount(), 2);
  EXPECT_FLOAT_EQ(clip->Samples()[0], 0.25f);
  EXPECT_FLOAT_EQ(clip->Samples()[1], -0.5f);
}

TEST(AudioClip, SavesAndLoadsAFileNamedAfterItsStem) {
  std::vector<float> samples;
  for (int i = 0; i < 441; ++i) samples.push_back(0.5f * std::sin(i * 0.1f));
  AudioClip clip("x", samples);
  auto path = std::filesystem::temp_directory_path() / "rt_audio_clip_test_pop.wav";
  ASSERT_TRUE(clip.SaveWav(path.string()));
  auto loaded = AudioClip::LoadWav(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Name(), "rt_audio_clip_test_pop");
  ASSERT_EQ(loaded->SampleCount(), 441);
  // The file holds 16-bit samples, so rounding moves the values slightly; 1/16000 allows about two
  // steps of 1/32768.
  for (int i = 0; i < 441; ++i) EXPECT_NEAR(loaded->Samples()[i], samples[i], 1.f / 16000);
}

// The first member labels a failing case in the test output; the last is text that the logged
// message must contain.
struct BadWav {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* reason;
};

std::vector<BadWav> BadWavs() {
  auto good = Wav(1, 1, 44100, 16, {1, 2, 3, 4});
  auto notRiff = good; notRiff[0] = 'X';
  auto notWave = good; notWave[8] = 'X';
  // The first 36 bytes are the 12-byte RIFF header and the 24-byte fmt chunk, so the file ends
  // just before the data tag.
  auto noData = std::vector<std::uint8_t>(good.begin(), good.begin() + 36);
  // Cutting at 24 leaves the fmt chunk header and 4 of the 16 bytes it promises.
  auto truncatedFmt = std::vector<std::uint8_t>(good.begin(), good.begin() + 24);
  return {
      {"empty", {}, "too short"},
      {"not riff", notRiff, "not a RIFF file"},
      {"not wave", notWave, "not WAVE"},
      {"no data chunk", noData, "no data chunk"},
      {"truncated fmt", truncatedFmt, "truncated fmt chunk"},
      {"8-bit", Wav(1, 1, 44100, 8, {1, 2}), "8-bit samples"},
      {"float", Wav(3, 1, 44100, 16, {1, 2}), "unsupported encoding 3"},
      {"three channels", Wav(1, 3, 44100, 16, {1, 2, 3}), "3 channels"},
      {"zero rate", Wav(1, 1, 0, 16, {1, 2}), "bad sample rate"},
  };
}

TEST(AudioClip, RejectsBadDataNamingTheSource) {
  for (const BadWav& c : BadWavs()) {
    // A new log for each case lets the count of one entry below apply to that case alone. It is
    // asserted because the next line reads the first entry.
    MemoryLog log;
    EXPECT_FALSE(AudioClip::LoadWavFromMemory(c.bytes, "sounds/bad.wav")) << c.what;
    ASSERT_EQ(log.entries().size(), 1u) << c.what;
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error) << c.what;
    EXPECT_TRUE(log.Contains("'sounds/bad.wav'")) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what << ": " << log.entries()[0].message;
  }
}

TEST(AudioClip, MissingFileIsAnErrorNamingIt) {
  MemoryLog log;
  EXPECT_FALSE(AudioClip::LoadWav("/no/such/dir/sound.wav"));
  EXPECT_TRUE(log.Contains("'/no/such/dir/sound.wav'"));
}

// Passes if the loader gets through damaged input without crashing; whether a file is accepted
// does not matter. The fixed seed makes the same 2000 files on each run, so a failure can be
// repeated.
TEST(AudioClip, SurvivesGarbage) {
  Log::SetStderrEnabled(false);
  auto good = Wav(1, 2, 44100, 16, {1, 2, 3, 4, 5, 6});
  std::uint32_t x = 12345;
  for (int round = 0; round < 2000; ++round) {
    auto bytes = good;
    for (int k = 0; k < 4; ++k) {
      x = x * 1664525u + 1013904223u;
      // The top byte of the generator supplies the new value and the bits above the lowest eight
      // choose the position. Two of the four writes may hit the same byte.
      bytes[(x >> 8) % bytes.size()] = static_cast<std::uint8_t>(x >> 24);
    }
    x = x * 1664525u + 1013904223u;
    // The new length runs from 0 up to and including the full size, so both empty and uncut files
    // can occur.
    bytes.resize((x >> 8) % (bytes.size() + 1));
    (void)AudioClip::LoadWavFromMemory(bytes, "garbage");
  }
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace rt
