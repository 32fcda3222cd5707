#pragma once
// Sends shakes to the virtual cameras that listen: each impulse is a burst of smooth noise whose size follows
// the impulse's velocity (its default velocity scaled by the force), rising, holding, then dying away.
#include <cstdint>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

class ImpulseSource : public Component {
 public:
  Vec3 defaultVelocity{0, -1, 0};
  float amplitudeGain = 0.05f;        // world units of shake per unit of impulse velocity
  float frequencyGain = 1.f;          // scales how fast the noise moves (about 8 Hz at 1)
  float attackTime = 0.02f;           // seconds to full strength
  float sustainTime = 0.2f;           // seconds held at full strength
  float decayTime = 0.7f;             // seconds to die away
  float impactRadius = 100.f;         // felt at full strength within this distance (world units)
  float dissipationDistance = 1000.f; // beyond the radius, fades to nothing over this distance

  // Nothing happens while the source is switched off (or its object is).
  void GenerateImpulse(float force);
  void GenerateImpulse() { GenerateImpulse(1.f); }
  void GenerateImpulseAt(const Vec3& position, const Vec3& velocity);
  void GenerateImpulseWithVelocity(const Vec3& velocity);

  // The shake felt at `where` at scaled game time `time` from this source's impulses, also once the source is off.
  Vec3 Displacement(const Vec3& where, double time) const;
  // Impulses still felt at `time`.
  int ActiveImpulseCount(double time) const;

  void Awake() override;
  void OnDestroy() override;

  static std::vector<ImpulseSource*> All();
  // The sum of Displacement over All(), in its order.
  static Vec3 DisplacementOfAll(const Vec3& where, double time);

 private:
  struct Impulse {
    double startTime;
    Vec3 position;
    Vec3 velocity;
    std::uint32_t seed;
  };
  // The live sources' list, the destroyed ones dropped from it.
  static std::vector<Ref<ImpulseSource>>& Live();
  float Envelope(double elapsed) const;
  float Duration() const;
  float Falloff(const Vec3& from, const Vec3& where) const;

  std::vector<Impulse> impulses_;
  std::uint32_t generated_ = 0;
};

}  // namespace rt
