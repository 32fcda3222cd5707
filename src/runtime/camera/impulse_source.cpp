/*
 * Turns impulses into a shake offset that can be asked for at a place and time. The generating
 * calls end in GenerateImpulseAt, which only records start time, position, velocity and seed.
 * Displacement works the shake out afresh from those records, so asking changes nothing in them
 * and the same question gives the same answer. Sources share one list in the engine state, joined
 * in Awake and left in OnDestroy, and DisplacementOfAll sums over it.
 */
#include "runtime/camera/impulse_source.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/registry.h"
#include "runtime/loop/engine_state.h"
#include "runtime/loop/time.h"

namespace rt {

struct ImpulseSourceState {
  std::vector<Ref<ImpulseSource>> sources;
};

void MakePart(StatePart<ImpulseSourceState>& part) { part = NewPart<ImpulseSourceState>(); }

namespace {
std::vector<Ref<ImpulseSource>>& Sources() { return EngineState::Current().impulseSources->sources; }

// Each step can be undone, so different inputs never give the same result.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Keeps 24 bits because a float holds them exactly; converting all 32 could round up to 1.
float Unit(std::uint32_t seed) { return static_cast<float>(Hash(seed) >> 8) * (1.f / 16777216.f); }  // [0, 1)

// Smooth noise in [-1, 1]: three sines of unrelated frequencies and phases, picked by the seed. A private hash,
// not the game's Random, so shaking never shifts the game's random draws.
float Noise(std::uint32_t seed, double t, float frequencyGain) {
  constexpr float kTwoPi = 6.2831853f;
  const float base = (7.f + 3.f * Unit(seed)) * frequencyGain;
  const float ratios[3] = {1.f, 2.13f, 4.37f};
  const float weights[3] = {1.f, 0.5f, 0.25f};
  float sum = 0;
  for (int k = 0; k < 3; ++k) {
    // Neighbouring seeds share no phase input: seed 5 hashes 16 to 18, seed 6 hashes 19 to 21.
    float phase = kTwoPi * Unit(seed * 3u + static_cast<std::uint32_t>(k) + 1u);
    sum += weights[k] * std::sin(kTwoPi * base * ratios[k] * static_cast<float>(t) + phase);
  }
  // The weights add up to 1.75, which keeps the result within -1 and 1.
  return sum / 1.75f;
}

std::uint32_t NameSeed(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}
}  // namespace

std::vector<Ref<ImpulseSource>>& ImpulseSource::Live() {
  auto& list = Sources();
  std::erase_if(list, [](const Ref<ImpulseSource>& r) { return !r || r->destroyed(); });
  return list;
}

Vec3 ImpulseSource::DisplacementOfAll(const Vec3& where, double time) {
  // Walks the sources' own list: a listener asks every frame, so no list of them is made for it.
  Vec3 sum{0, 0, 0};
  for (const Ref<ImpulseSource>& source : Live()) sum += source->Displacement(where, time);
  return sum;
}

// Joined here rather than on enable, so a source switched off stays listed and its running
// impulses fade out.
void ImpulseSource::Awake() { Sources().push_back(Ref<ImpulseSource>(this)); }

void ImpulseSource::OnDestroy() {
  std::erase_if(Sources(), [this](const Ref<ImpulseSource>& r) { return !r || r.get() == this; });
}

std::vector<ImpulseSource*> ImpulseSource::All() {
  auto& list = Live();
  std::vector<ImpulseSource*> out;
  out.reserve(list.size());
  for (auto& r : list) out.push_back(r.get());
  return out;
}

void ImpulseSource::GenerateImpulse(float force) { GenerateImpulseAt(transform().position(), defaultVelocity * force); }

void ImpulseSource::GenerateImpulseWithVelocity(const Vec3& velocity) {
  GenerateImpulseAt(transform().position(), velocity);
}

void ImpulseSource::GenerateImpulseAt(const Vec3& position, const Vec3& velocity) {
  if (!isActiveAndEnabled()) return;
  const double now = Time::time();
  const float duration = Duration();
  // Old impulses are dropped only when a new one is made; until then Envelope gives them 0.
  std::erase_if(impulses_, [&](const Impulse& i) { return now - i.startTime > duration; });
  // The count gives each impulse of a source its own seed, and the path sets sources apart.
  const std::uint32_t seed = Hash(NameSeed(object().Path()) ^ Hash(++generated_));
  impulses_.push_back(Impulse{now, position, velocity, seed});
}

float ImpulseSource::Duration() const {
  return std::max(attackTime, 0.f) + std::max(sustainTime, 0.f) + std::max(decayTime, 0.f);
}

// With the default times, 0.01 s gives 0.5, 0.1 s gives 1, and 0.57 s is halfway through the decay
// and gives 0.25. A zero attack or decay time never reaches its division.
float ImpulseSource::Envelope(double elapsed) const {
  const float e = static_cast<float>(elapsed);
  if (e < 0) return 0;
  if (e < attackTime) return e / attackTime;
  const float afterSustain = e - std::max(attackTime, 0.f) - std::max(sustainTime, 0.f);
  if (afterSustain <= 0) return 1;
  if (decayTime <= 0 || afterSustain >= decayTime) return 0;
  const float left = 1.f - afterSustain / decayTime;
  return left * left;
}

// With the defaults, a distance of 600 is 500 beyond the radius and gives 0.5; from 1100 on it is
// 0.
float ImpulseSource::Falloff(const Vec3& from, const Vec3& where) const {
  const float beyond = Distance(from, where) - impactRadius;
  if (beyond <= 0) return 1;
  if (dissipationDistance <= 0) return 0;
  return std::max(0.f, 1.f - beyond / dissipationDistance);
}

Vec3 ImpulseSource::Displacement(const Vec3& where, double time) const {
  Vec3 sum{0, 0, 0};
  for (const Impulse& i : impulses_) {
    const float strength = Envelope(time - i.startTime) * Falloff(i.position, where) * amplitudeGain;
    if (strength <= 0) continue;
    const double t = time - i.startTime;
    // Mostly along the impulse's direction, with a smaller wobble on every axis so it reads as a shake.
    const float size = glm::length(i.velocity);
    Vec3 wobble{Noise(i.seed + 1u, t, frequencyGain), Noise(i.seed + 2u, t, frequencyGain),
                Noise(i.seed + 3u, t, frequencyGain)};
    // At full strength the default velocity and gain move y by at most 0.05 * 1.35 = 0.0675, and x
    // and z by 0.0175.
    sum += strength * (i.velocity * Noise(i.seed, t, frequencyGain) + 0.35f * size * wobble);
  }
  return sum;
}

int ImpulseSource::ActiveImpulseCount(double time) const {
  // Counts by time alone, so an impulse too far away to be felt still counts.
  return static_cast<int>(std::count_if(impulses_.begin(), impulses_.end(), [&](const Impulse& i) {
    return time >= i.startTime && time - i.startTime < Duration();
  }));
}

// GenerateImpulse is overloaded, so the cast picks the form without arguments, which uses force 1.
RT_REGISTER_COMPONENT(ImpulseSource) {
  type.Field("defaultVelocity", &ImpulseSource::defaultVelocity)
      .Field("amplitudeGain", &ImpulseSource::amplitudeGain)
      .Field("frequencyGain", &ImpulseSource::frequencyGain)
      .Field("attackTime", &ImpulseSource::attackTime)
      .Field("sustainTime", &ImpulseSource::sustainTime)
      .Field("decayTime", &ImpulseSource::decayTime)
      .Field("impactRadius", &ImpulseSource::impactRadius)
      .Field("dissipationDistance", &ImpulseSource::dissipationDistance)
      .Operation("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse));
}

}  // namespace rt
