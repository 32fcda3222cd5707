#pragma once
// The designer's survey: many plausible throws at every level of the build list, and how often each clears.
#include "app/options.h"

namespace app {

// Prints one table row per level: clear rate, the failures by kind, the most common one, and what the planning
// autopilot makes of the level. Returns the exit status.
int RunSurvey(const Options& options, const char* executable);

}  // namespace app
