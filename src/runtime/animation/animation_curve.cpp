/*
 * Evaluates a piecewise cubic curve over time-sorted keys and converts it to and from JSON. Every
 * key goes in through AddKey, which keeps times ascending and unique, the order that Evaluate's
 * binary search needs. Each change to the keys ends in KeysChanged, which refreshes the zero_ flag
 * that Evaluate trusts before it looks at any key.
 */
#include "runtime/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/same_bits.h"

namespace rt {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const auto& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With t0 equal to t1 the slope falls back to 0, and the second key replaces the first, leaving
  // one key with value v1.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time)
    *it = key;
  else
    keys_.insert(it, key);
  KeysChanged();
}

void AnimationCurve::KeysChanged() {
  // Negative zero is refused because returning plain 0 would lose its sign; the time bound keeps
  // the span between keys finite, since 0 times infinity is NaN.
  zero_ = std::all_of(keys_.begin(), keys_.end(), [](const Keyframe& k) {
    return SameBits(k.value, 0.f) && k.inTangent == 0 && k.outTangent == 0 && std::fabs(k.time) < 1e30f;
  });
}

void AnimationCurve::AddKey(float time, float value) {
  AddKey(Keyframe{time, value, 0, 0});
  // Only the new key is smoothed; its neighbours keep the tangents they had.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].time == time) SmoothTangent(i);
}

// Interior keys take the slope between their neighbours; an end key the slope toward its one neighbour.
void AnimationCurve::SmoothTangent(size_t i) {
  if (keys_.size() < 2) return;
  // At either end the missing neighbour is the key itself. For keys (0, 0), (1, 3), (4, 8) the
  // middle slope is 8 / 4 = 2, whatever the middle value.
  size_t a = i == 0 ? 0 : i - 1;
  size_t b = i + 1 < keys_.size() ? i + 1 : i;
  float dt = keys_[b].time - keys_[a].time;
  float slope = dt > 0 ? (keys_[b].value - keys_[a].value) / dt : 0;
  keys_[i].inTangent = keys_[i].outTangent = slope;
  KeysChanged();
}

float AnimationCurve::Evaluate(float time) const {
  if (zero_) return 0;  // what the sum below comes to, an empty curve's 0 among them
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two clamps above leave time strictly inside the curve, so a key exists on both sides of
  // it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Hermite weights; tangents are per unit of time, hence the factor dt. Linear(0, 0, 2, 4) at
  // time 1 has s = 0.5 and gives 0.5 + 2 - 0.5 = 2.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

bool AnimationCurve::operator==(const AnimationCurve& o) const {
  if (keys_.size() != o.keys_.size()) return false;
  for (size_t i = 0; i < keys_.size(); ++i) {
    const auto &a = keys_[i], &b = o.keys_[i];
    if (a.time != b.time || a.value != b.value || a.inTangent != b.inTangent || a.outTangent != b.outTangent)
      return false;
  }
  return true;
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, FieldContext& c) {
  static const char* kExpected = "a curve [[t, v], [t, v, inTangent, outTangent], ...]";
  if (!j.is_array()) return c.Fail(kExpected);
  std::vector<Keyframe> keys;
  std::vector<bool> smooth;
  std::string base = c.pointer;
  for (size_t i = 0; i < j.size(); ++i) {
    c.pointer = base + "/" + std::to_string(i);
    const Json& k = j[i];
    float f[4] = {0, 0, 0, 0};
    if (k.is_array() && k.size() == 2) {
      if (!detail::ReadFloats<2>(k, f, c, kExpected)) return false;
    } else if (!detail::ReadFloats<4>(k, f, c, kExpected)) {
      return false;
    }
    keys.push_back({f[0], f[1], f[2], f[3]});
    smooth.push_back(k.size() == 2);
  }
  c.pointer = base;
  AnimationCurve out;
  for (const auto& k : keys) out.AddKey(k);
  // Smooth tangents need every key in place first.
  for (size_t i = 0; i < keys.size(); ++i)
    if (smooth[i])
      for (size_t n = 0; n < out.keys_.size(); ++n)
        if (out.keys_[n].time == keys[i].time) out.SmoothTangent(n);
  // Assigned last, so a failed read leaves the caller's curve untouched.
  v = std::move(out);
  return true;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v) {
  Json out = Json::array();
  // Four numbers per key, so reading back restores the tangents instead of smoothing them anew.
  for (const auto& k : v.keys()) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return out;
}

}  // namespace rt
