// Level designers set these components up by name in scene files: every field and control they rely on is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/assets/registry.h"

namespace {

// One row of expectations: a type name to look up in the registry and the member names that must
// be found on it. An empty list passes without checks, so a row such as Obstacle only proves that
// the type itself is registered.
struct Registered {
  const char* type;
  std::vector<std::string> fields;
  std::vector<std::string> operations;
};

TEST(CourseComponents, AreRegisteredWithTheirFieldsAndControls) {
  const std::vector<Registered> table{
      {"Obstacle", {}, {}},
      {"BreakableGlass", {"target", "rbs", "boxColliders"}, {}},
      {"DestinationTrigger", {"isAudioEnabled"}, {}},
      {"AudioTrigger", {"audioID", "target"}, {}},
      {"BoosterTrigger", {}, {}},
      {"FastFX", {"fastFxParticles"}, {"EnableFx", "DisableFx"}},
      {"Vehicle",
       {"boostButton", "brokenObject", "unbrokenObject", "boosters", "boostTime", "boosting"},
       {"EnableTheBoostAbility", "PlayBoostParticles", "DisableBoostParticles", "DisableBoostButton",
        "DisableBoostAbility"}},
      {"BotsManager", {"botsRigidbody", "botsHipRigidbodies", "cameraTransitionsDelay"}, {"ReleaseBots", "DropBots"}},
      {"StackTrigger", {"stackyBot", "standingPlatform"}, {}},
      {"StackyBot", {"target", "bot", "rb", "finalRotation", "curve", "jumpDuration"}, {}},
      {"TextSpawner", {"textPrefab", "elapsedTime"}, {"SpawnText"}},
      {"AwesomeText", {"awesomeTexts", "currentText"}, {}},
      {"CollisionHandler", {"animator", "bot", "isGrounded", "isWatered", "rigidbody", "overrideFloatingPosition"}, {}},
      {"GroundedCheck", {"collisionHandler"}, {}},
  };
  for (const Registered& r : table) {
    // Names the row in each failure below, since the null check on the type carries no message of
    // its own.
    SCOPED_TRACE(r.type);
    const rt::ComponentType* type = rt::Registry::Get().Find(r.type);
    // Must be fatal, because the type is dereferenced next. It ends the whole test, so the rows
    // after a missing type are not checked.
    ASSERT_NE(type, nullptr);
    // Non-fatal, so one run lists each missing name of a row. Only presence is compared.
    for (const std::string& f : r.fields) EXPECT_NE(type->FindField(f), nullptr) << f;
    for (const std::string& op : r.operations) EXPECT_NE(type->FindOperation(op), nullptr) << op;
  }
}

}  // namespace
