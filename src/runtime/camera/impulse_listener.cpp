/*
 * Keeps no shake state: each call asks the impulse sources for their sum and scales it by the
 * gain.
 */
#include "runtime/camera/impulse_listener.h"

#include "runtime/assets/registry.h"
#include "runtime/camera/impulse_source.h"

namespace rt {

Vec3 ImpulseListener::Displacement(const Vec3& where, double time) const {
  return ImpulseSource::DisplacementOfAll(where, time) * gain;
}

RT_REGISTER_COMPONENT(ImpulseListener) { type.Field("gain", &ImpulseListener::gain); }

}  // namespace rt
