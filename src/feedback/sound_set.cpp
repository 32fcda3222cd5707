/*
 * Synthesizes the game's sound clips in code: each recipe mixes tones and noise bursts into a
 * buffer and has Finish turn it into a named clip. The table kEntries ties names to recipes, and
 * the constructor runs through it with one seed to fill clips_, which lookup, registration and
 * saving then read. Every recipe gets a noise generator of its own, so adding or reordering clips
 * leaves the others' sound alone, while adding or moving a random draw inside a recipe changes
 * what follows it there.
 */
#include "feedback/sound_set.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "runtime/audio/audio_clip_library.h"
#include "runtime/audio/synth.h"
#include "runtime/core/log.h"

namespace game {
namespace {

using rt::AudioClipPtr;
using namespace rt::synth;

// Levels fall as about 1/n (1, 1/2, 1/3 and so on), close to a sawtooth wave, which gives the full
// overtone mix of a brass tone.
const std::vector<float> kBrass{1.f, 0.5f, 0.33f, 0.25f, 0.2f, 0.17f, 0.14f, 0.12f, 0.11f, 0.1f};
// The ratios above 2 are not whole multiples of the base, and such overtones make a struck tone
// sound metallic. This list and kBellPartials have five entries each, so change them together.
const std::vector<float> kBellRatios{1.f, 2.f, 2.76f, 5.4f, 8.93f};
const std::vector<float> kBellPartials{1.f, 0.4f, 0.3f, 0.12f, 0.05f};

// Rope stretch creak: stick-slip friction pulses, faster as the rope tightens, ringing a few wood/rope resonances.
AudioClipPtr Pull(Noise& n) {
  const float len = 0.75f;
  Buffer exc(len);
  float t = 0.02f;
  while (t < len - 0.03f) {
    // The pulse rate climbs with time: t = 0.375 is halfway and gives 22 + 35 = 57 pulses a
    // second, and the last ones come at nearly 90.
    float rate = 22.f + 70.f * (t / len);
    float a = n.Range(0.5f, 1.f) * Envelope(t, len, 0.12f, 0, 0.12f);
    long i0 = std::lround(t * kRate);
    // Each pulse is a burst of decaying noise, cut after 90 samples, where exp(-k / 18) has fallen
    // below 1%.
    for (int k = 0; k < 90; ++k) exc.Add(i0 + k, a * n.White() * std::exp(-k / 18.f));
    // Varying the gap keeps the pulses from blending into a steady buzz. The factor stays above
    // zero, so t always advances and the loop ends.
    t += (1.f / rate) * n.Range(0.6f, 1.4f);
  }
  Buffer out(len);
  const float freqs[] = {310.f, 620.f, 1040.f, 1730.f};
  const float gains[] = {1.f, 0.7f, 0.45f, 0.2f};
  for (int r = 0; r < 4; ++r) {
    // Each resonance needs a fresh filter, since a biquad carries state from sample to sample and
    // would bring the previous band's ringing into the next.
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, freqs[r], 14.f);
    for (std::size_t i = 0; i < exc.s.size(); ++i) out.s[i] += gains[r] * bp.Process(exc.s[i]);
  }
  // Measured before the hum is mixed in, because the level after four narrow filters is hard to
  // predict. A peak of 0.5 gives the hum an amplitude of 0.06, so it stays in proportion to the
  // creak.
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
  // The band's centre rises and falls again: 500 Hz at t = 0, about 1950 Hz at t = 0.35 and 500 Hz
  // from t = 0.7 on, where the min holds the sine at its zero.
  NoiseBurst whoosh{.start = 0.01f, .duration = len - 0.01f, .filter = Biquad::Type::BandPass, .q = 1.4f,
                    .freqCurve = [](float t) { return 500.f + 2200.f * std::sin(3.14159f * std::min(1.f, t / 0.7f)) * std::exp(-t * 1.2f); },
                    .attack = 0.09f, .tau = 0.22f, .release = 0.1f, .amp = 2.4f, .stages = 2};
  AddNoise(buf, n, whoosh);
  return Finish("launch", buf);
}

// A bot popping aboard: a short bubble with a quick upward sweep.
AudioClipPtr Pop(Noise& n) {
  Buffer buf(0.13f);
  // The sweep climbs about 1.7 octaves in 0.13 s; much slower or flatter, it would be heard as a
  // note and not as a bubble.
  AddTone(buf, Tone{.duration = 0.13f, .freq = 380, .freqEnd = 1250, .partials = {1.f, 0.15f}, .attack = 0.002f,
                    .tau = 0.03f, .release = 0.01f});
  AddNoise(buf, n, NoiseBurst{.duration = 0.006f, .filter = Biquad::Type::HighPass, .freq = 2000, .tau = 0.002f, .amp = 0.3f});
  return Finish("pop", buf);
}

// A cartoon hop: a springy rising boing.
AudioClipPtr Hop(Noise&) {
  // The generator parameter is unnamed because nothing here is random; it is there so that the
  // recipe fits the one signature the table stores. The clip is therefore the same for every seed.
  Buffer buf(0.3f);
  AddTone(buf, Tone{.duration = 0.3f, .freq = 210, .freqEnd = 720, .partials = {1.f, 0.3f, 0.1f}, .attack = 0.004f,
                    .tau = 0.1f, .release = 0.04f, .vibratoHz = 17, .vibratoDepth = 0.04f});
  return Finish("hop", buf);
}

// A short wooden/plastic snap at a random colour.
void Snap(Buffer& buf, Noise& n, float at, float amp) {
  // Braced initialisers run in the order written, so the length is drawn before the frequency, and
  // both before the burst takes its noise. Swapping draws changes this snap and those after it.
  AddNoise(buf, n, NoiseBurst{.start = at, .duration = n.Range(0.015f, 0.05f), .filter = Biquad::Type::BandPass,
                              .freq = n.Range(800, 3600), .q = 2.5f, .attack = 0.0005f, .tau = 0.01f, .release = 0.003f,
                              .amp = amp * 3.f});
  // A short pitched knock gives the noise a body. Its random phase keeps overlapping snaps from
  // lining up.
  AddTone(buf, Tone{.start = at, .duration = 0.08f, .freq = n.Range(180, 520), .partials = {1.f, 0.3f},
                    .attack = 0.0005f, .tau = 0.02f, .release = 0.01f, .amp = amp * 0.5f, .phase = n.Range(0, kTwoPi)});
}

// The vehicle slamming into an obstacle: a low thump, a crunch and ringing metal.
AudioClipPtr Crash(Noise& n) {
  const float len = 1.0f;
  Buffer buf(len);
  AddTone(buf, Tone{.duration = 0.5f, .freq = 72, .freqEnd = 42, .partials = {1.f, 0.3f}, .attack = 0.002f, .tau = 0.12f});
  AddNoise(buf, n, NoiseBurst{.duration = 0.7f, .filter = Biquad::Type::LowPass, .freq = 4500, .freqEnd = 500, .q = 0.8f,
                              .attack = 0.001f, .tau = 0.16f, .amp = 1.1f});
  // The ratios are far from whole numbers, which makes this ring like sheet metal and not like a
  // note: the second partial lies at 418 * 2.71, about 1133 Hz.
  AddTone(buf, Tone{.start = 0.003f, .duration = len - 0.003f, .freq = 418,
                    .partials = {0.4f, 0.32f, 0.26f, 0.2f, 0.14f}, .ratios = {1.f, 2.71f, 4.13f, 6.35f, 8.1f},
                    .partialDamping = 0.5f, .attack = 0.001f, .tau = 0.35f, .release = 0.1f, .amp = 0.7f});
  // The debris starts 0.05 s in at the earliest, so the first impact is heard on its own.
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
    // One draw sets both time and loudness. Squaring crowds the snaps toward the start: u = 0.5
    // lands at 0.225 s with amplitude 0.585, so about half of them fall in the first quarter of
    // the 0.9 s span, and later ones are quieter.
    float u = n.Uniform();
    float at = 0.9f * u * u;
    Snap(buf, n, at, 0.9f * (1.f - 0.7f * u));
  }
  // The rattle fades with its start time, from 0.6 at 0.3 s to 0.09 at 1.15 s. The latest start
  // stays below 1.3, so the amplitude cannot turn negative.
  for (int i = 0; i < 22; ++i) {
    float at = n.Range(0.3f, 1.15f);
    AddNoise(buf, n, NoiseBurst{.start = at, .duration = 0.01f, .filter = Biquad::Type::BandPass, .freq = n.Range(2000, 5000),
                                .q = 4, .attack = 0.0003f, .tau = 0.003f, .release = 0.002f, .amp = 0.6f * (1.3f - at)});
  }
  return Finish("break", buf);
}

