// Scene files from anywhere: loading must fail with a message or build a scene that runs a few frames.
#include <memory>

#include "fuzz_support.h"
#include "runtime/assets/scene_file.h"
#include "runtime/input/scripted_input.h"
#include "runtime/loop/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  rt::Json json = rt::Json::parse(fuzz::Text(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  auto engine = std::make_unique<rt::Engine>();
  rt::ScriptedInput input;
  rt::Input::SetSource(&input);
  rt::Scene& scene = engine->UseEmptyScene("fuzz");
  scene.BeginBuilding();
  rt::LoadResult r = rt::LoadSceneJson(json, "fuzz.json", scene);
  if (r.ok) {
    scene.Activate();
    for (int f = 0; f < 3; ++f) engine->RunFrame(1.f / 60.f);
  }
  rt::Input::SetSource(nullptr);
  return 0;
}
