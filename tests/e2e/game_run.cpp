/*
 * Runs the executable through a shell, gathers its standard output until the pipe closes, and then
 * parses the lines that start with a brace into the trace that Kind and FirstTime search. Standard
 * error is dropped, so tests that need it must start the game another way.
 */
#include "e2e/game_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace testing_support {

std::string AssetsDir() { return std::string(SLINGSHOT_SOURCE_DIR) + "/assets"; }
std::string SceneFile(const std::string& name) { return AssetsDir() + "/scenes/" + name; }

Run RunGame(const std::string& args) {
  Run run;
  std::string command = std::string(SLINGSHOT_BINARY) + " " + args + " --assets " + AssetsDir() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 65536> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  // Stays -1 if the shell did not exit normally.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] == '{') {
      // Parsing without exceptions lets a broken line be skipped.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded()) run.trace.push_back(std::move(j));
    }
  return run;
}

std::vector<nlohmann::json> Run::Kind(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (auto& j : trace)
    if (j.value("kind", "") == kind) out.push_back(j);
  return out;
}

// The name may also match a line's "to" field; -1 means no match.
double Run::FirstTime(const std::string& kind, const std::string& name) const {
  for (auto& j : trace)
    if (j.value("kind", "") == kind && (name.empty() || j.value("name", "") == name || j.value("to", "") == name))
      return j["time"].get<double>();
  return -1;
}

}  // namespace testing_support
