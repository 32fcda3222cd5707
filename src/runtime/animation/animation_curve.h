#pragma once
// A float curve over time (usually normalised time 0..1): keyframes with tangents, Hermite in between.
#include <vector>

#include "runtime/assets/field_codec.h"

namespace rt {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key (value per unit time)
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve;
template <>
struct FieldCodec<AnimationCurve>;

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth start and a smooth stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // Keys are kept sorted by time; a key at an existing time replaces it.
  void AddKey(const Keyframe& key);
  void AddKey(float time, float value);  // tangents smoothed from the neighbours
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }

  // 0 for an empty curve; the end values hold outside the keys' range.
  float Evaluate(float time) const;
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  bool operator==(const AnimationCurve& o) const;

  friend struct FieldCodec<AnimationCurve>;

 private:
  void SmoothTangent(size_t i);
  void KeysChanged();
  std::vector<Keyframe> keys_;
  // Every key's value +0 and its tangents zeros, at times whose spans cannot overflow (the camera's and the
  // panels' resting curves): then every term of the Hermite sum is a zero, the far key's value's a +0, so the sum
  // is +0 at every time, as at the ends.
  bool zero_ = true;
};

// Scene data: [[t, v], [t, v, inTangent, outTangent], ...]. Keys given without tangents get smooth ones.
template <>
struct FieldCodec<AnimationCurve> {
  static bool Read(const Json& j, AnimationCurve& v, FieldContext& c);
  static Json Write(const AnimationCurve& v);
  static void Remap(AnimationCurve&, const RemapContext&) {}
};

}  // namespace rt
