#pragma once
// What an object looks like: a primitive mesh drawn with the object's transform, in one colour.
#include <string>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/assets/field_codec.h"
#include "runtime/scene/component.h"

namespace rt {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
};

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  Color color{0.8f, 0.8f, 0.8f, 1};
  Vec3 size{1, 1, 1};      // mesh extent before the transform's scale
  Vec3 offset{0, 0, 0};    // mesh centre in the object's local space
  bool water = false;      // drawn with the moving water surface
  bool castShadows = true;

  // A material set from code (a skin change, say) replaces the colour.
  void SetMaterial(const Material& material) {
    color = material.color;
    materialName = material.name;
  }
  LeanString materialName;  // empty until a material is set
};

}  // namespace rt

template <>
struct rt::EnumNames<rt::MeshKind> {
  static inline const std::vector<std::string> names{"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};
