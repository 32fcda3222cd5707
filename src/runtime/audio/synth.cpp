/*
 * Mixes tones and filtered noise into a sample buffer and turns the result into a clip. AddTone
 * and AddNoise add to what the buffer holds, so layers can go in any order, though noise layers
 * sharing a generator change with their order. Finish comes last: it scales the mix as a whole, so
 * layer amplitudes matter only relative to each other, and it moves the samples out.
 */
#include "runtime/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace rt::synth {

std::uint64_t HashName(std::string_view name) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// With duration 1, attack 0.1, tau 0 and release 0.2, the gain is 0.5 at t 0.05, 1 at t 0.5 and
// 0.5 again at t 0.9.
float Envelope(float t, float duration, float attack, float tau, float release) {
  if (t < 0 || t >= duration) return 0.f;
  float e = attack > 0 && t < attack ? t / attack : 1.f;
  if (tau > 0 && t > attack) e *= std::exp(-(t - attack) / tau);
  if (release > 0 && t > duration - release) e *= (duration - t) / release;
  return e;
}

void AddTone(Buffer& buf, const Tone& tone) {
  long first = std::lround(tone.start * kRate);
  long count = std::lround(tone.duration * kRate);
  float phase = tone.phase;
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    float f = tone.freq;
    if (tone.freqEnd > 0) f *= std::pow(tone.freqEnd / tone.freq, t / tone.duration);
    if (tone.vibratoHz > 0 && t > tone.vibratoDelay) {
      float ramp = std::min(1.f, (t - tone.vibratoDelay) / 0.15f);
      f *= 1.f + ramp * tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    }
    phase += kTwoPi * f / kRate;
    // Keeps the float phase small enough to stay precise. Dropping 1000 whole turns is inaudible
    // for ratios of up to three decimals: 2.76 loses exactly 2760 turns.
    if (phase > 1000.f * kTwoPi) phase -= 1000.f * kTwoPi;
    float bright = tone.brightness ? std::clamp(tone.brightness(t), 0.f, 1.f) : 1.f;
    float v = 0, gain = 1;
    for (std::size_t n = 0; n < tone.partials.size(); ++n) {
      float ratio = tone.ratios.empty() ? static_cast<float>(n + 1) : tone.ratios[n];
      // Partials near or above half the sample rate would fold back as false lower tones, so they
      // are left out.
      if (ratio * f > 0.45f * kRate) continue;
      float env = tone.partialDamping > 0 && tone.tau > 0
                      ? Envelope(t, tone.duration, tone.attack, tone.tau / (1.f + tone.partialDamping * n), tone.release)
                      : 1.f;
      v += tone.partials[n] * gain * env * std::sin(phase * ratio);
      gain *= bright;
    }
    float env = tone.partialDamping > 0 && tone.tau > 0 ? 1.f : Envelope(t, tone.duration, tone.attack, tone.tau, tone.release);
    buf.Add(first + i, tone.amp * env * v);
  }
}

void AddNoise(Buffer& buf, Noise& noise, const NoiseBurst& b) {
  long first = std::lround(b.start * kRate);
  long count = std::lround(b.duration * kRate);
  std::vector<Biquad> filters(static_cast<std::size_t>(std::max(1, b.stages)));
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    // Filter coefficients are refreshed every 16 samples, which spares the trigonometry in between
    // while a sweep still sounds smooth.
    if (i % 16 == 0) {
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

AudioClipPtr Finish(std::string_view name, Buffer& buf, float peak) {
  float maxAbs = 0;
  for (float v : buf.s) maxAbs = std::max(maxAbs, std::abs(v));
  float scale = maxAbs > 0 ? peak / maxAbs : 0.f;
  for (float& v : buf.s) v *= scale;
  if (!buf.wrap) {
    // Each fade covers at most half the clip, so the two cannot overlap in a very short one.
    const std::size_t fadeIn = std::min<std::size_t>(buf.s.size() / 2, static_cast<std::size_t>(0.0005f * kRate));
    const std::size_t fadeOut = std::min<std::size_t>(buf.s.size() / 2, static_cast<std::size_t>(0.004f * kRate));
    for (std::size_t i = 0; i < fadeIn; ++i) buf.s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) buf.s[buf.s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  }
  return AudioClip::Make(std::string(name), std::move(buf.s));
}

float Note(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

}  // namespace rt::synth
