#pragma once
// Looks up the components of a scene by class, for checks that run before the scene starts.
#include <vector>

#include "runtime/scene/scene.h"

namespace game {

template <class T>
std::vector<T*> All(const rt::Scene& scene) {
  std::vector<T*> out;
  for (rt::Component* c : scene.components())
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
bool Has(const rt::Scene& scene) {
  return !All<T>(scene).empty();
}

}  // namespace game
