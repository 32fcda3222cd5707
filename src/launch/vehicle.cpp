#include "launch/vehicle.h"

#include "bots/bots_manager.h"
#include "launch/manager_lookup.h"
#include "launch/pull_object.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

void Vehicle::Awake() { instance = this; }

int Vehicle::seatCount() const { return seatsParent ? seatsParent->transform.childCount() : 0; }

rt::Transform* Vehicle::BookSeatForBot() {
  if (filledSeats < 0 || filledSeats >= seatCount()) {
    rt::Log::Warning("Vehicle '" + name() + "' has no free seat: " + std::to_string(filledSeats) + " of " +
                         std::to_string(seatCount()) + " booked; the bot stays where it is",
                     &object());
    return nullptr;
  }
  rt::Transform* seat = seatsParent->transform.GetChild(filledSeats);
  ++filledSeats;
  if (BotsManager* bots = FindManager(BotsManager::instance, "BotsManager", *this))
    if (filledSeats == static_cast<int>(bots->botsRigidbody.size())) Invoke(&Vehicle::MakeVehiclePullable, 1.f);
  return seat;
}

void Vehicle::MakeVehiclePullable() {
  if (PullObject* pull = FindManager(PullObject::instance, "PullObject", *this)) pull->isPullable = true;
}

void Vehicle::EnableBoostButton() {
  vehicleState = VehicleState::launchedIntoAir;
  if (boostButton) boostButton->SetActive(true);
}

void Vehicle::EnableBotsFallingSupport() { botsFallingSupported = true; }

RT_REGISTER_COMPONENT(Vehicle) {
  type.Field("seatsParent", &Vehicle::seatsParent)
      .Field("filledSeats", &Vehicle::filledSeats)
      .Field("boostButton", &Vehicle::boostButton)
      .Field("vechicleRopeHooks", &Vehicle::vechicleRopeHooks)
      .Field("vehicleState", &Vehicle::vehicleState)
      .Operation("EnableBoostButton", &Vehicle::EnableBoostButton)
      .Operation("EnableBotsFallingSupport", &Vehicle::EnableBotsFallingSupport);
}
