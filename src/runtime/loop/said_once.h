#pragma once
// Things said once: a key answers true the first time it is asked for, then false for as long as its scope
// lasts. Two scopes: the run (the running engine; a process runs one at a time) and the active scene (a load,
// a reload of the same scene too, starts afresh). With no engine running there is nothing to remember with,
// and every ask answers true.
#include <string_view>

namespace rt {

class SaidOnce {
 public:
  static bool ThisRun(std::string_view key);
  static bool ThisScene(std::string_view key);
};

}  // namespace rt
