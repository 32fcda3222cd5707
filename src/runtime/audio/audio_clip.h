#pragma once
// A sound as mono float PCM in [-1, 1], loaded from a WAV file or made in code.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  static AudioClipPtr Make(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  // 16-bit PCM, mono or stereo (stereo is mixed down). On bad data: logs an error naming the file,
  // returns null. The clip is named after the file's stem ("sounds/pop.wav" -> "pop").
  static AudioClipPtr LoadWav(const std::string& path);
  // Same parser over bytes in memory; `sourceName` names the data in errors and becomes the clip's name.
  static AudioClipPtr LoadWavFromMemory(std::span<const std::uint8_t> bytes, const std::string& sourceName);

  // Writes 16-bit PCM mono; false (and an error in the log) when the file cannot be written.
  bool SaveWav(const std::string& path) const;
  std::vector<std::uint8_t> EncodeWav() const;

  const std::string& Name() const { return name_; }
  const std::vector<float>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  int SampleCount() const { return static_cast<int>(samples_.size()); }
  // Seconds at pitch 1.
  float Length() const;

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_ = kDefaultSampleRate;
};

}  // namespace rt
