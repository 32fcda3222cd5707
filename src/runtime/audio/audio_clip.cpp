/*
 * Converts between 16-bit PCM WAV data and clips that hold mono float samples. Loading walks the
 * RIFF chunks, checks the format and averages stereo down to one channel, while saving writes a
 * mono file with a 44-byte header. Load failures are logged and give a null clip. Finished clips
 * are shared as const, so their samples can have several users.
 */
#include "runtime/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "runtime/core/log.h"

namespace rt {
namespace {

// WAV numbers are little-endian. Building them from single bytes works on any host byte order and
// alignment.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
// Byte by byte: GCC 12 takes a four-byte range insert for an overflow when it inlines it (a false warning).
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

AudioClipPtr Fail(const std::string& source, const std::string& why) {
  Log::Error("AudioClip: cannot load '" + source + "': " + why);
  return nullptr;
}

// Gives "hit" for "sounds/hit.wav", and the path itself when there is no stem, as in "sounds/".
std::string StemOf(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  return stem.empty() ? path : stem;
}

constexpr std::uint16_t kFormatPcm = 1;
// Marks a header whose real format code sits further on, in its sub-format field.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// A zero or negative rate is replaced by the default, as Length() divides by it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

AudioClipPtr AudioClip::Make(std::string name, std::vector<float> samples, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

// Samples are mono, so their count over the rate gives seconds: 22050 samples at 44100 Hz last
// 0.5.
float AudioClip::Length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

// Parses under the full path so that error messages show it, then makes a second clip named after
// the file's stem.
AudioClipPtr AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "the file cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(path, "read error");
  AudioClipPtr clip = LoadWavFromMemory(bytes, path);
  if (!clip) return nullptr;
  return Make(StemOf(path), clip->Samples(), clip->SampleRate());
}

// Finds the fmt and data chunks in whatever order they come and skips the others. Format checks
// wait until the walk is over, so a missing chunk gets its own message.
AudioClipPtr AudioClip::LoadWavFromMemory(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
  const std::size_t size = bytes.size();
  const std::uint8_t* data = bytes.data();
  if (size < 12) return Fail(sourceName, "too short for a WAV header (" + std::to_string(size) + " bytes)");
  if (std::memcmp(data, "RIFF", 4) != 0) return Fail(sourceName, "not a RIFF file");
  if (std::memcmp(data + 8, "WAVE", 4) != 0) return Fail(sourceName, "RIFF file is not WAVE");

  std::optional<std::uint16_t> channels, bits;
  std::uint32_t rate = 0;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmBytes = 0;
  std::size_t pos = 12;
  // Requires a full 8-byte chunk header, which also keeps the subtraction for available from
  // wrapping below zero.
  while (pos + 8 <= size) {
    const std::uint8_t* chunk = data + pos;
    std::uint32_t chunkSize = ReadU32(chunk + 4);
    std::size_t body = pos + 8;
    std::size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || available < 16) return Fail(sourceName, "truncated fmt chunk");
      std::uint16_t format = ReadU16(data + body);
      // The sub-format identifier starts at byte 24 of the chunk body, and its first two bytes
      // hold the actual format code.
      if (format == kFormatExtensible && chunkSize >= 26 && available >= 26) format = ReadU16(data + body + 24);
      if (format != kFormatPcm) return Fail(sourceName, "unsupported encoding " + std::to_string(format) + " (need PCM)");
      channels = ReadU16(data + body + 2);
      rate = ReadU32(data + body + 4);
      bits = ReadU16(data + body + 14);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = data + body;
      pcmBytes = std::min<std::size_t>(chunkSize, available);  // a writer that never patched the size: take what is there
    }
    // A chunk claiming more bytes than remain has to be the last one, so there is no next header
    // to look for.
    if (chunkSize > available) break;
    // A 5-byte chunk is followed by one pad byte, so the next header starts 6 bytes after the body
    // begins.
    pos = body + chunkSize + (chunkSize & 1u);  // chunks are word aligned
  }
  if (!channels) return Fail(sourceName, "no fmt chunk");
  // bits is set in the same branch as channels, so the check above covers both.
  if (*bits != 16) return Fail(sourceName, std::to_string(*bits) + "-bit samples (need 16-bit PCM)");
  if (*channels != 1 && *channels != 2)
    return Fail(sourceName, std::to_string(*channels) + " channels (need mono or stereo)");
  if (rate == 0 || rate > 384000) return Fail(sourceName, "bad sample rate " + std::to_string(rate));
  if (!pcm) return Fail(sourceName, "no data chunk");

  const std::size_t frameBytes = 2u * *channels;
  // The division drops an incomplete last frame: 10 bytes of stereo give 2 frames of 4 bytes, and
  // 2 bytes are ignored.
  const std::size_t frames = pcmBytes / frameBytes;
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::uint8_t* f = pcm + i * frameBytes;
    float sum = 0.f;
    // Dividing by 32768 maps samples to -1 up to just below 1. A stereo frame of 16384 and 0 sums
    // to 0.5 and averages to 0.25.
    for (int c = 0; c < *channels; ++c) sum += static_cast<float>(static_cast<std::int16_t>(ReadU16(f + 2 * c))) / 32768.f;
    samples[i] = sum / static_cast<float>(*channels);
  }
  return Make(sourceName, std::move(samples), static_cast<int>(rate));
}

std::vector<std::uint8_t> AudioClip::EncodeWav() const {
  std::vector<std::uint8_t> out;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is 44 + dataBytes - 8.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, 1);
  PutU32(out, static_cast<std::uint32_t>(sampleRate_));
  // Bytes per second: one channel at two bytes per sample. The next value is the size of one
  // frame.
  PutU32(out, static_cast<std::uint32_t>(sampleRate_) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : samples_) {
    // Without the clamp, a sample beyond full scale would not fit in 16 bits. Scaling uses 32767
    // but loading divides by 32768, so 1.0 comes back as about 0.99997.
    float c = std::clamp(s, -1.f, 1.f);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.f))));
  }
  return out;
}

// Replaces an existing file. A failed open and a failed write both end in the check below.
bool AudioClip::SaveWav(const std::string& path) const {
  std::vector<std::uint8_t> bytes = EncodeWav();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    Log::Error("AudioClip: cannot write '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace rt