// A bot hitting the ground: a soft low body blow.
AudioClipPtr Thud(Noise& n) {
  Buffer buf(0.35f);
  AddTone(buf, Tone{.duration = 0.35f, .freq = 95, .freqEnd = 46, .partials = {1.f, 0.2f}, .attack = 0.0015f, .tau = 0.07f});
  // Keeping the noise below about 450 Hz gives the blow weight without the brightness that would
  // make it a snap.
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
    // The power above 1 bunches the shards early, and the same draw makes late ones softer: u =
    // 0.5 gives about 0.23 s and a factor of 0.7. The latest shard ends at 0.95 s, inside the
    // buffer.
    float u = n.Uniform();
    float at = 0.75f * std::pow(u, 1.7f);
    float f = n.Range(2400, 7200);
    AddTone(buf, Tone{.start = at, .duration = 0.2f, .freq = f, .partials = {1.f, 0.5f}, .ratios = {1.f, 2.31f},
                      .attack = 0.0005f, .tau = n.Range(0.015f, 0.07f), .release = 0.01f,
                      .amp = n.Range(0.2f, 0.5f) * (1.f - 0.6f * u), .phase = n.Range(0, kTwoPi)});
  }
  return Finish("glass", buf);
}

// Adds one bell strike to the buffer, starting at `at` seconds. The length follows the decay, four
// times tau and at most 3 s: a tau of 0.35 gives 1.4 s.
void Bell(Buffer& buf, float at, float freq, float amp, float tau) {
  AddTone(buf, Tone{.start = at, .duration = std::min(tau * 4.f, 3.f), .freq = freq, .partials = kBellPartials,
                    .ratios = kBellRatios, .partialDamping = 0.9f, .attack = 0.002f, .tau = tau, .release = 0.05f, .amp = amp});
}

