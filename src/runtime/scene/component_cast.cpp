/*
 * Gives each distinct C++ type a small dense integer, counted from 0 in the order types are first
 * asked for.
 */
#include "runtime/scene/component.h"

#include <typeindex>
#include <unordered_map>

namespace rt::component_cast_detail {

int ClassIndexOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, int> indices;
  auto [it, added] = indices.try_emplace(std::type_index(type), static_cast<int>(indices.size()));
  return it->second;
}

}  // namespace rt::component_cast_detail
