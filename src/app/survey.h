#pragma once
// The designer's survey: many plausible throws at every level of the build list, and how often each clears.
#include "app/options.h"

namespace app {

// Prints one table row per level: clear rate, the failures by kind, the most common one, and what becomes of three
// throws of note: the planning autopilot's, a full pull left unsteered, and a weak pull steered along the
// autopilot's line. Returns the exit status.
int RunSurvey(const Options& options, const char* executable);

}  // namespace app
