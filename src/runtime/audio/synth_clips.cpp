/*
 * Builds a fixed set of game sounds from code, one recipe function per clip. A table pairs names
 * with recipes; Generate looks a name up, seeds a noise generator from the name and the seed, and
 * runs the recipe. Recipes layer tones and noise bursts in a Buffer and end in Finish, which sets
 * the loudness and makes the clip. Noise is drawn from one running generator within a recipe, so
 * adding, removing or moving a draw changes everything random after it in that clip. A SynthClips
 * object holds the whole set, made up front.
 */
#include "runtime/audio/synth_clips.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "runtime/core/log.h"

namespace rt {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kDefaultSampleRate);
constexpr float kTwoPi = 6.28318530717958647692f;

// Our own generator: std distributions differ between standard libraries, and the set must not.
class Noise {
 public:
  // Seed 0 still gives a nonzero state, because of the added constant. That matters: a state of 0
  // would stay 0 through the shifts and the noise would be constant.
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }
  std::uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The product is only the output; the state keeps its unmultiplied value. The upper 32 bits
    // are taken because they are the better mixed ones.
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // Dropping 8 bits leaves 24, which a float holds exactly. The largest result is 16777215 /
  // 16777216, so rounding cannot produce 1.
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  float White() { return Range(-1.f, 1.f); }

 private:
  std::uint64_t state_;
};

std::uint64_t HashName(std::string_view name) {
  std::uint64_t h = 1469598103934665603ull;
  // The cast makes the hash the same on platforms where char is signed and where it is not.
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// RBJ biquad in transposed direct form II; coefficients may be reset per sample for sweeps.
struct Biquad {
  enum class Type { LowPass, HighPass, BandPass };
  // With these defaults the filter passes its input through unchanged. z1 and z2 carry the
  // signal's history and are not touched by Set, so a sweep goes on without a restart.
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

  void Set(Type type, float freq, float q) {
    // Keeps the angle below half the sample rate, where the formulas hold, and above 0, where the
    // filter would degenerate. q must not be 0, as it divides below.
    freq = std::clamp(freq, 10.f, 0.45f * kRate);
    float w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2.f * q);
    float a0 = 1.f + alpha;
    switch (type) {
      case Type::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case Type::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      // This form has a gain of 1 at the centre frequency whatever q is, so a higher q narrows the
      // band without raising its peak.
      case Type::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    b0 /= a0; b1 /= a0; b2 /= a0;
    a1 = -2.f * c / a0;
    a2 = (1.f - alpha) / a0;
  }
  float Process(float x) {
    float y = b0 * x + z1;
    // The order matters: y needs the old z1, and the new z1 needs the old z2.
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
    // The double modulo also handles negative positions: with n 100, index -5 becomes 95 and 250
    // becomes 50.
    if (wrap) index = ((index % n) + n) % n;
    // Without wrap, samples outside the buffer are dropped, so recipes may let a tail run past the
    // end.
    if (index >= 0 && index < n) s[static_cast<std::size_t>(index)] += v;
  }
};

// Attack (linear), then exponential decay with time constant tau (0: hold), and a linear release at the end.
float Envelope(float t, float duration, float attack, float tau, float release) {
  if (t < 0 || t >= duration) return 0.f;
  float e = attack > 0 && t < attack ? t / attack : 1.f;
  // Decay counts from the end of the attack, so the two stages join at 1. With attack 0.1 and tau
  // 0.2, t 0.3 gives e^-1, about 0.37.
  if (tau > 0 && t > attack) e *= std::exp(-(t - attack) / tau);
  if (release > 0 && t > duration - release) e *= (duration - t) / release;
  return e;
}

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

// Adds one tone sample by sample: the pitch at that moment from glide and vibrato, then the sum of
// its partials, then the envelope. When ratios are given, there must be at least as many as
// partials, since both are read by the same index.
void AddTone(Buffer& buf, const Tone& tone) {
  long first = std::lround(tone.start * kRate);
  long count = std::lround(tone.duration * kRate);
  float phase = tone.phase;
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    float f = tone.freq;
    // Equal times give equal pitch ratios: a glide from 100 to 400 Hz passes 200 Hz at half time,
    // not 250.
    if (tone.freqEnd > 0) f *= std::pow(tone.freqEnd / tone.freq, t / tone.duration);
    if (tone.vibratoHz > 0 && t > tone.vibratoDelay) {
      // Vibrato grows to full depth over 0.15 s after its delay, so the pitch does not jump when
      // it sets in.
      float ramp = std::min(1.f, (t - tone.vibratoDelay) / 0.15f);
      f *= 1.f + ramp * tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    }
    // Phase is accumulated rather than computed as frequency times time; with a changing frequency
    // the latter would bend the pitch wrongly.
    phase += kTwoPi * f / kRate;
    if (phase > 1000.f * kTwoPi) phase -= 1000.f * kTwoPi;
    float bright = tone.brightness ? std::clamp(tone.brightness(t), 0.f, 1.f) : 1.f;
    float v = 0, gain = 1;
    for (std::size_t n = 0; n < tone.partials.size(); ++n) {
      float ratio = tone.ratios.empty() ? static_cast<float>(n + 1) : tone.ratios[n];
      if (ratio * f > 0.45f * kRate) continue;
      // With damping, each partial gets its own decay. For damping 0.9, the partial at n 4 decays
      // with tau / 4.6, so the tone grows duller as it rings.
      float env = tone.partialDamping > 0 && tone.tau > 0
                      ? Envelope(t, tone.duration, tone.attack, tone.tau / (1.f + tone.partialDamping * n), tone.release)
                      : 1.f;
      v += tone.partials[n] * gain * env * std::sin(phase * ratio);
      // Multiplied after use, so the first partial is never dimmed: brightness 0.5 gives gains 1,
      // 0.5, 0.25.
      gain *= bright;
    }
    // If the partials already carry their own envelopes, the common one must be 1, or attack and
    // release would be applied twice.
    float env = tone.partialDamping > 0 && tone.tau > 0 ? 1.f : Envelope(t, tone.duration, tone.attack, tone.tau, tone.release);
    buf.Add(first + i, tone.amp * env * v);
  }
}

