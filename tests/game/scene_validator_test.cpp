#include "game/scene_validator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "runtime/assets/scene_file.h"
#include "support/test_world.h"

using rt::Json;

namespace {

Json ShippedLevel(const std::string& file) {
  std::ifstream in(std::string(SLINGSHOT_SOURCE_DIR) + "/assets/scenes/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

Json& Object(Json& scene, const std::string& name) {
  for (auto& o : scene["objects"])
    if (o.value("name", "") == name) return o;
  throw std::runtime_error("no object " + name);
}

Json& Component(Json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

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

bool Mentions(const std::vector<std::string>& findings, const std::string& text) {
  for (auto& f : findings)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

TEST(SceneValidator, EveryShippedLevelPasses) {
  for (const char* file : {"level01.json", "level03.json", "level05.json", "level07.json"})
    EXPECT_TRUE(Findings(ShippedLevel(file)).empty()) << file;
}

TEST(SceneValidator, EachCheckFiresOnABrokenCopy) {
  struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* expected;
  } cases[] = {
      {"no audio manager",
       [](Json& s) {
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
      {"rig without the floating state",
       [](Json& s) {
         Object(s, "Bot 0")["overrides"][""]["Animator"] = {{"controller", {{"states", {{{"name", "Idle"}}}}}}};
       },
       "has no state \"Floating\""},
  };
  for (auto& c : cases) {
    Json scene = ShippedLevel("level01.json");
    c.breakIt(scene);
    std::vector<std::string> findings = Findings(scene);
    EXPECT_TRUE(Mentions(findings, c.expected)) << c.what << ": " << (findings.empty() ? "no findings" : findings[0]);
  }
}

}  // namespace
