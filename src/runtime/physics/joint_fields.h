#pragma once
// The scene fields every joint type shares.
#include "runtime/assets/registry.h"
#include "runtime/physics/joint.h"
#include "runtime/physics/rigid_body.h"

namespace rt {

// Read and remapped in place, as the handle it is; each counts as a set.
template <>
struct FieldCodec<ConnectedBody> {
  static bool Read(const Json& j, ConnectedBody& v, FieldContext& c) {
    return v.Change([&](Ref<RigidBody>& body) { return FieldCodec<Ref<RigidBody>>::Read(j, body, c); });
  }
  static Json Write(const ConnectedBody& v) { return FieldCodec<Ref<RigidBody>>::Write(v); }
  static void Remap(ConnectedBody& v, const RemapContext& r) {
    v.Change([&](Ref<RigidBody>& body) { FieldCodec<Ref<RigidBody>>::Remap(body, r); });
  }
};

}  // namespace rt

namespace rt::physics_detail {

template <class T>
void JointFields(TypeBuilder<T>& type) {
  type.template Field<ConnectedBody>("connectedBody", &Joint::connectedBody)
      .template Field<Vec3>("anchor", &Joint::anchor)
      .template Field<Vec3>("axis", &Joint::axis)
      .template Field<bool>("enableCollision", &Joint::enableCollision);
}

}  // namespace rt::physics_detail