struct NoiseBurst {
  float start = 0, duration = 0.2f;
  Biquad::Type filter = Biquad::Type::BandPass;
  float freq = 1000, freqEnd = 0, q = 0.707f;  // freqEnd > 0: exponential sweep
  Curve freqCurve{};                            // overrides freq/freqEnd when set
  float attack = 0.002f, tau = 0, release = 0.01f, amp = 1;
  Curve gainCurve{};                            // extra amplitude shape
  int stages = 1;                               // cascaded filters for a steeper slope
};

void AddNoise(Buffer& buf, Noise& noise, const NoiseBurst& b) {
  long first = std::lround(b.start * kRate);
  long count = std::lround(b.duration * kRate);
  // Each stage needs its own filter memory. A stage count below 1 is treated as 1.
  std::vector<Biquad> filters(static_cast<std::size_t>(std::max(1, b.stages)));
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 16 == 0) {
      // The curve wins over the sweep, and the sweep over the fixed frequency. A 4500 to 500 Hz
      // sweep stands at 1500 Hz halfway.
      float f = b.freqCurve ? b.freqCurve(t) : b.freqEnd > 0 ? b.freq * std::pow(b.freqEnd / b.freq, t / b.duration) : b.freq;
      for (Biquad& q : filters) q.Set(b.filter, f, b.q);
    }
    float v = noise.White();
    for (Biquad& q : filters) v = q.Process(v);
    float g = Envelope(t, b.duration, b.attack, b.tau, b.release) * b.amp;
    if (b.gainCurve) g *= b.gainCurve(t);
    buf.Add(first + i, g * v);
  }
}

