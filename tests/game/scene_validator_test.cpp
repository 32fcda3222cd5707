/*
 * Runs the scene validator over real and deliberately broken levels and compares its findings as
 * text. Scenes are read as JSON, changed in memory where a test needs a fault, loaded into a fresh
 * world and validated without running a frame, so the result describes the scene as it is at load.
 * Shipped levels must give no findings, while old or broken copies must give the expected ones.
 * The helpers that look up objects and components return references, so that edits reach the scene
 * itself.
 */
#include "game/scene_validator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "runtime/assets/scene_file.h"
#include "support/test_world.h"

using rt::Json;

namespace {

// Paths start at the source folder, so the result does not depend on the directory the tests are
// run from.
Json ReadJson(const std::string& path) {
  std::ifstream in(std::string(SLINGSHOT_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

Json ShippedLevel(const std::string& file) { return ReadJson("assets/scenes/" + file); }

// The scenes of the build list, as "scenes/level01.json".
std::vector<std::string> BuildList() {
  const Json list = ReadJson("assets/build_list.json");
  std::vector<std::string> out;
  for (auto& s : list["scenes"]) out.push_back(s.get<std::string>());
  return out;
}

// Searches the top level only; children have to be reached through their parent. An unknown name
// throws, so a test whose object was renamed stops instead of breaking nothing and carrying on.
Json& Object(Json& scene, const std::string& name) {
  for (auto& o : scene["objects"])
    if (o.value("name", "") == name) return o;
  throw std::runtime_error("no object " + name);
}

// Returns the first component of the type, by reference. Like Object, it throws when there is
// none.
Json& Component(Json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

// Visits every object of a scene with its path.
void EachObject(Json& scene, const std::function<void(Json&, const std::string&)>& visit) {
  std::function<void(Json&, const std::string&)> walk = [&](Json& objects, const std::string& parent) {
    for (auto& o : objects) {
      const std::string path = parent + o.value("name", "");
      // Gives objects without components an empty list, so visitors can loop over it without a
      // check. This changes the scene that is passed in.
      if (!o.contains("components")) o["components"] = Json::array();
      visit(o, path);
      // Children come after their parent and get its path as a prefix, as in "Gate/Hinge".
      if (o.contains("children")) walk(o["children"], path + "/");
    }
  };
  walk(scene["objects"], "");
}

// The first match in visiting order wins, parents before children. An empty result means that the
// scene has no such component.
std::string PathOfComponent(Json& scene, const std::string& type) {
  std::string found;
  EachObject(scene, [&](Json& o, const std::string& path) {
    for (auto& c : o["components"])
      if (c["type"] == type && found.empty()) found = path;
  });
  return found;
}

// The first level of the build list with a door, as "level06.json".
const char* DoorLevel() {
  // Static because the caller keeps a bare character pointer, which would dangle if the string
  // ended with this call.
  static std::string file;
  for (const std::string& entry : BuildList()) {
    Json scene = ReadJson("assets/" + entry);
    // The check for an empty name keeps the first level found. The folder is cut off, since
    // ShippedLevel adds it again: "scenes/level06.json" becomes "level06.json".
    if (file.empty() && !PathOfComponent(scene, "DoorMechanism").empty()) file = entry.substr(entry.find('/') + 1);
  }
  return file.c_str();
}

// Loads the scene into a world of its own, so nothing carries over between two checks. A load
// error is recorded as a failure, but validation still runs on whatever was built.
std::vector<std::string> Findings(const Json& scene) {
  testing_support::TestWorld world;
  rt::AssetFolder::Set(std::string(SLINGSHOT_SOURCE_DIR) + "/assets");
  rt::Scene& s = world.engine().UseEmptyScene("check");
  s.BeginBuilding();
  rt::LoadResult r = rt::LoadSceneJson(scene, "level.json", s);
  EXPECT_TRUE(r.ok) << r.error;
  std::vector<std::string> out;
  for (auto& f : game::ValidateScene(s)) out.push_back(f.Text());
  return out;
}

// A part of a finding is enough, so expected texts can leave out the changing end of a message.
bool Mentions(const std::vector<std::string>& findings, const std::string& text) {
  for (auto& f : findings)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

TEST(SceneValidator, EverySceneOfTheBuildListPasses) {
  for (const std::string& file : BuildList()) {
    std::vector<std::string> findings = Findings(ReadJson("assets/" + file));
    // The first finding is printed with the file name; the test goes on to the remaining levels
    // either way.
    EXPECT_TRUE(findings.empty()) << file << ": " << (findings.empty() ? "" : findings[0]);
  }
}

// Copies of levels as they once shipped, each with faults a player met: the swerve tutorial, the praise text and
// the booster flames never showed, a boarded stack bot sat upside down, the gate's door never opened.
TEST(SceneValidator, ReportsEveryFaultOfTheLevelsAsTheyOnceShipped) {
  struct Case {
    const char* file;
    std::vector<std::string> expected;
  } cases[] = {
      {"level01.json",
       {"Canvas Swerve: TutorialActivator sits on an object that is inactive at load",
        "Managers: TextSpawner puts its copies under the scene root, outside every canvas",
        "Canvas Praise/Praise Template: AwesomeText has no currentText",
        "Vehicle/Boosters/Flame 0: starts inactive and nothing in the scene switches it on",
        "Vehicle/Boosters/Flame 1: starts inactive"}},
      {"level03.json",
       {"Stack 1/Stacky Bot: StackyBot's finalRotation (-180, 180, 0) turns the seated bot's up axis to (",
        "it sits upside down"}},
      {"level06.json",
       {"Gate/Hinge: nothing sets doorMechBool: the door is only ever driven closed",
        "Stack 1/Stacky Bot: StackyBot's finalRotation", "Vehicle/Boosters/Flame 0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> findings = Findings(ReadJson(std::string("tests/game/fixtures/old_scenes/") + c.file));
    // Every expected text has to turn up, but further findings in these old levels do not fail the
    // test.
    for (const std::string& text : c.expected) EXPECT_TRUE(Mentions(findings, text)) << c.file << ": " << text;
  }
}

TEST(SceneValidator, EachCheckFiresOnABrokenCopy) {
  // Each row names a fault, makes it in a copy of a level and gives a part of the finding it must
  // cause. For example, with filledSeats set to 2 the vehicle is reported to have 1 free seat.
  struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* expected;
    // Rows that need a door replace this default with DoorLevel(), because the check has to run on
    // a level that has one.
    const char* file = "level01.json";
  } cases[] = {
      {"no audio manager",
       [](Json& s) {
         // The manager is removed by position, as the second component of Audio, so this row
         // depends on their order in the level file.
         auto& comps = Object(s, "Audio")["components"];
         comps.erase(comps.begin() + 1);
       },
       "calls AudioManager, which the scene lacks"},
      {"one rope",
       [](Json& s) { Component(Object(s, "Slingshot"), "SlingshotManager")["tetherCollider"] = {"Slingshot/Rope End L"}; },
       "at least 2 rope colliders"},
      {"one hook",
       [](Json& s) { Component(Object(s, "Vehicle"), "Vehicle")["vechicleRopeHooks"] = {"Vehicle/Hook L"}; },
       "1 rope hooks for 2 rope colliders"},
      {"seats preset full",
       [](Json& s) { Component(Object(s, "Vehicle"), "Vehicle")["filledSeats"] = 2; },
       "bots can board but the vehicle has 1 free seats"},
      {"too few bot cameras",
       [](Json& s) { Component(Object(s, "Cameras"), "CameraSystem")["opticVirtualCameras"] = {"Cameras/CM Bot 0"}; },
       "but there are 1 per-bot cameras"},
      {"bot camera too low",
       [](Json& s) {
         // The camera is a child of Cameras, out of reach for Object, hence the loop. The priority
         // is set on its first component.
         for (auto& c : Object(s, "Cameras")["children"])
           if (c["name"] == "CM Bot 0") c["components"][0]["priority"] = 5;
       },
       "too low for the cycle to show"},
      {"few clips",
       [](Json& s) { Component(Object(s, "Audio"), "AudioManager")["audioClips"] = {"pop", "thud"}; },
       "has 2 clips, the cues need 13"},
      {"one hit sound",
       [](Json& s) { Component(Object(s, "Audio"), "AudioManager")["hitEffectSounds"] = {"thud"}; },
       "has 1 hit sounds, it needs 2"},
      {"a release list longer than the bots that board before the launch",
       [](Json& s) {
         // Three bookings bring the filled seats to 1, 2 and 3. The list has four entries, Bot 0
         // being counted twice, so the two numbers never meet.
         Component(Object(s, "Managers"), "BotsManager")["botsRigidbody"] = {"Bot 0", "Bot 1", "Bot 2", "Bot 0"};
       },
       "the release list holds 4 bodies but the bookings before the launch bring the filled seats to 1..3: the "
       "slingshot never arms"},
      {"an empty release list",
       [](Json& s) { Component(Object(s, "Managers"), "BotsManager")["botsRigidbody"] = Json::array(); },
       "the release list holds 0 bodies but the bookings before the launch bring the filled seats to 1..3"},
      {"no bot boards before the launch",
       [](Json& s) {
         // All three bots have to be changed, since a single one left to board would still book a
         // seat.
         for (const char* bot : {"Bot 0", "Bot 1", "Bot 2"})
           Object(s, bot)["overrides"][""]["Bot"]["botState"] = "wandering";
       },
       "no bot books a seat before the launch: the slingshot never arms"},
      {"a pull without its target",
       [](Json& s) { Component(Object(s, "Slingshot"), "PullObject")["targetObject"] = nullptr; },
       "Slingshot: PullObject has no targetObject"},
      {"the swerve activator on its own hidden canvas",
       [](Json& s) {
         // The activator is the last component here. It is copied before the erase, which would
         // otherwise destroy it, and then added to the canvas that starts hidden.
         auto& comps = Object(s, "Canvas InGame")["components"];
         Json activator = comps.back();
         comps.erase(comps.end() - 1);
         Object(s, "Canvas Swerve")["components"].push_back(activator);
       },
       "Canvas Swerve: TutorialActivator sits on an object that is inactive at load"},
      {"a boost flame switched off inside the boosters",
       [](Json& s) {
         // Boosters is a child of the vehicle, and index 1 in its list is Flame 1, counting from
         // 0.
         for (auto& c : Object(s, "Vehicle")["children"])
           if (c["name"] == "Boosters") c["children"][1]["active"] = false;
       },
       "Vehicle/Boosters/Flame 1: starts inactive and nothing in the scene switches it on, so it never shows when "
       "the boost pad"},
      {"a door opener that nothing switches on",
       [](Json& s) {
         // The path is looked up first, because activators name their target by path and are
         // compared with it below.
         const std::string opener = PathOfComponent(s, "DoorMechanism");
         EachObject(s, [&](Json& o, const std::string&) {
           auto& comps = o["components"];
           // The loop header has no increment: erase returns the next element, and otherwise the
           // iterator moves on by one. Advancing after an erase as well would skip a component.
           for (auto c = comps.begin(); c != comps.end();)
             c = (*c)["type"] == "AutoActivator" && c->value("target", "") == opener ? comps.erase(c) : c + 1;
         });
       },
       "DoorMechanism sits on an object that is inactive at load and nothing switches it on", DoorLevel()},
      {"a door that is only driven closed",
       [](Json& s) {
         // Every door in the level is set to false, since one left open would mean that something
         // does set the value.
         EachObject(s, [](Json& o, const std::string&) {
           for (auto& c : o["components"])
             if (c["type"] == "DoorMechanism") c["doorMechBool"] = false;
         });
       },
       "nothing sets doorMechBool: the door is only ever driven closed", DoorLevel()},
      {"rig without the floating state",
       [](Json& s) {
         // Leaves Bot 0 with a controller whose one state is Idle, so the floating state cannot be
         // found.
         Object(s, "Bot 0")["overrides"][""]["Animator"] = {{"controller", {{"states", {{{"name", "Idle"}}}}}}};
       },
       "has no state \"Floating\""},
  };
  for (auto& c : cases) {
    // A fresh copy for each row keeps the faults apart; otherwise a finding could come from an
    // earlier row.
    Json scene = ShippedLevel(c.file);
    c.breakIt(scene);
    std::vector<std::string> findings = Findings(scene);
    EXPECT_TRUE(Mentions(findings, c.expected)) << c.what << ": " << (findings.empty() ? "no findings" : findings[0]);
  }
}

// Each component that looks a manager up is checked for it, the pickups and the office included.
TEST(SceneValidator, ReportsAManagerAnyComponentLooksUpThatTheSceneLacks) {
  // Each component is placed alone in a scene, so the manager it looks up is sure to be absent.
  struct Case {
    const char* component;
    const char* expected;
  } cases[] = {
      {"Coin", "Coin calls PickUpsSystem, which the scene lacks"},
      {"PickUp", "PickUp calls AudioManager, which the scene lacks"},
      {"AudioTrigger", "AudioTrigger calls AudioManager, which the scene lacks"},
      {"DestinationTrigger", "DestinationTrigger calls ShakeOpticCam, which the scene lacks"},
      {"MovementUpdateMethodToggler", "MovementUpdateMethodToggler calls ThrowableObject, which the scene lacks"},
      {"HandleOfficeTimeSituation", "HandleOfficeTimeSituation calls BotsManager, which the scene lacks"},
      {"OfficeScene", "OfficeScene calls AudioManager, which the scene lacks"},
      {"StackyBot", "StackyBot calls TextSpawner, which the scene lacks"},
  };
  for (const Case& c : cases) {
    // The extra braces matter: they make objects and components lists with one entry each, where
    // fewer would give a plain object.
    const Json scene = {{"objects", {{{"name", "Lone"}, {"components", {{{"type", c.component}}}}}}}};
    // The prefix ties the finding to this object. A component that lacks several managers may
    // cause more findings, which are ignored here.
    EXPECT_TRUE(Mentions(Findings(scene), std::string("Lone: ") + c.expected)) << c.component;
  }
}

}  // namespace
