/*
 * Registers the rope anchor component and its one named field, radius.
 */
#include "runtime/rope/rope_collider.h"

#include "runtime/assets/registry.h"

namespace rt {

RT_REGISTER_COMPONENT(RopeCollider) { type.Field("radius", &RopeCollider::radius); }

}  // namespace rt
