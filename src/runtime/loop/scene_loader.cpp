/*
 * Hands sceneName to the running engine, which holds the load until the next frame starts.
 */
#include "runtime/loop/scene_loader.h"

#include "runtime/assets/registry.h"
#include "runtime/loop/engine.h"

namespace rt {

void SceneLoader::Load() { Engine::Current().LoadScene(sceneName); }

RT_REGISTER_COMPONENT(SceneLoader) { type.Field("sceneName", &SceneLoader::sceneName).Operation("Load", &SceneLoader::Load); }

}  // namespace rt
