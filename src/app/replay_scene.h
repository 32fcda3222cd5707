#pragma once
// Makes a scene file the running scene of a replay: its place in the build list when it is listed
// there (so the level loop goes on from it), else a place added at the end.
#include <string>

#include "runtime/loop/engine.h"

namespace app {

// False with the loader's message when the file cannot be loaded.
bool LoadReplayScene(rt::Engine& engine, const std::string& file, std::string& error);

}  // namespace app
