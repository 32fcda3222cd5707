#pragma once
// The executable's commands; each returns the process exit status (0 ok, 1 failed, 2 bad usage).
#include "app/options.h"

namespace app {

int RunPlay(const Options& options, const char* executable);
int RunReplay(const Options& options, const char* executable);
int RunValidate(const Options& options, const char* executable);

}  // namespace app
