// The props, activators, pickups and the office as a level designer writes them in a scene file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/animation_activator.h"
#include "feedback/door_mechanism.h"
#include "feedback/pick_ups_system.h"
#include "office/handle_office_time_situation.h"
#include "office/office_scene.h"
#include "runtime/assets/registry.h"
#include "runtime/assets/scene_file.h"
#include "support/test_world.h"

namespace game {
namespace {

// Builds a whole scene from JSON text, so the registered type names, field names and object
// references are tested together with the components' behaviour over time.
TEST(FeedbackSceneFile, ALevelFileSetsUpThePropsAndTheyRun) {
  testing_support::TestWorld world;
  rt::Scene& scene = world.engine().UseEmptyScene("props");
  scene.BeginBuilding();
  // References are paths from the scene root, such as "Timers/Sign" for a child. A field that
  // wants a component, like the activator's animator, also takes an object's path. The Office
  // starts inactive, so here only its loading is tested.
  rt::LoadResult r = rt::LoadSceneJson(rt::Json::parse(R"({"name": "Props", "objects": [
      {"name": "Lamp", "active": false},
      {"name": "Timers", "components": [
          {"type": "AutoActivator", "activationDelay": 0.5, "target": "Lamp"},
          {"type": "AutoDeactivator", "target": "Timers/Sign"}],
       "children": [{"name": "Sign"}]},
      {"name": "Door", "components": [
          {"type": "DoorMechanism", "Door": "Door", "doorPosOpen": [0, 90, 0], "doorPosClose": [0, 0, 0],
           "rotSpeed": 100, "doorMechBool": true}]},
      {"name": "Worker", "components": [
          {"type": "Animator", "controller": "BotRig"},
          {"type": "AnimationActivator", "animator": "Worker", "animationState": "Typing"}]},
      {"name": "Canvas", "children": [{"name": "Coin0", "active": false, "components": [{"type": "Coin"}]},
                                      {"name": "Counter"}]},
      {"name": "PickUps", "components": [
          {"type": "PickUpsSystem", "finalCoinPos": "Canvas/Counter", "allPickups": ["Canvas/Coin0"]}]},
      {"name": "Office", "active": false, "components": [
          {"type": "OfficeScene", "officeBotAnimators": ["Worker"], "targetChairs": ["Door"]}]}
  ]})"),
                                       "props.json", scene);
  // Stops here on a failed load, because the lookups below dereference what they find.
  ASSERT_TRUE(r.ok) << r.error;
  scene.Activate();

  // Just past the activator's 0.5 second delay, but still short of the deactivator, which has no
  // delay in the file and runs on its default.
  world.RunFor(0.6);
  EXPECT_TRUE(scene.Find("Lamp")->activeSelf());
  // At 60 frames per second a rotSpeed of 100 covers more than the whole turn in one frame (100 /
  // 60 > 1), so the door already stands at 90.
  EXPECT_NEAR(rt::EulerAngles(scene.Find("Door")->transform.rotation()).y, 90, 0.5f);
  EXPECT_EQ(scene.Find("Worker")->GetComponent<rt::Animator>()->currentState(), "Typing");
  auto* pickups = scene.Find("PickUps")->GetComponent<PickUpsSystem>();
  ASSERT_EQ(pickups->allPickups.size(), 1u);
  EXPECT_EQ(pickups->finalCoinPos.get(), scene.Find("Canvas/Counter"));
  // Brings the total to 2.1 seconds, past the deactivator's default delay of 2.
  world.RunFor(1.5);
  EXPECT_FALSE(scene.Find("Timers/Sign")->activeSelf());
}

// Scene files and animation events reach the office's steps by these names.
TEST(FeedbackSceneFile, TheOfficeIsKnownByItsSceneNames) {
  // Fields are compared as a complete ordered list, while operations only have to exist, so a type
  // may register further operations but not further fields.
  struct Registered {
    const char* type;
    std::vector<std::string> fields;
    std::vector<std::string> operations;
  };
  const Registered table[] = {
      {"OfficeScene",
       {"officeBotAnimators", "playerBots", "targetChairs"},
       {"SupriseEveryOneInOffice", "PlaySFX", "MakeCharactersSitOnChairs"}},
      {"HandleOfficeTimeSituation",
       {"target", "seat", "bot", "rb", "curve", "jumpDuration"},
       {"ReassignTarget", "Curve", "PlaySittingAnimation"}},
      {"PickUp", {}, {}},
  };
  for (const auto& entry : table) {
    const rt::ComponentType* type = rt::Registry::Get().Find(entry.type);
    // The assertion must come first, since the type pointer is dereferenced for its fields.
    ASSERT_NE(type, nullptr) << entry.type;
    std::vector<std::string> fields;
    for (const auto& f : type->fields) fields.push_back(f.name);
    EXPECT_EQ(fields, entry.fields) << entry.type;
    for (const auto& op : entry.operations) EXPECT_NE(type->FindOperation(op), nullptr) << entry.type << "." << op;
  }
}

}  // namespace
}  // namespace game