// Landing success: three bright bell strikes rising through a major triad.
AudioClipPtr Chime(Noise&) {
  Buffer buf(1.5f);
  // MIDI notes 84, 88 and 91 are C6, E6 and G6. Each strike begins while the one before still
  // rings, so the three build up into a chord.
  Bell(buf, 0.0f, Note(84), 0.8f, 0.35f);
  Bell(buf, 0.12f, Note(88), 0.8f, 0.35f);
  Bell(buf, 0.24f, Note(91), 1.f, 0.3f);
  return Finish("chime", buf);
}

// Floating music: two bars (100 bpm) of a soft pad under a bell arpeggio, Fmaj7 then Cmaj7; loops seamlessly.
AudioClipPtr Levitate(Noise&) {
  // A beat at 100 bpm lasts 60 / 100 = 0.6 s, so a bar is 2.4 s and the whole loop 4.8 s.
  const float beat = 0.6f, bar = 4 * beat;
  // Notes ring beyond the end: the second bar's pad runs to 5.3 s and its last bell note to 5.7 s.
  // A loop without a gap needs those tails to sound over its beginning.
  Buffer buf(2 * bar, /*loop=*/true);
  const int chords[2][4] = {{53, 57, 60, 64}, {48, 52, 55, 59}};  // F A C E, C E G B
  const int melody[2][8] = {{69, 72, 76, 72, 77, 76, 72, 69}, {67, 72, 76, 79, 83, 79, 76, 72}};
  for (int b = 0; b < 2; ++b) {
    float at = b * bar;
    // The pad plays the chord an octave above the table and holds half a second into the next bar,
    // so one chord fades while the next swells.
    for (int k = 0; k < 4; ++k)
      AddTone(buf, Tone{.start = at, .duration = bar + 0.5f, .freq = Note(chords[b][k] + 12), .partials = {1.f, 0.25f, 0.08f},
                        .attack = 0.5f, .release = 0.9f, .amp = 0.16f, .vibratoHz = 4.5f, .vibratoDepth = 0.003f});
    // The bass plays the chord's root for two beats and its fifth for the other two, an octave
    // below the table: 53 - 12 = 41, then 60 - 12 = 48 in the first bar.
    AddTone(buf, Tone{.start = at, .duration = 2 * beat, .freq = Note(chords[b][0] - 12), .partials = {1.f, 0.3f},
                      .attack = 0.02f, .tau = 0.8f, .release = 0.2f, .amp = 0.35f});
    AddTone(buf, Tone{.start = at + 2 * beat, .duration = 2 * beat, .freq = Note(chords[b][2] - 12), .partials = {1.f, 0.3f},
                      .attack = 0.02f, .tau = 0.8f, .release = 0.2f, .amp = 0.3f});
    // Eight notes 0.3 s apart fill the bar exactly. Each lasts 1.2 s, so up to four sound
    // together.
    for (int k = 0; k < 8; ++k)
      AddTone(buf, Tone{.start = at + k * beat / 2, .duration = 1.2f, .freq = Note(melody[b][k]), .partials = {1.f, 0.2f, 0.1f},
                        .ratios = {1.f, 2.f, 3.f}, .partialDamping = 0.8f, .attack = 0.004f, .tau = 0.35f, .release = 0.1f,
                        .amp = 0.3f});
  }
  return Finish("levitate", buf, 0.7f);
}

