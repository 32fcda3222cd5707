#pragma once
// Reaching a scene manager through its singleton. Each component names the managers it reaches once, with
// GAME_REACHES_MANAGERS beside its registration; the lookup accepts only those, and the scene validator reads the
// same declaration to report a manager a scene lacks. A manager missing at run time is named in the log, once per
// manager and calling component type in each loaded scene, and the call is skipped.
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/scene_query.h"
#include "runtime/core/log.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/scene/scene.h"

namespace game {

template <class... Managers>
struct ManagerList {};

// The managers a component class reaches; GAME_REACHES_MANAGERS gives it for a class.
template <class Caller>
struct ManagersOf {
  using type = ManagerList<>;
};

template <class Manager, class List>
inline constexpr bool kListedManager = false;
template <class Manager, class... Managers>
inline constexpr bool kListedManager<Manager, ManagerList<Managers...>> = (std::is_same_v<Manager, Managers> || ...);

// One declared reach: a component class that cannot do its work without a manager in its scene.
struct ManagerReach {
  std::type_index caller;
  std::type_index manager;
  std::vector<const rt::Component*> (*callersIn)(const rt::Scene&);
  bool (*managerIn)(const rt::Scene&);
};

// Every reach declared in the game, in no particular order.
const std::vector<ManagerReach>& DeclaredReaches();
void DeclareReach(const ManagerReach& reach);

// The name a component class is registered under ("AudioManager").
std::string RegisteredName(std::type_index type);

// True the first time this manager is missed by this kind of caller since the scene was loaded.
bool FirstMissOfManager(const std::string& managerName, const std::string& callerType);

template <class Caller, class... Managers>
bool DeclareReaches() {
  auto callers = [](const rt::Scene& scene) {
    std::vector<const rt::Component*> out;
    for (Caller* c : All<Caller>(scene)) out.push_back(c);
    return out;
  };
  (DeclareReach({typeid(Caller), typeid(Managers), callers, &Has<Managers>}), ...);
  return true;
}

// The manager's instance; null, and the miss told once, when the scene has none.
template <class Manager, class Caller>
Manager* FindManager(const Caller& caller) {
  static_assert(kListedManager<Manager, typename ManagersOf<Caller>::type>,
                "name the manager in the caller's GAME_REACHES_MANAGERS");
  if (Manager* manager = Manager::instance.get()) return manager;
  const std::string managerName = RegisteredName(typeid(Manager));
  if (FirstMissOfManager(managerName, caller.TypeName()))
    rt::Log::Error(managerName + " is missing from the scene; " + caller.TypeName() + " on '" + caller.name() +
                       "' cannot reach it",
                   &caller.object());
  return nullptr;
}

}  // namespace game

// Inside namespace game, before the component's first lookup:
//   GAME_REACHES_MANAGERS(Vehicle, BotsManager, AudioManager);
#define GAME_REACHES_MANAGERS(Caller, ...)   \
  template <>                                \
  struct ManagersOf<Caller> {                \
    using type = ManagerList<__VA_ARGS__>;   \
  };                                         \
  [[maybe_unused]] static const bool gameReachesManagers_##Caller = DeclareReaches<Caller, __VA_ARGS__>()
