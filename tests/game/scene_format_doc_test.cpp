// The scene example in docs/scene-format.md is what a designer copies first: it must load as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/assets/scene_file.h"
#include "support/test_world.h"

namespace {

// The first JSON block of the document that holds a scene (an "objects" list).
std::string SceneExample() {
  std::ifstream in(std::string(SLINGSHOT_SOURCE_DIR) + "/docs/scene-format.md");
  std::stringstream doc;
  doc << in.rdbuf();
  const std::string text = doc.str();
  for (size_t at = text.find("```json"); at != std::string::npos; at = text.find("```json", at + 1)) {
    const size_t begin = text.find('\n', at) + 1, end = text.find("```", begin);
    std::string block = text.substr(begin, end - begin);
    if (block.find("\"objects\"") != std::string::npos) return block;
  }
  return "";
}

TEST(SceneFormatDoc, TheExampleSceneLoads) {
  const std::string example = SceneExample();
  ASSERT_FALSE(example.empty()) << "no scene example in the document";
  testing_support::TestWorld world;
  rt::AssetFolder::Set(std::string(SLINGSHOT_SOURCE_DIR) + "/assets");
  rt::Scene& scene = world.engine().UseEmptyScene("example");
  scene.BeginBuilding();
  const rt::LoadResult r = rt::LoadSceneJson(rt::Json::parse(example), "scene-format.md", scene);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(scene.roots().size(), 4u);
}

}  // namespace