// A crowd cheering: many babbling formant voices, a couple of whistles and scattered claps.
AudioClipPtr Cheer(Noise& n) {
  const float len = 2.2f;
  Buffer buf(len);
  for (int v = 0; v < 26; ++v) {
    // The length is drawn after the start, which keeps every voice inside the buffer: a start of
    // 0.25 s leaves at most 1.95 s.
    float start = n.Range(0.f, 0.25f), dur = n.Range(1.3f, len - start);
    float syllable = n.Range(3.f, 7.f), phase = n.Range(0, kTwoPi);
    float f1 = n.Range(450, 900), f2 = n.Range(1100, 2600);
    // The gain swings between 0.1 and 1 at the voice's own syllable rate and phase, so the voices
    // do not pulse together and none falls fully silent between syllables.
    Curve babble = [=](float t) { return 0.55f + 0.45f * std::sin(kTwoPi * syllable * t + phase); };
    // Two noise bands stand for the two main resonances of a vowel. They share timing and babble,
    // so the ear joins them into one voice.
    AddNoise(buf, n, NoiseBurst{.start = start, .duration = dur, .filter = Biquad::Type::BandPass, .freq = f1, .q = 6,
                                .attack = 0.15f, .release = 0.5f, .amp = 1.f, .gainCurve = babble});
    AddNoise(buf, n, NoiseBurst{.start = start, .duration = dur, .filter = Biquad::Type::BandPass, .freq = f2, .q = 7,
                                .attack = 0.15f, .release = 0.5f, .amp = 0.6f, .gainCurve = babble});
  }
  // Whistles are kept very quiet because a nearly pure high tone cuts through the noise of the
  // crowd.
  for (int w = 0; w < 2; ++w) {
    float at = n.Range(0.2f, 0.9f);
    AddTone(buf, Tone{.start = at, .duration = 0.45f, .freq = n.Range(1700, 2100), .freqEnd = n.Range(2500, 3000),
                      .attack = 0.03f, .release = 0.12f, .amp = 0.05f, .vibratoHz = 6, .vibratoDepth = 0.01f});
  }
  for (int c = 0; c < 45; ++c)
    AddNoise(buf, n, NoiseBurst{.start = n.Range(0.05f, 1.8f), .duration = 0.02f, .filter = Biquad::Type::BandPass,
                                .freq = n.Range(1000, 2200), .q = 1.2f, .attack = 0.0005f, .tau = 0.006f, .amp = 0.5f});
  return Finish("cheer", buf);
}

