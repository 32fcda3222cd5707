#include "game/manager_lookup.h"

#include <set>
#include <utility>

#include "runtime/assets/registry.h"
#include "runtime/loop/engine.h"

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
  // A manager missed every frame would flood the log; each new scene (or engine) may miss it anew.
  static std::set<std::pair<std::string, std::string>> said;
  static std::pair<uint64_t, int> scene{0, -1};
  const bool running = rt::Engine::HasCurrent();
  const std::pair<uint64_t, int> now{running ? rt::Engine::Current().serial() : 0,
                                     running ? rt::Engine::Current().loadCount() : -1};
  if (now != scene) {
    said.clear();
    scene = now;
  }
  return said.emplace(managerName, callerType).second;
}

}  // namespace game
