#include "launch/manager_lookup.h"

#include <set>
#include <utility>

#include "runtime/loop/engine.h"

namespace game {

bool FirstMissOfManager(const char* managerName, const std::string& callerType) {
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