// Describes one brass note without playing it; the caller adds it to a buffer. Brightness jumps
// from 0.55 to about 0.87 at t = 0.05 and then sinks back, like the bite at the start of a blown
// note. Vibrato waits 0.3 s, so short notes stay straight.
Tone Brass(float at, float dur, int midi, float amp, float tau) {
  return Tone{.start = at, .duration = dur, .freq = Note(midi), .partials = kBrass, .attack = 0.02f, .tau = tau,
              .release = 0.12f, .amp = amp, .vibratoHz = 5.5f, .vibratoDepth = 0.006f, .vibratoDelay = 0.3f,
              .brightness = [](float t) { return 0.55f + 0.35f * std::min(1.f, t / 0.05f) * std::exp(-t * 1.5f); }};
}

// The office surprise: a brass "ta-DA!" with a cymbal swell.
AudioClipPtr Surprise(Noise& n) {
  const float len = 1.4f;
  Buffer buf(len);
  // G major (67, 71, 74) leads into C major (72, 76, 79, 84), the cadence that makes the second
  // chord sound like an arrival. The silence from 0.12 to 0.17 s separates the two.
  for (int m : {67, 71, 74}) AddTone(buf, Brass(0.f, 0.12f, m, 0.3f, 0));
  for (int m : {72, 76, 79, 84}) AddTone(buf, Brass(0.17f, len - 0.17f, m, 0.3f, 0.7f));
  AddNoise(buf, n, NoiseBurst{.start = 0.17f, .duration = len - 0.17f, .filter = Biquad::Type::HighPass, .freq = 5500,
                              .q = 0.7f, .attack = 0.01f, .tau = 0.4f, .release = 0.1f, .amp = 0.3f});
  return Finish("surprise", buf);
}

// A boost: air rushing past, rising in pitch.
AudioClipPtr Boost(Noise& n) {
  const float len = 0.9f;
  Buffer buf(len);
  // The swell grows to 1 at t = 0.6, where both branches meet without a jump, then drops fast: t =
  // 0.3 gives about 0.35 and t = 0.9 about 0.02.
  Curve swell = [](float t) { return t < 0.6f ? std::pow(t / 0.6f, 1.5f) : std::exp(-(t - 0.6f) / 0.08f); };
  AddNoise(buf, n, NoiseBurst{.duration = len, .filter = Biquad::Type::BandPass, .freq = 400, .freqEnd = 5200, .q = 2,
                              .attack = 0.01f, .release = 0.05f, .amp = 2.f, .gainCurve = swell, .stages = 2});
  // The tone gets a buffer of its own because the noise already carries the swell through
  // gainCurve; shaping the finished mix would apply it to the noise twice.
  Buffer tone(len);
  AddTone(tone, Tone{.duration = len, .freq = 220, .freqEnd = 1400, .partials = {1.f, 0.3f}, .attack = 0.01f,
                     .release = 0.05f, .amp = 0.25f});
  // The sample index divided by the rate is the time in seconds that swell expects. Both buffers
  // are made with the same length, so one bound serves for both.
  for (std::size_t i = 0; i < buf.s.size(); ++i) buf.s[i] += tone.s[i] * swell(static_cast<float>(i) / kRate);
  return Finish("boost", buf);
}