// Peak-normalised, with short fades against clicks (not for loops, whose ends meet).
AudioClipPtr Finish(std::string_view name, Buffer& buf, float peak = 0.8f) {
  float maxAbs = 0;
  for (float v : buf.s) maxAbs = std::max(maxAbs, std::abs(v));
  // A silent buffer stays silent instead of dividing by 0.
  float scale = maxAbs > 0 ? peak / maxAbs : 0.f;
  for (float& v : buf.s) v *= scale;
  if (!buf.wrap) {
    const std::size_t fadeIn = std::min<std::size_t>(buf.s.size() / 2, static_cast<std::size_t>(0.0005f * kRate));
    const std::size_t fadeOut = std::min<std::size_t>(buf.s.size() / 2, static_cast<std::size_t>(0.004f * kRate));
    for (std::size_t i = 0; i < fadeIn; ++i) buf.s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    // Counts back from the end, so the last sample is multiplied by 0 and the clip ends in exact
    // silence. A buffer of one sample gets no fade.
    for (std::size_t i = 0; i < fadeOut; ++i) buf.s[buf.s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  }
  // The samples are moved out, so the buffer is spent after this call.
  return AudioClip::Make(std::string(name), std::move(buf.s));
}

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
float Note(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// These vectors are filled during program start-up, so clips that use them must not be generated
// from another source file's static initialiser.
const std::vector<float> kBrass{1.f, 0.5f, 0.33f, 0.25f, 0.2f, 0.17f, 0.14f, 0.12f, 0.11f, 0.1f};
// Read in step with kBellPartials, so the two lists must keep the same length. The ratios above 2
// are not whole numbers, which gives the metallic ring.
const std::vector<float> kBellRatios{1.f, 2.f, 2.76f, 5.4f, 8.93f};
const std::vector<float> kBellPartials{1.f, 0.4f, 0.3f, 0.12f, 0.05f};

// Rope stretch creak: stick-slip friction pulses, faster as the rope tightens, ringing a few wood/rope resonances.
AudioClipPtr Pull(Noise& n) {
  const float len = 0.75f;
  // Holds only the raw friction pulses; the resonances are made from it in a second buffer, so
  // each filter hears the same unfiltered input.
  Buffer exc(len);
  float t = 0.02f;
  while (t < len - 0.03f) {
    // Pulses per second rise from about 22 to nearly 90 along the clip; at 0.375 s the rate is 57,
    // a mean gap of about 18 ms.
    float rate = 22.f + 70.f * (t / len);
    float a = n.Range(0.5f, 1.f) * Envelope(t, len, 0.12f, 0, 0.12f);
    long i0 = std::lround(t * kRate);
    // Each pulse is 90 samples of noise that falls to 1/e every 18 samples, so it is below 1% at
    // its end and stops without a click.
    for (int k = 0; k < 90; ++k) exc.Add(i0 + k, a * n.White() * std::exp(-k / 18.f));
    // Random gaps of 0.6 to 1.4 times the mean keep the creak from sounding like a steady buzz.
    // The step stays positive, so the loop ends.
    t += (1.f / rate) * n.Range(0.6f, 1.4f);
  }
  Buffer out(len);
  const float freqs[] = {310.f, 620.f, 1040.f, 1730.f};
  const float gains[] = {1.f, 0.7f, 0.45f, 0.2f};
  for (int r = 0; r < 4; ++r) {
    // A fresh filter for each resonance, run side by side and summed; chaining them would leave
    // almost nothing, as their bands lie apart.
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, freqs[r], 14.f);
    for (std::size_t i = 0; i < exc.s.size(); ++i) out.s[i] += gains[r] * bp.Process(exc.s[i]);
  }
  // Measured before the hum is added, so the hum keeps its level relative to the creak however
  // loud the random pulses came out.
  float peak = 0;
  for (float v : out.s) peak = std::max(peak, std::abs(v));
  // A faint hum that rises as the rope is stretched.
  Tone hum{.start = 0, .duration = len, .freq = 85, .freqEnd = 150, .partials = {1.f, 0.4f, 0.2f},
           .attack = 0.2f, .release = 0.1f, .amp = 0.12f * peak};
  AddTone(out, hum);
  return Finish("pull", out);
}

// Whoosh of the vehicle leaving, over the twang of the released ropes.
AudioClipPtr Launch(Noise& n) {
  const float len = 0.85f;
  Buffer buf(len);
  Tone twang{.start = 0, .duration = 0.6f, .freq = 98, .freqEnd = 86, .partials = {1, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f},
             .partialDamping = 0.6f, .attack = 0.002f, .tau = 0.16f, .release = 0.05f, .amp = 0.55f};
  AddTone(buf, twang);
  // The band's centre starts at 500 Hz, is near 1950 Hz at 0.35 s and is back at 500 Hz from 0.7 s
  // on, as min holds the sine at its zero.
  NoiseBurst whoosh{.start = 0.01f, .duration = len - 0.01f, .filter = Biquad::Type::BandPass, .q = 1.4f,
                    .freqCurve = [](float t) { return 500.f + 2200.f * std::sin(3.14159f * std::min(1.f, t / 0.7f)) * std::exp(-t * 1.2f); },
                    .attack = 0.09f, .tau = 0.22f, .release = 0.1f, .amp = 2.4f, .stages = 2};
  AddNoise(buf, n, whoosh);
  return Finish("launch", buf);
}

// A bot popping aboard: a short bubble with a quick upward sweep.
AudioClipPtr Pop(Noise& n) {
  Buffer buf(0.13f);
  // The level falls faster than the pitch rises: at 0.06 s the tone is near 660 Hz but already at
  // about 0.14 of its peak, so the top of the sweep is barely heard.
  AddTone(buf, Tone{.duration = 0.13f, .freq = 380, .freqEnd = 1250, .partials = {1.f, 0.15f}, .attack = 0.002f,
                    .tau = 0.03f, .release = 0.01f});
  // The default release of 0.01 s is longer than this burst, so the release slope covers all of
  // it: at 0.002 s, where the attack ends, the gain is 0.4.
  AddNoise(buf, n, NoiseBurst{.duration = 0.006f, .filter = Biquad::Type::HighPass, .freq = 2000, .tau = 0.002f, .amp = 0.3f});
  return Finish("pop", buf);
}

// A cartoon hop: a springy rising boing.
AudioClipPtr Hop(Noise&) {
  Buffer buf(0.3f);
  // The wobble makes about five swings in 0.3 s and deepens over the first half, which gives the
  // spring.
  AddTone(buf, Tone{.duration = 0.3f, .freq = 210, .freqEnd = 720, .partials = {1.f, 0.3f, 0.1f}, .attack = 0.004f,
                    .tau = 0.1f, .release = 0.04f, .vibratoHz = 17, .vibratoDepth = 0.04f});
  return Finish("hop", buf);
}

// A short wooden/plastic snap at a random colour.
void Snap(Buffer& buf, Noise& n, float at, float amp) {
  // Duration and frequency are drawn before the burst's own noise, because the braces are
  // evaluated left to right before AddNoise runs.
  AddNoise(buf, n, NoiseBurst{.start = at, .duration = n.Range(0.015f, 0.05f), .filter = Biquad::Type::BandPass,
                              .freq = n.Range(800, 3600), .q = 2.5f, .attack = 0.0005f, .tau = 0.01f, .release = 0.003f,
                              .amp = amp * 3.f});
  // The random phase varies how the body starts, so snaps close together do not all begin with the
  // same wave.
  AddTone(buf, Tone{.start = at, .duration = 0.08f, .freq = n.Range(180, 520), .partials = {1.f, 0.3f},
                    .attack = 0.0005f, .tau = 0.02f, .release = 0.01f, .amp = amp * 0.5f, .phase = n.Range(0, kTwoPi)});
}

// The vehicle slamming into an obstacle: a low thump, a crunch and ringing metal.
AudioClipPtr Crash(Noise& n) {
  const float len = 1.0f;
  Buffer buf(len);
  AddTone(buf, Tone{.duration = 0.5f, .freq = 72, .freqEnd = 42, .partials = {1.f, 0.3f}, .attack = 0.002f, .tau = 0.12f});
  // The low-pass closes as the noise fades, so the crunch darkens.
  AddNoise(buf, n, NoiseBurst{.duration = 0.7f, .filter = Biquad::Type::LowPass, .freq = 4500, .freqEnd = 500, .q = 0.8f,
                              .attack = 0.001f, .tau = 0.16f, .amp = 1.1f});
  // Uneven ratios sound like struck metal rather than a note. With damping 0.5 the fifth partial
  // decays with tau 0.35 / 3, about 0.12 s, and the lowest rings longest.
  AddTone(buf, Tone{.start = 0.003f, .duration = len - 0.003f, .freq = 418,
                    .partials = {0.4f, 0.32f, 0.26f, 0.2f, 0.14f}, .ratios = {1.f, 2.71f, 4.13f, 6.35f, 8.1f},
                    .partialDamping = 0.5f, .attack = 0.001f, .tau = 0.35f, .release = 0.1f, .amp = 0.7f});
  // The snaps start by 0.55 s and last at most 0.08 s, so they end well inside the clip.
  for (int i = 0; i < 7; ++i) Snap(buf, n, n.Range(0.05f, 0.55f), n.Range(0.1f, 0.3f));
  return Finish("crash", buf);
}

// The vehicle coming apart: a thump, then a run of cracks and snaps thinning out, then rattling bits.
AudioClipPtr Break(Noise& n) {
  const float len = 1.3f;
  Buffer buf(len);
  AddTone(buf, Tone{.duration = 0.4f, .freq = 90, .freqEnd = 50, .partials = {1.f, 0.25f}, .attack = 0.002f, .tau = 0.1f, .amp = 0.8f});
  AddNoise(buf, n, NoiseBurst{.duration = 0.35f, .filter = Biquad::Type::LowPass, .freq = 3000, .freqEnd = 700,
                              .attack = 0.001f, .tau = 0.08f, .amp = 0.8f});
  for (int i = 0; i < 16; ++i) {
    float u = n.Uniform();
    // Squaring crowds the snaps towards the start: u 0.5 lands at 0.225 s rather than 0.45 s. The
    // same u sets the loudness, here 0.585, so later snaps are weaker.
    float at = 0.9f * u * u;
    Snap(buf, n, at, 0.9f * (1.f - 0.7f * u));
  }
  for (int i = 0; i < 22; ++i) {
    float at = n.Range(0.3f, 1.15f);
    // Loudness falls with the start time, from 0.6 at 0.3 s to 0.09 at 1.15 s. The constant 1.3
    // must stay above the latest start, or the gain would turn negative.
    AddNoise(buf, n, NoiseBurst{.start = at, .duration = 0.01f, .filter = Biquad::Type::BandPass, .freq = n.Range(2000, 5000),
                                .q = 4, .attack = 0.0003f, .tau = 0.003f, .release = 0.002f, .amp = 0.6f * (1.3f - at)});
  }
  return Finish("break", buf);
}

// A bot hitting the ground: a soft low body blow.
AudioClipPtr Thud(Noise& n) {
  Buffer buf(0.35f);
  AddTone(buf, Tone{.duration = 0.35f, .freq = 95, .freqEnd = 46, .partials = {1.f, 0.2f}, .attack = 0.0015f, .tau = 0.07f});
  // Two low-pass stages fall off twice as steeply as one, which takes the hiss out and leaves a
  // dull blow.
  AddNoise(buf, n, NoiseBurst{.duration = 0.12f, .filter = Biquad::Type::LowPass, .freq = 450, .q = 0.7f,
                              .attack = 0.001f, .tau = 0.03f, .amp = 1.4f, .stages = 2});
  return Finish("thud", buf);
}

// Glass shattering: a bright crack, then a shower of tinkling shards thinning out.
AudioClipPtr Glass(Noise& n) {
  const float len = 1.1f;
  Buffer buf(len);
  AddNoise(buf, n, NoiseBurst{.duration = 0.12f, .filter = Biquad::Type::HighPass, .freq = 2500, .q = 0.7f,
                              .attack = 0.0005f, .tau = 0.025f, .amp = 1.f});
  AddNoise(buf, n, NoiseBurst{.duration = 0.5f, .filter = Biquad::Type::BandPass, .freq = 4500, .q = 1.5f,
                              .attack = 0.001f, .tau = 0.12f, .amp = 0.5f});
  for (int i = 0; i < 46; ++i) {
    float u = n.Uniform();
    // The power crowds the shards towards the crack: u 0.5 gives about 0.23 s, with the loudness
    // range scaled by 0.7. The last shard is over by 0.95 s.
    float at = 0.75f * std::pow(u, 1.7f);
    float f = n.Range(2400, 7200);
    // The second partial lies at 2.31 times the pitch, up to about 16.6 kHz; AddTone leaves it out
    // if that passes its limit.
    AddTone(buf, Tone{.start = at, .duration = 0.2f, .freq = f, .partials = {1.f, 0.5f}, .ratios = {1.f, 2.31f},
                      .attack = 0.0005f, .tau = n.Range(0.015f, 0.07f), .release = 0.01f,
                      .amp = n.Range(0.2f, 0.5f) * (1.f - 0.6f * u), .phase = n.Range(0, kTwoPi)});
  }
  return Finish("glass", buf);
}

// Adds one bell strike. It lasts four time constants, where the level is down to about 2%, but at
// most 3 s, so a long tau does not cost needless samples.
void Bell(Buffer& buf, float at, float freq, float amp, float tau) {
  AddTone(buf, Tone{.start = at, .duration = std::min(tau * 4.f, 3.f), .freq = freq, .partials = kBellPartials,
                    .ratios = kBellRatios, .partialDamping = 0.9f, .attack = 0.002f, .tau = tau, .release = 0.05f, .amp = amp});
}

// Landing success: three bright bell strikes rising through a major triad.
AudioClipPtr Chime(Noise&) {
  Buffer buf(1.5f);
  // Notes 84, 88 and 91 are C, E and G. The second strike would end at 1.52 s; the buffer drops
  // its last 0.02 s, which already lie in the release.
  Bell(buf, 0.0f, Note(84), 0.8f, 0.35f);
  Bell(buf, 0.12f, Note(88), 0.8f, 0.35f);
  Bell(buf, 0.24f, Note(91), 1.f, 0.3f);
  return Finish("chime", buf);
}

// Floating music: two bars (100 bpm) of a soft pad under a bell arpeggio, Fmaj7 then Cmaj7; loops seamlessly.
AudioClipPtr Levitate(Noise&) {
  const float beat = 0.6f, bar = 4 * beat;
  // Two bars of 2.4 s make 4.8 s. Everything that rings past that point is added to the start, so
  // the second bar's tails sound under the first when the clip repeats.
  Buffer buf(2 * bar, /*loop=*/true);
  const int chords[2][4] = {{53, 57, 60, 64}, {48, 52, 55, 59}};  // F A C E, C E G B
  const int melody[2][8] = {{69, 72, 76, 72, 77, 76, 72, 69}, {67, 72, 76, 79, 83, 79, 76, 72}};
  for (int b = 0; b < 2; ++b) {
    float at = b * bar;
    // The pad outlasts its bar by 0.5 s, the same as the attack, so one chord fades while the next
    // swells. The second pad ends at 5.3 s and wraps to 0.5 s.
    for (int k = 0; k < 4; ++k)
      AddTone(buf, Tone{.start = at, .duration = bar + 0.5f, .freq = Note(chords[b][k] + 12), .partials = {1.f, 0.25f, 0.08f},
                        .attack = 0.5f, .release = 0.9f, .amp = 0.16f, .vibratoHz = 4.5f, .vibratoDepth = 0.003f});
    // The bass plays the chord's root for two beats, an octave below the table, and then the
    // fifth, from index 2.
    AddTone(buf, Tone{.start = at, .duration = 2 * beat, .freq = Note(chords[b][0] - 12), .partials = {1.f, 0.3f},
                      .attack = 0.02f, .tau = 0.8f, .release = 0.2f, .amp = 0.35f});
    AddTone(buf, Tone{.start = at + 2 * beat, .duration = 2 * beat, .freq = Note(chords[b][2] - 12), .partials = {1.f, 0.3f},
                      .attack = 0.02f, .tau = 0.8f, .release = 0.2f, .amp = 0.3f});
    // Eight notes 0.3 s apart, each 1.2 s long, so about four ring together and blend into the
    // chord.
    for (int k = 0; k < 8; ++k)
      AddTone(buf, Tone{.start = at + k * beat / 2, .duration = 1.2f, .freq = Note(melody[b][k]), .partials = {1.f, 0.2f, 0.1f},
                        .ratios = {1.f, 2.f, 3.f}, .partialDamping = 0.8f, .attack = 0.004f, .tau = 0.35f, .release = 0.1f,
                        .amp = 0.3f});
  }
  // As the buffer wraps, Finish adds no fades here; they would cut a dip into the loop point.
  return Finish("levitate", buf, 0.7f);
}

// A crowd cheering: many babbling formant voices, a couple of whistles and scattered claps.
AudioClipPtr Cheer(Noise& n) {
  const float len = 2.2f;
  Buffer buf(len);
  for (int v = 0; v < 26; ++v) {
    // start is drawn first because it limits dur: the voice can last at most until the end of the
    // clip, so its release is not cut off.
    float start = n.Range(0.f, 0.25f), dur = n.Range(1.3f, len - start);
    float syllable = n.Range(3.f, 7.f), phase = n.Range(0, kTwoPi);
    float f1 = n.Range(450, 900), f2 = n.Range(1100, 2600);
    // Swings between 0.1 and 1, three to seven times a second. Both bands share this curve, so
    // they rise and fall together as one voice; the values are captured by copy.
    Curve babble = [=](float t) { return 0.55f + 0.45f * std::sin(kTwoPi * syllable * t + phase); };
    AddNoise(buf, n, NoiseBurst{.start = start, .duration = dur, .filter = Biquad::Type::BandPass, .freq = f1, .q = 6,
                                .attack = 0.15f, .release = 0.5f, .amp = 1.f, .gainCurve = babble});
    AddNoise(buf, n, NoiseBurst{.start = start, .duration = dur, .filter = Biquad::Type::BandPass, .freq = f2, .q = 7,
                                .attack = 0.15f, .release = 0.5f, .amp = 0.6f, .gainCurve = babble});
  }
  for (int w = 0; w < 2; ++w) {
    float at = n.Range(0.2f, 0.9f);
    // No tau is set, so the whistle holds its level until the release while the pitch slides up.
    AddTone(buf, Tone{.start = at, .duration = 0.45f, .freq = n.Range(1700, 2100), .freqEnd = n.Range(2500, 3000),
                      .attack = 0.03f, .release = 0.12f, .amp = 0.05f, .vibratoHz = 6, .vibratoDepth = 0.01f});
  }
  // Each clap draws its own start and colour. The latest one ends at 1.82 s, before the cheer has
  // died away.
  for (int c = 0; c < 45; ++c)
    AddNoise(buf, n, NoiseBurst{.start = n.Range(0.05f, 1.8f), .duration = 0.02f, .filter = Biquad::Type::BandPass,
                                .freq = n.Range(1000, 2200), .q = 1.2f, .attack = 0.0005f, .tau = 0.006f, .amp = 0.5f});
  return Finish("cheer", buf);
}

Tone Brass(float at, float dur, int midi, float amp, float tau) {
  return Tone{.start = at, .duration = dur, .freq = Note(midi), .partials = kBrass, .attack = 0.02f, .tau = tau,
              .release = 0.12f, .amp = amp, .vibratoHz = 5.5f, .vibratoDepth = 0.006f, .vibratoDelay = 0.3f,
              .brightness = [](float t) { return 0.55f + 0.35f * std::min(1.f, t / 0.05f) * std::exp(-t * 1.5f); }};
}

// The office surprise: a brass "ta-DA!" with a cymbal swell.
AudioClipPtr Surprise(Noise& n) {
  const float len = 1.4f;
  Buffer buf(len);
  // A short G major chord. Its 0.12 s release is as long as the note, so the level falls from the
  // start: at the end of the attack it is about 0.83.
  for (int m : {67, 71, 74}) AddTone(buf, Brass(0.f, 0.12f, m, 0.3f, 0));
  // The answer, in C major, comes after a gap of 0.05 s and decays slowly to the end. The cymbal
  // noise starts with it.
  for (int m : {72, 76, 79, 84}) AddTone(buf, Brass(0.17f, len - 0.17f, m, 0.3f, 0.7f));
  AddNoise(buf, n, NoiseBurst{.start = 0.17f, .duration = len - 0.17f, .filter = Biquad::Type::HighPass, .freq = 5500,
                              .q = 0.7f, .attack = 0.01f, .tau = 0.4f, .release = 0.1f, .amp = 0.3f});
  return Finish("surprise", buf);
}

// A boost: air rushing past, rising in pitch.
AudioClipPtr Boost(Noise& n) {
  const float len = 0.9f;
  Buffer buf(len);
  // Climbs to 1 at 0.6 s and then drops quickly: 0.3 s gives about 0.35, 0.68 s about 0.37. Both
  // pieces meet at 1, so there is no jump.
  Curve swell = [](float t) { return t < 0.6f ? std::pow(t / 0.6f, 1.5f) : std::exp(-(t - 0.6f) / 0.08f); };
  AddNoise(buf, n, NoiseBurst{.duration = len, .filter = Biquad::Type::BandPass, .freq = 400, .freqEnd = 5200, .q = 2,
                              .attack = 0.01f, .release = 0.05f, .amp = 2.f, .gainCurve = swell, .stages = 2});
  // A Tone has no gain curve, so this one is rendered alone, shaped by the swell and then added.
  // Both buffers use the same length, which the loop relies on.
  Buffer tone(len);
  AddTone(tone, Tone{.duration = len, .freq = 220, .freqEnd = 1400, .partials = {1.f, 0.3f}, .attack = 0.01f,
                     .release = 0.05f, .amp = 0.25f});
  for (std::size_t i = 0; i < buf.s.size(); ++i) buf.s[i] += tone.s[i] * swell(static_cast<float>(i) / kRate);
  return Finish("boost", buf);
}

// A UI click: a tiny high tick.
AudioClipPtr Click(Noise& n) {
  Buffer buf(0.04f);
  AddTone(buf, Tone{.duration = 0.04f, .freq = 2300, .attack = 0.001f, .tau = 0.004f, .release = 0.005f});
  // Starts half a millisecond after the tone and is over by 4.5 ms, so it only sharpens the
  // attack.
  AddNoise(buf, n, NoiseBurst{.start = 0.0005f, .duration = 0.004f, .filter = Biquad::Type::HighPass, .freq = 3000, .attack = 0.0002f,
                              .tau = 0.001f, .release = 0.001f, .amp = 0.5f});
  return Finish("click", buf, 0.6f);
}

// A coin pickup: the two-note ding (B5 then E6).
AudioClipPtr Coin(Noise&) {
  Buffer buf(0.55f);
  // The zeros silence the even harmonics and leave 1, 3 and 5. They must stay in the list, as the
  // position sets the frequency.
  const std::vector<float> soft{1.f, 0.f, 0.25f, 0.f, 0.1f};
  AddTone(buf, Tone{.duration = 0.075f, .freq = Note(83), .partials = soft, .attack = 0.002f, .release = 0.005f});
  // Starts exactly where the first note ends and fills the rest of the 0.55 s.
  AddTone(buf, Tone{.start = 0.075f, .duration = 0.475f, .freq = Note(88), .partials = soft, .attack = 0.002f, .tau = 0.15f,
                    .release = 0.05f});
  return Finish("coin", buf);
}

// Something falling into water: a low splash, spray hiss, then bubbles.
AudioClipPtr Splash(Noise& n) {
  const float len = 1.1f;
  Buffer buf(len);
  AddNoise(buf, n, NoiseBurst{.duration = 0.8f, .filter = Biquad::Type::LowPass, .freq = 2000, .freqEnd = 450, .q = 0.9f,
                              .attack = 0.006f, .tau = 0.18f, .amp = 1.f});
  AddNoise(buf, n, NoiseBurst{.start = 0.01f, .duration = 0.9f, .filter = Biquad::Type::HighPass, .freq = 3500,
                              .attack = 0.02f, .tau = 0.25f, .amp = 0.3f});
  for (int i = 0; i < 18; ++i) {
    float at = n.Range(0.06f, 0.95f);
    float f = n.Range(500, 900);
    // Each bubble slides up to 1.6 to 2.4 times its pitch within 0.05 s. Later ones are softer: a
    // gain of about 0.36 at 0.06 s and 0.05 at 0.95 s.
    AddTone(buf, Tone{.start = at, .duration = 0.05f, .freq = f, .freqEnd = f * n.Range(1.6f, 2.4f), .attack = 0.002f,
                      .tau = 0.018f, .release = 0.01f, .amp = 0.35f * (1.1f - at)});
  }
  return Finish("splash", buf);
}

// The win jingle: a quick rising arpeggio landing on a bright held chord.
AudioClipPtr Win(Noise&) {
  const float len = 1.7f;
  Buffer buf(len);
  const std::vector<float> tri{1.f, 0.f, 0.11f, 0.f, 0.04f};
  const int run[] = {72, 76, 79};
  // The notes start 0.13 s apart and last 0.14 s, so they overlap slightly; the last ends at 0.40
  // s, just before the chord at 0.42 s.
  for (int i = 0; i < 3; ++i)
    AddTone(buf, Tone{.start = i * 0.13f, .duration = 0.14f, .freq = Note(run[i]), .partials = tri, .attack = 0.004f,
                      .release = 0.03f, .amp = 0.6f});
  for (int m : {76, 79, 84})
    AddTone(buf, Tone{.start = 0.42f, .duration = len - 0.42f, .freq = Note(m), .partials = tri, .attack = 0.006f, .tau = 0.6f,
                      .release = 0.2f, .amp = 0.45f, .vibratoHz = 5, .vibratoDepth = 0.004f, .vibratoDelay = 0.2f});
  // This bell would ring until 2.02 s. The buffer cuts it at 1.7 s, when it is already faint, and
  // Finish fades the cut.
  Bell(buf, 0.42f, Note(96), 0.2f, 0.4f);
  return Finish("win", buf);
}

// The fail jingle: a muted trombone "wah wah wah waaah", each note opening like a mute pulled away.
AudioClipPtr Fail(Noise&) {
  const float len = 2.0f;
  Buffer buf(len);
  // The brightness opens from 0.25 to 0.75 within 0.18 s. Time counts from each note's own start,
  // so every note opens anew.
  Curve wah = [](float t) { return 0.25f + 0.5f * std::min(1.f, t / 0.18f); };
  // Falling semitones; halving the frequency below puts them an octave lower, so 67 sounds at 196
  // Hz.
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i)
    AddTone(buf, Tone{.start = i * 0.36f, .duration = 0.34f, .freq = Note(notes[i]) * 0.5f, .partials = kBrass,
                      .attack = 0.03f, .release = 0.06f, .amp = 0.5f, .brightness = wah});
  // Starts at 1.08 s, in step with the 0.36 s spacing, and sags from note 64 to 62 while it fades.
  AddTone(buf, Tone{.start = 1.08f, .duration = len - 1.08f, .freq = Note(64) * 0.5f, .freqEnd = Note(62) * 0.5f,
                    .partials = kBrass, .attack = 0.03f, .tau = 0.9f, .release = 0.2f, .amp = 0.5f, .vibratoHz = 6,
                    .vibratoDepth = 0.015f, .vibratoDelay = 0.15f, .brightness = wah});
  return Finish("fail", buf);
}

