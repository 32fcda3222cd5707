/*
 * Turns JSON text into live scenes, prefab instances and build lists, and checks both the objects
 * that result and the wording of each refusal. The fixture points the asset folder at a temporary
 * directory and puts one prefab there before each test, so prefab names resolve against files the
 * tests wrote themselves. Scene text goes straight to the loader, while prefabs and build lists
 * are read from disk. A small registered component records what the loader set and whether it was
 * woken, which tells a loaded object from an activated one.
 */
#include "runtime/assets/scene_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/assets/registry.h"
#include "support/test_world.h"
#include "support/temp_folder.h"

using namespace rt;

namespace {

// Holds one field of each kind the files set here: a number, an object reference and a list of
// references. Only Awake sets awoken, so it shows whether the component was really started.
class Probe : public Component {
 public:
  int level = 0;
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> bones;
  bool awoken = false;
  void Awake() override { awoken = true; }
};

// The strings are the keys a file may use; any other key is refused, as "levle" is below. awoken
// is left out so that no file can set it.
RT_REGISTER_COMPONENT(Probe) {
  type.Field("level", &Probe::level).Field("target", &Probe::target).Field("bones", &Probe::bones);
}

// An ofstream doesn't create missing folders, so they are made first. The stream is a temporary
// that closes at the end of its statement, so the file is complete before a loader opens it.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class SceneFiles : public ::testing::Test {
 protected:
  // Bone paths starting with "./" are resolved from the object that holds the component, so they
  // still hold when an instance is renamed.
  void SetUp() override {
    AssetFolder::Set(dir.path());
    Write(dir.path() / "prefabs/rig.json", R"({"object": {"name": "Rig", "components": [
        {"type": "Probe", "level": 1, "bones": ["./Hips", "./Hips/Head"]}],
      "children": [{"name": "Hips", "children": [{"name": "Head"}]}]}})");
  }
  // Starts from a fresh empty scene each time, so a refused load can't affect the next one.
  // "level.json" is only the label that opens error messages; no such file is written. The text
  // must be valid JSON, since parsing happens before the loader's own checks.
  LoadResult Load(const std::string& text) {
    Scene& scene = world.engine().UseEmptyScene("test");
    scene.BeginBuilding();
    LoadResult r = LoadSceneJson(Json::parse(text), "level.json", scene);
    if (r.ok) scene.Activate();
    return r;
  }
  // Declared before the world and so destroyed after it: the folder outlives the engine that reads
  // from it.
  testing_support::TempFolder dir;
  testing_support::TestWorld world;
};

TEST_F(SceneFiles, ObjectsComponentsPrefabsAndReferencesLoad) {
  LoadResult r = Load(R"({"name": "L", "objects": [
      {"name": "Goal", "position": [0, 2, 30], "tag": "LandTrigger"},
      {"prefab": "rig", "name": "Bot1", "position": [1, 0, 0],
       "overrides": {"": {"Probe": {"level": 5, "target": "Goal"}}, "Hips/Head": {"active": false}}},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe", "target": "../Goal"}]}
  ]})");
  ASSERT_TRUE(r.ok) << r.error;
  Scene& scene = world.scene();
  SceneObject* bot = scene.Find("Bot1");
  ASSERT_NE(bot, nullptr);
  auto* probe = bot->GetComponent<Probe>();
  // The prefab says 1; the override under the empty path, which means the prefab's root, replaces
  // it with 5.
  EXPECT_EQ(probe->level, 5);
  EXPECT_EQ(probe->target.get(), scene.Find("Goal"));
  ASSERT_EQ(probe->bones.size(), 2u);
  EXPECT_EQ(probe->bones[1].get(), scene.Find("Bot1/Hips/Head"));
  EXPECT_FALSE(scene.Find("Bot1/Hips/Head")->activeSelf());
  EXPECT_TRUE(probe->awoken);
  EXPECT_EQ(scene.Find("Goal")->tag(), "LandTrigger");
  EXPECT_TRUE(Approximately(scene.Find("Goal")->transform.position(), {0, 2, 30}));
  // An inactive object still gets its components and fields, but activating the scene doesn't wake
  // them.
  EXPECT_FALSE(scene.Find("Hidden")->GetComponent<Probe>()->awoken);
}