// A UI click: a tiny high tick.
AudioClipPtr Click(Noise& n) {
  Buffer buf(0.04f);
  AddTone(buf, Tone{.duration = 0.04f, .freq = 2300, .attack = 0.001f, .tau = 0.004f, .release = 0.005f});
  // A few milliseconds of high noise give the tick its edge; on its own the tone would be a tiny
  // beep.
  AddNoise(buf, n, NoiseBurst{.start = 0.0005f, .duration = 0.004f, .filter = Biquad::Type::HighPass, .freq = 3000, .attack = 0.0002f,
                              .tau = 0.001f, .release = 0.001f, .amp = 0.5f});
  return Finish("click", buf, 0.6f);
}

// A coin pickup: the two-note ding (B5 then E6).
AudioClipPtr Coin(Noise&) {
  Buffer buf(0.55f);
  // Only the odd partials sound, which gives a rounder, more hollow tone than a full series.
  const std::vector<float> soft{1.f, 0.f, 0.25f, 0.f, 0.1f};
  AddTone(buf, Tone{.duration = 0.075f, .freq = Note(83), .partials = soft, .attack = 0.002f, .release = 0.005f});
  // Starts exactly where the first note stops and fills the rest of the buffer: 0.075 + 0.475 =
  // 0.55 s.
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
  // Each bubble glides up to 1.6 to 2.4 times its first pitch, and later ones are quieter: 0.35 *
  // (1.1 - 0.6) = 0.175 at 0.6 s. The last can end at 1 s, before the buffer does.
  for (int i = 0; i < 18; ++i) {
    float at = n.Range(0.06f, 0.95f);
    float f = n.Range(500, 900);
    AddTone(buf, Tone{.start = at, .duration = 0.05f, .freq = f, .freqEnd = f * n.Range(1.6f, 2.4f), .attack = 0.002f,
                      .tau = 0.018f, .release = 0.01f, .amp = 0.35f * (1.1f - at)});
  }
  return Finish("splash", buf);
}

// The win jingle: a quick rising arpeggio landing on a bright held chord.
AudioClipPtr Win(Noise&) {
  const float len = 1.7f;
  Buffer buf(len);
  // Odd partials at about 1/9 and 1/25 come close to a triangle wave, soft enough to stack in
  // chords.
  const std::vector<float> tri{1.f, 0.f, 0.11f, 0.f, 0.04f};
  const int run[] = {72, 76, 79};
  // Notes start every 0.13 s but last 0.14 s, so the run is joined. It ends at 0.4 s, just before
  // the chord at 0.42 s.
  for (int i = 0; i < 3; ++i)
    AddTone(buf, Tone{.start = i * 0.13f, .duration = 0.14f, .freq = Note(run[i]), .partials = tri, .attack = 0.004f,
                      .release = 0.03f, .amp = 0.6f});
  for (int m : {76, 79, 84})
    AddTone(buf, Tone{.start = 0.42f, .duration = len - 0.42f, .freq = Note(m), .partials = tri, .attack = 0.006f, .tau = 0.6f,
                      .release = 0.2f, .amp = 0.45f, .vibratoHz = 5, .vibratoDepth = 0.004f, .vibratoDelay = 0.2f});
  Bell(buf, 0.42f, Note(96), 0.2f, 0.4f);
  return Finish("win", buf);
}

