#pragma once
// The ten outfit categories, one row each: the selector's flag, the stored key, and where the
// character keeps the category's number, parts and selector.
#include <array>
#include <cstddef>
#include <vector>

#include "customization/customize_id.h"
#include "customization/customize_script.h"

namespace game {

struct CustomizeCategory {
  const char* key;
  bool CustomizeID::*flag;
  int CustomizeScript::*chosen;
  std::vector<rt::Ref<rt::SceneObject>> CustomizeScript::*parts;  // null for the skin, which has materials
  rt::Ref<rt::SceneObject> CustomizeScript::*selector;
};

const std::array<CustomizeCategory, 10>& CustomizeCategories();

// How many choices the category has on this character (parts, or skin materials).
size_t ChoiceCount(const CustomizeScript& script, const CustomizeCategory& category);

}  // namespace game
