// Scene files and interface controls reach these components by their field and operation names.
#include <gtest/gtest.h>

#include "runtime/assets/registry.h"

namespace {

// One row of names that must be found by text: a component type, its fields and its operations. An
// empty list checks nothing beyond the type.
struct Named {
  const char* type;
  std::vector<const char*> fields;
  std::vector<const char*> operations;
};

TEST(LaunchComponents, AreRegisteredUnderTheirSceneNames) {
  // The names are lookup keys and are used exactly as spelled, including vechicleRopeHooks and
  // haveBotsRleased. Changing one here without its registration makes the lookup return null and
  // the test fail.
  const std::vector<Named> table{
      {"Vehicle", {"seatsParent", "filledSeats", "boostButton", "vechicleRopeHooks", "vehicleState"},
       {"EnableBoostButton", "EnableBotsFallingSupport"}},
      {"BotsManager", {"botsRigidbody", "haveBotsRleased"}, {}},
      {"PullObject", {"pullableObject", "targetObject", "sensitivity", "t", "isPullable"}, {}},
      {"SlingshotManager", {"tetherCollider", "tetherSolver", "backRopeStart", "backRopeEnd"},
       {"AttachRopesToVehicle", "CuttOffRopes"}},
      {"ThrowableObject", {"boatRigidBoady", "strength", "sensitivity", "updateOverFixedUpdate"}, {}},
      {"MovementUpdateMethodToggler", {"stateText"}, {"ToggleMovementUpdateMethod"}},
      {"CameraSettings", {"slider", "throwableObject", "valueText"},
       {"ShowSensitivitySettingsSlider", "HideSensitivitySettingsSlider", "ToggleSliderVisibility"}},
      {"Bot",
       {"ragdollRigidbodies", "ragdollColliders", "animator", "botState", "overrideDefaultAnimations", "animationID",
        "collisionHandler"},
       {"EnableBotMovement", "PlayRandomInBoatAnimation", "RagdollBot"}},
  };
  for (const Named& named : table) {
    const rt::ComponentType* type = rt::Registry::Get().Find(named.type);
    // Stops the test at a missing type, because the loops below call through this pointer.
    ASSERT_NE(type, nullptr) << named.type;
    // Continues after a miss and prints type and member together, such as Vehicle.seatsParent, so
    // each failure can be placed without a trace.
    for (const char* field : named.fields) EXPECT_NE(type->FindField(field), nullptr) << named.type << "." << field;
    for (const char* op : named.operations) EXPECT_NE(type->FindOperation(op), nullptr) << named.type << "." << op;
  }
}

}  // namespace