// The fail jingle: a muted trombone "wah wah wah waaah", each note opening like a mute pulled away.
AudioClipPtr Fail(Noise&) {
  const float len = 2.0f;
  Buffer buf(len);
  // Brightness opens from 0.25 to 0.75 by t = 0.18 and then holds, which forms the "wah" of each
  // note.
  Curve wah = [](float t) { return 0.25f + 0.5f * std::min(1.f, t / 0.18f); };
  const int notes[] = {67, 66, 65};
  // Halving the frequency lowers a note by an octave, so 67 sounds as 55. The 0.36 s step puts the
  // final, sliding note at 3 * 0.36 = 1.08 s.
  for (int i = 0; i < 3; ++i)
    AddTone(buf, Tone{.start = i * 0.36f, .duration = 0.34f, .freq = Note(notes[i]) * 0.5f, .partials = kBrass,
                      .attack = 0.03f, .release = 0.06f, .amp = 0.5f, .brightness = wah});
  AddTone(buf, Tone{.start = 1.08f, .duration = len - 1.08f, .freq = Note(64) * 0.5f, .freqEnd = Note(62) * 0.5f,
                    .partials = kBrass, .attack = 0.03f, .tau = 0.9f, .release = 0.2f, .amp = 0.5f, .vibratoHz = 6,
                    .vibratoDepth = 0.015f, .vibratoDelay = 0.15f, .brightness = wah});
  return Finish("fail", buf);
}

using Generator = AudioClipPtr (*)(Noise&);
// Generate searches by this name, while Has and Find compare the clip's own Name(), so a recipe
// has to pass the same text to Finish.
struct Entry {
  const char* name;
  Generator make;
};
// The order here is the order of clips_ and of Names().
constexpr Entry kEntries[] = {
    {"pull", Pull},   {"launch", Launch},     {"pop", Pop},           {"hop", Hop},       {"crash", Crash},
    {"break", Break}, {"thud", Thud},         {"glass", Glass},       {"chime", Chime},   {"levitate", Levitate},
    {"cheer", Cheer}, {"surprise", Surprise}, {"boost", Boost},       {"click", Click},   {"coin", Coin},
    {"splash", Splash}, {"win", Win},         {"fail", Fail},
};

}  // namespace

// Builds the whole set at once, going through Generate so that a clip made singly with the same
// seed follows the same recipe and noise.
SoundSet::SoundSet(std::uint32_t seed) {
  for (const Entry& e : kEntries) clips_.push_back(Generate(e.name, seed));
}

// The set is built on the first call, which pays for all the synthesis; the language guarantees a
// single construction even if threads call together.
const SoundSet& SoundSet::Shared() {
  static const SoundSet shared;
  return shared;
}

// Reads the table alone, so listing the names does not synthesize any sound.
const std::vector<std::string>& SoundSet::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Entry& e : kEntries) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

// The name selects the recipe and, combined with the seed, the start of its noise. An unknown name
// gives null without a log entry, unlike Find.
AudioClipPtr SoundSet::Generate(std::string_view name, std::uint32_t seed) {
  for (const Entry& e : kEntries) {
    if (name != e.name) continue;
    Noise noise(HashName(name) ^ seed);  // per clip, so one clip's recipe does not shift another's noise
    return e.make(noise);
  }
  return nullptr;
}

// Asks quietly, so a caller for whom a missing clip is normal can test here and avoid the error
// Find logs.
bool SoundSet::Has(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const AudioClipPtr& c) { return c->Name() == name; });
}

AudioClipPtr SoundSet::Find(std::string_view name) const {
  for (const AudioClipPtr& c : clips_)
    if (c->Name() == name) return c;
  rt::Log::Error("SoundSet: no clip named '" + std::string(name) + "'");
  return nullptr;
}

void SoundSet::Register() const {
  for (const AudioClipPtr& c : clips_) rt::AudioClipLibrary::Register(c);
}

// Stops at the first clip that fails to save and returns false; files written before it stay on
// disk. The error-code form keeps a directory failure from throwing.
bool SoundSet::SaveAll(const std::string& directory) const {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  for (const AudioClipPtr& c : clips_)
    if (!c->SaveWav((std::filesystem::path(directory) / (c->Name() + ".wav")).string())) return false;
  return true;
}

}  // namespace game
