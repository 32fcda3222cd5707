#pragma once
// Reaching a scene manager through its singleton: a manager missing from the scene is named in the log.
#include <string>

#include "runtime/core/log.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

template <class T>
T* FindManager(const rt::Ref<T>& instance, const char* managerName, const rt::Component& caller) {
  if (T* manager = instance.get()) return manager;
  rt::Log::Error(std::string(managerName) + " is missing from the scene; " + caller.TypeName() + " on '" +
                     caller.name() + "' cannot reach it",
                 &caller.object());
  return nullptr;
}

}  // namespace game
