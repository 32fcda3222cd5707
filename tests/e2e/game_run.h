#pragma once
// Runs the slingshot executable the way a player or designer would, and reads what it printed.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

struct Run {
  int status = -1;
  std::string out;
  std::vector<nlohmann::json> trace;  // parsed from the output when the trace went to stdout

  // Lines of the trace of one kind.
  std::vector<nlohmann::json> Kind(const std::string& kind) const;
  // The game time of the first trace line matching kind and (optionally) "name".
  double FirstTime(const std::string& kind, const std::string& name = "") const;
};

// `args` after the executable; the assets folder of the source tree is passed along.
Run RunGame(const std::string& args);
std::string AssetsDir();
std::string SceneFile(const std::string& name);  // "level02.json" -> full path

}  // namespace testing_support