using Generator = AudioClipPtr (*)(Noise&);
// Ties a public name to its recipe. The recipe passes the name to Finish again, and the two must
// match: Generate searches this table, while Has and Find compare the name of the finished clip.
struct Entry {
  const char* name;
  Generator make;
};
// The order here is the order of Names() and of the clips in the set. A name also feeds the noise
// seed, so renaming an entry changes its sound if the recipe uses noise.
constexpr Entry kEntries[] = {
    {"pull", Pull},   {"launch", Launch},     {"pop", Pop},           {"hop", Hop},       {"crash", Crash},
    {"break", Break}, {"thud", Thud},         {"glass", Glass},       {"chime", Chime},   {"levitate", Levitate},
    {"cheer", Cheer}, {"surprise", Surprise}, {"boost", Boost},       {"click", Click},   {"coin", Coin},
    {"splash", Splash}, {"win", Win},         {"fail", Fail},
};

}  // namespace

// Renders the whole set at once, so building one costs the synthesis of every clip; later lookups
// only search.
SynthClips::SynthClips(std::uint32_t seed) {
  for (const Entry& e : kEntries) clips_.push_back(Generate(e.name, seed));
}

const SynthClips& SynthClips::Shared() {
  // Built on the first call with the default seed, and kept until the program ends. C++ makes this
  // initialisation happen once even if several threads arrive together.
  static const SynthClips shared;
  return shared;
}

