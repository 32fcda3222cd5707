// Scene files from anywhere: loading must fail with a message or build a scene that runs a few frames.
#include <memory>
#include <optional>

#include "fuzz_support.h"
#include "runtime/assets/scene_file.h"
#include "runtime/input/scripted_input.h"
#include "runtime/loop/engine.h"
#include "runtime/storage/json_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  // The game reads scene files through the bounded reader: a value nested deeper never reaches the loader.
  rt::JsonFault fault;
  const std::optional<rt::Json> json = rt::ParseJson(fuzz::Text(data, size), fault);
  if (!json) return 0;
  auto engine = fuzz::MakeEngine();
  rt::ScriptedInput input;
  rt::Input::SetSource(&input);
  rt::Scene& scene = engine->UseEmptyScene("fuzz");
  scene.BeginBuilding();
  rt::LoadResult r = rt::LoadSceneJson(*json, "fuzz.json", scene);
  if (r.ok) {
    scene.Activate();
    for (int f = 0; f < 3; ++f) engine->RunFrame(1.f / 60.f);
  }
  rt::Input::SetSource(nullptr);
  return 0;
}
