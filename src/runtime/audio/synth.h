#pragma once
// Sound synthesis in code: a seeded noise source, filters, envelopes, tones and noise bursts mixed into a
// buffer, and the buffer made a clip. Deterministic for a seed (our own generator, no wall clock), so a set of
// sounds made from recipes is the same on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/audio/audio_clip.h"

namespace rt::synth {

constexpr float kRate = static_cast<float>(AudioClip::kDefaultSampleRate);
constexpr float kTwoPi = 6.28318530717958647692f;

// Our own generator: std distributions differ between standard libraries, and the sounds must not.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }
  std::uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  float White() { return Range(-1.f, 1.f); }

 private:
  std::uint64_t state_;
};

// A stable hash of a name (FNV-1a), to give each clip of a set its own noise.
std::uint64_t HashName(std::string_view name);

// RBJ biquad in transposed direct form II; coefficients may be reset per sample for sweeps.
struct Biquad {
  enum class Type { LowPass, HighPass, BandPass };
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

  void Set(Type type, float freq, float q) {
    freq = std::clamp(freq, 10.f, 0.45f * kRate);
    float w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2.f * q);
    float a0 = 1.f + alpha;
    switch (type) {
      case Type::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case Type::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case Type::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    b0 /= a0; b1 /= a0; b2 /= a0;
    a1 = -2.f * c / a0;
    a2 = (1.f - alpha) / a0;
  }
  float Process(float x) {
    float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

using Curve = std::function<float(float)>;  // of seconds since the event's start

struct Buffer {
  std::vector<float> s;
  bool wrap = false;  // loops: writes past the end land at the start, so the loop is seamless

  explicit Buffer(float seconds, bool loop = false) : s(static_cast<std::size_t>(seconds * kRate)), wrap(loop) {}
  void Add(long index, float v) {
    long n = static_cast<long>(s.size());
    if (wrap) index = ((index % n) + n) % n;
    if (index >= 0 && index < n) s[static_cast<std::size_t>(index)] += v;
  }
};

// Attack (linear), then exponential decay with time constant tau (0: hold), and a linear release at the end.
float Envelope(float t, float duration, float attack, float tau, float release);

struct Tone {
  float start = 0, duration = 0.5f;
  float freq = 440, freqEnd = 0;  // freqEnd > 0: exponential glide over the duration
  std::vector<float> partials{1.f};
  std::vector<float> ratios{};   // partial frequency ratios; empty means harmonic (1, 2, 3, ...)
  float partialDamping = 0;      // higher partials decay faster: tau / (1 + damping * n)
  float attack = 0.005f, tau = 0, release = 0.02f, amp = 1;
  float vibratoHz = 0, vibratoDepth = 0, vibratoDelay = 0;
  Curve brightness{};            // 0..1; harmonic n is scaled by brightness^n
  float phase = 0;
};

void AddTone(Buffer& buf, const Tone& tone);

struct NoiseBurst {
  float start = 0, duration = 0.2f;
  Biquad::Type filter = Biquad::Type::BandPass;
  float freq = 1000, freqEnd = 0, q = 0.707f;  // freqEnd > 0: exponential sweep
  Curve freqCurve{};                            // overrides freq/freqEnd when set
  float attack = 0.002f, tau = 0, release = 0.01f, amp = 1;
  Curve gainCurve{};                            // extra amplitude shape
  int stages = 1;                               // cascaded filters for a steeper slope
};

void AddNoise(Buffer& buf, Noise& noise, const NoiseBurst& b);

// Peak-normalised, with short fades against clicks (not for loops, whose ends meet).
AudioClipPtr Finish(std::string_view name, Buffer& buf, float peak = 0.8f);

// The frequency of a MIDI note number (69 is A 440 Hz).
float Note(int midi);


}  // namespace rt::synth
