#pragma once
// A hidden command for the crash tests: saves the settings store and the player's save file over and over, each
// save one generation further, until the process is killed. The settings hold the generation under several keys
// (and one key in odd generations only) and the save file holds it as the health, so a reader can tell a whole
// generation from a mix. Prints "saving" once the first generation is on disk.
#include "app/options.h"

namespace app {

int RunSaveLoop(const Options& options);

// The keys one generation writes; the generation itself is under "generation".
inline constexpr int kSaveLoopKeys = 8;

}  // namespace app
