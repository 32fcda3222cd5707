#pragma once
// Reaching a scene manager through its singleton: a manager missing from the scene is named in the log, once per
// manager and calling component type in each loaded scene, and the call is skipped.
#include <string>

#include "runtime/core/log.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

// True the first time this manager is missed by this kind of caller since the scene was loaded.
bool FirstMissOfManager(const char* managerName, const std::string& callerType);

template <class T>
T* FindManager(const rt::Ref<T>& instance, const char* managerName, const rt::Component& caller) {
  if (T* manager = instance.get()) return manager;
  if (FirstMissOfManager(managerName, caller.TypeName()))
    rt::Log::Error(std::string(managerName) + " is missing from the scene; " + caller.TypeName() + " on '" +
                       caller.name() + "' cannot reach it",
                   &caller.object());
  return nullptr;
}

}  // namespace game
