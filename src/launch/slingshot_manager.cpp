/*
 * Hangs each rope end on the vehicle hook of the same index, then ties the back rope to the first
 * two ends. PullObject calls CuttOffRopes at the release, which detaches the ends at once but lets
 * the solver run a little longer. Attachment is done purely by parenting, so the ends follow the
 * vehicle until their parent is cleared.
 */
#include "launch/slingshot_manager.h"

#include <string>

#include "game/manager_lookup.h"
#include "launch/vehicle.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace game {

GAME_REACHES_MANAGERS(SlingshotManager, Vehicle);

namespace {
constexpr float kSolverLinger = 0.3f;

// With either reference missing, the end keeps its present parent.
void TieBackRopeEnd(const rt::Ref<rt::SceneObject>& end, const rt::Ref<rt::RopeCollider>& onto) {
  if (!end || !onto) return;
  end->transform.SetParent(&onto->transform());
}

void PlaceBackRopeEnd(const rt::Ref<rt::SceneObject>& end) {
  if (end) end->transform.SetLocalPosition(rt::Vec3(0, 0, 0));
}

void TurnBackRopeEnd(const rt::Ref<rt::SceneObject>& end) {
  if (end) end->transform.SetLocalRotation(rt::Euler(0, 180, 0));
}
}  // namespace

void SlingshotManager::Awake() { instance = this; }

void SlingshotManager::Start() { AttachRopesToVehicle(); }

void SlingshotManager::AttachRopesToVehicle() {
  Vehicle* vehicle = FindManager<Vehicle>(*this);
  // Without a vehicle there are no hooks to tie to, so the back rope is left alone as well.
  if (!vehicle) return;
  const auto& hooks = vehicle->vechicleRopeHooks;
  for (size_t i = 0; i < tetherCollider.size(); ++i) {
    // An empty entry is skipped without shifting the others: collider 2 still goes to hook 2.
    if (!tetherCollider[i]) continue;
    if (i >= hooks.size() || !hooks[i]) {
      rt::Log::Error("SlingshotManager on '" + name() + "': rope collider " + std::to_string(i) +
                         " has no hook on the vehicle (vechicleRopeHooks holds " + std::to_string(hooks.size()) +
                         "); it stays untied",
                     &object());
      continue;
    }
    rt::Transform& end = tetherCollider[i]->transform();
    // Parent first, then zero the local position: the zero is measured from the hook and puts the
    // end exactly on it.
    end.SetParent(&hooks[i]->transform);
    end.SetLocalPosition(rt::Vec3(0, 0, 0));
  }
  // The ends tied in the loop stay tied; only the back rope is given up.
  if (tetherCollider.size() < 2) {
    rt::Log::Error("SlingshotManager on '" + name() + "' needs at least 2 rope colliders for the back rope", &object());
    return;
  }
  TieBackRopeEnd(backRopeStart, tetherCollider[0]);
  TieBackRopeEnd(backRopeEnd, tetherCollider[1]);
  PlaceBackRopeEnd(backRopeStart);
  PlaceBackRopeEnd(backRopeEnd);
  TurnBackRopeEnd(backRopeStart);
  TurnBackRopeEnd(backRopeEnd);
}

void SlingshotManager::CuttOffRopes() {
  for (auto& collider : tetherCollider) {
    if (!collider) continue;
    // Each collider is disabled before it is detached. Back rope ends parented to a collider come
    // away with it.
    collider->SetEnabled(false);
    // The end stays where its hook was while the vehicle flies on.
    collider->transform().SetParent(nullptr);
  }
  // The solver's object stays active for another 0.3 s after the cut before it is switched off.
  Invoke(&SlingshotManager::DisableTetherSolver, kSolverLinger);
}

void SlingshotManager::DisableTetherSolver() {
  if (tetherSolver) tetherSolver->SetActive(false);
}

RT_REGISTER_COMPONENT(SlingshotManager) {
  type.Field("tetherCollider", &SlingshotManager::tetherCollider)
      .Field("tetherSolver", &SlingshotManager::tetherSolver)
      .Field("backRopeStart", &SlingshotManager::backRopeStart)
      .Field("backRopeEnd", &SlingshotManager::backRopeEnd)
      .Operation("AttachRopesToVehicle", &SlingshotManager::AttachRopesToVehicle)
      .Operation("CuttOffRopes", &SlingshotManager::CuttOffRopes);
}

}  // namespace game
