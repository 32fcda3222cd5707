// Prefab files from anywhere: a scene that instantiates one gets an error or the prefab's objects.
#include <memory>

#include "fuzz_support.h"
#include "runtime/assets/scene_file.h"
#include "runtime/loop/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::filesystem::path assets = fuzz::FreshFolder();
  fuzz::WriteFile(assets / "prefabs" / "thing.json", data, size);
  // Comes after Setup, whose first call points the asset folder at the shipped assets. Later calls
  // leave it alone, so the scratch folder is set here for each input.
  rt::AssetFolder::Set(assets);
  auto engine = fuzz::MakeEngine();
  rt::Scene& scene = engine->UseEmptyScene("fuzz");
  scene.BeginBuilding();
  // The level itself is fixed and uses the fuzzed prefab twice, once plainly and once with an
  // override, so both paths see the input.
  const rt::Json level = rt::Json::parse(R"({"name": "L", "objects": [
      {"prefab": "thing", "name": "A"}, {"prefab": "thing", "name": "B", "overrides": {"": {"active": false}}}]})");
  rt::LoadResult r = rt::LoadSceneJson(level, "level.json", scene);
  if (r.ok) {
    scene.Activate();
    engine->RunFrame(1.f / 60.f);
    rt::LoadResult again;
    // Instantiates the prefab again in a scene that is already active and has run a frame. The
    // result is not examined: either outcome must survive the next frame.
    rt::InstantiatePrefab("thing", scene, nullptr, again);
    engine->RunFrame(1.f / 60.f);
  }
  return 0;
}
