#include "game/manager_lookup.h"

#include "runtime/assets/registry.h"
#include "runtime/loop/said_once.h"

namespace game {
namespace {

// Filled while the program starts, by the declarations of the components' source files.
std::vector<ManagerReach>& Reaches() {
  static std::vector<ManagerReach> reaches;
  return reaches;
}

}  // namespace

const std::vector<ManagerReach>& DeclaredReaches() { return Reaches(); }
void DeclareReach(const ManagerReach& reach) { Reaches().push_back(reach); }

std::string RegisteredName(std::type_index type) {
  const rt::ComponentType* registered = rt::Registry::Get().Find(type);
  return registered ? registered->name : type.name();
}

bool FirstMissOfManager(const std::string& managerName, const std::string& callerType) {
  // A manager missed every frame would flood the log; each new scene may miss it anew.
  return rt::SaidOnce::ThisScene("missing manager " + managerName + " for " + callerType);
}

}  // namespace game