TEST_F(SceneFiles, ABadFileIsRejectedWithTheFileThePlaceAndWhatWasExpected) {
  // The large number is 2^64 - 1, whose low 32 bits read as -1 in an int; -2147483649 is one below
  // the smallest int. 1e300 fits a double but not a float.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "level.json: /objects/0/components/0/type: expected a known component type, not 'Nope'"},
      {R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Probe", "levle": 1}]}]})",
       "level.json: /objects/0/components/0/levle: expected a field of Probe (unknown field 'levle')"},
      {R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Probe", "level": "high"}]}]})",
       "level.json: /objects/0/components/0/level: expected an integer"},
      // Once read as -1.
      {R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Probe", "level": 18446744073709551615}]}]})",
       "level.json: /objects/0/components/0/level: expected an integer from -2147483648 to 2147483647"},
      {R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Probe", "level": -2147483649}]}]})",
       "level.json: /objects/0/components/0/level: expected an integer from -2147483648 to 2147483647"},
      {R"({"name": "L", "objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
       "level.json: /objects/0/position: expected [x, y, z]"},
      {R"({"name": "L", "objects": [{"name": "A", "components": [{"type": "Probe", "target": "B"}]}]})",
       "level.json: /objects/0/components/0/target: expected an existing object path, not 'B'"},
      {R"({"name": "L", "objects": [{"name": "A", "position": [1, 2]}]})",
       "level.json: /objects/0/position: expected [x, y, z]"},
      {R"({"name": "L", "objects": [{"prefab": "missing"}]})",
       "level.json: /objects/0/prefab: expected an existing prefab ('missing')"},
      {R"({"name": "L", "objects": [{"prefab": "../etc/passwd"}]})",
       "level.json: /objects/0/prefab: expected a prefab name inside the prefabs folder"},
      {R"({"name": "L", "objects": [{"prefab": "rig", "overrides": {"Tail": {"active": true}}}]})",
       "level.json: /objects/0/overrides/Tail: expected a path inside the prefab, not 'Tail'"},
      {R"({"name": "L", "objects": {}})", "level.json: /objects: expected an array of objects"},
      {R"({"name": "L", "objects": [{"nmae": "A"}]})", "level.json: /objects/0/nmae: expected an object key"},
  };
  for (const Case& c : cases) {
    LoadResult r = Load(c.json);
    EXPECT_FALSE(r.ok) << c.json;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message may go on after the expected text.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

// Each file is within the nesting bound, but a prefab placed deep in a scene adds its own depth.
TEST_F(SceneFiles, ObjectsNestedTooDeepThroughPrefabsAreRefused) {
  // Wraps the innermost object in the given number of parents, so it ends up one level deeper than
  // that number.
  auto nested = [](int levels, const std::string& innermost) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "A", "children": [)";
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  };
  Write(dir.path() / "prefabs/tower.json", R"({"object": )" + nested(40, R"({"name": "Top"})") + "}");
  // The tower is 41 objects deep, and 20 parents above it make 61, within the limit of 64.
  EXPECT_TRUE(Load(R"({"name": "L", "objects": [)" + nested(20, R"({"prefab": "tower"})") + "]}").ok);
  // With 30 parents the total is 71, though the scene and the prefab would each pass alone. The
  // limit is crossed inside the tower, so the error names the prefab's file and place.
  LoadResult r = Load(R"({"name": "L", "objects": [)" + nested(30, R"({"prefab": "tower"})") + "]}");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("prefabs/tower.json: /object/children/0/children/0"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("expected objects nested at most 64 deep, prefabs included"), std::string::npos) << r.error;
}

TEST_F(SceneFiles, TheBuildListNamesScenesAndLoadsThem) {
  Write(dir.path() / "scenes/a.json", R"({"name": "Boot", "objects": [{"name": "X"}]})");
  Write(dir.path() / "scenes/b.json", R"({"name": "Level", "objects": [{"prefab": "rig"}]})");
  Write(dir.path() / "build_list.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
  std::vector<SceneEntry> entries;
  LoadResult r = LoadBuildList(dir.path() / "build_list.json", entries);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(entries.size(), 2u);
  // The entry's name comes from inside the scene file, not from its file name.
  EXPECT_EQ(entries[1].name, "Level");
  world.engine().SetBuildList(entries);
  ASSERT_TRUE(world.engine().LoadSceneNow(1));
  // The scene gives this instance no name, so it keeps the prefab's own, "Rig".
  EXPECT_NE(world.scene().Find("Rig/Hips/Head"), nullptr);

  Write(dir.path() / "bad_list.json", R"({"scenes": ["scenes/a.json", "scenes/zzz.json"]})");
  r = LoadBuildList(dir.path() / "bad_list.json", entries);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/scenes/1"), std::string::npos) << r.error;
}

TEST_F(SceneFiles, APrefabCanBeInstantiatedIntoARunningScene) {
  ASSERT_TRUE(Load(R"({"name": "L", "objects": [{"name": "Goal"}]})").ok);
  LoadResult r;
  SceneObject* rig = InstantiatePrefab("rig", world.scene(), nullptr, r);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_NE(rig, nullptr);
  // Nothing here activates the scene again: the instance is already awake when the call returns.
  EXPECT_TRUE(rig->GetComponent<Probe>()->awoken);
  EXPECT_EQ(rig->GetComponent<Probe>()->bones[0].get(), rig->Find("Hips"));
}

TEST_F(SceneFiles, APrefabThatCannotBeReadLeavesARunningSceneAsItWas) {
  // The bad value sits on the root, and a child has a valid component, so neither may remain after
  // the failure.
  Write(dir.path() / "prefabs/broken.json", R"({"object": {"name": "Broken", "components": [
      {"type": "Probe", "level": "high"}], "children": [{"name": "Part", "components": [{"type": "Probe"}]}]}})");
  ASSERT_TRUE(Load(R"({"name": "L", "objects": [{"name": "Goal"}]})").ok);
  LoadResult r;
  EXPECT_EQ(InstantiatePrefab("broken", world.scene(), nullptr, r), nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("level"), std::string::npos) << r.error;
  world.Frames(2);  // the scene's lists no longer hold the freed components
  EXPECT_EQ(world.scene().Find("Broken"), nullptr);
  EXPECT_TRUE(world.scene().FindObjectsOfType<Probe>(true).empty());
  // Only "Goal" is left.
  EXPECT_EQ(world.scene().roots().size(), 1u);
}
}  // namespace