const std::vector<std::string>& SynthClips::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Entry& e : kEntries) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

AudioClipPtr SynthClips::Generate(std::string_view name, std::uint32_t seed) {
  for (const Entry& e : kEntries) {
    if (name != e.name) continue;
    // The same name and seed give the same sound whether the clip is made alone or as part of the
    // set.
    Noise noise(HashName(name) ^ seed);  // per clip, so one clip's recipe does not shift another's noise
    return e.make(noise);
  }
  // An unknown name yields null without a log line, unlike Find.
  return nullptr;
}

// Asks without logging, so use it for names that may well be missing.
bool SynthClips::Has(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const AudioClipPtr& c) { return c->Name() == name; });
}

AudioClipPtr SynthClips::Find(std::string_view name) const {
  for (const AudioClipPtr& c : clips_)
    if (c->Name() == name) return c;
  Log::Error("SynthClips: no clip named '" + std::string(name) + "'");
  return nullptr;
}

bool SynthClips::SaveAll(const std::string& directory) const {
  std::error_code ec;
  // The error code keeps this from throwing on a failed creation, and a directory that already
  // exists is no error. A failure here shows up when SaveWav cannot write.
  std::filesystem::create_directories(directory, ec);
  // Stops at the first clip that fails; files written before it stay on disk.
  for (const AudioClipPtr& c : clips_)
    if (!c->SaveWav((std::filesystem::path(directory) / (c->Name() + ".wav")).string())) return false;
  return true;
}

}  // namespace rt
