#include "launch/manager_lookup.h"

#include "runtime/loop/said_once.h"

namespace game {

bool FirstMissOfManager(const char* managerName, const std::string& callerType) {
  // A manager missed every frame would flood the log; each new scene may miss it anew.
  return rt::SaidOnce::ThisScene("missing manager " + std::string(managerName) + " for " + callerType);
}

}  // namespace game
