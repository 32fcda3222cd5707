#pragma once
// Input scripts for replays: a JSON list of timed pointer, key and button events (docs/input-script.md).
#include <string>

#include "runtime/input/scripted_input.h"

namespace app {

// Reads FILE into `script`; false with "file: /pointer: expected ..." on a bad file.
bool LoadInputScript(const std::string& file, rt::ScriptedInput& script, std::string& error);
bool ParseInputScript(const std::string& text, const std::string& file, rt::ScriptedInput& script, std::string& error);

}  // namespace app
