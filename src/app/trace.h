#pragma once
// The replay trace: one JSON object per line with the frame, the game time and what happened.
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class Trace {
 public:
  // "-" writes to stdout; an empty path keeps lines in memory only.
  explicit Trace(const std::string& path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Writes {"frame": F, "time": T, "kind": kind, ...fields}.
  void Write(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
  const std::vector<std::string>& lines() const { return lines_; }

  // Installs the runtime's observers (log, sound, haptics, store, time scale, scene loads) until destroyed.
  void Attach();

 private:
  void Detach();
  std::FILE* out_ = nullptr;
  bool ownsFile_ = false;
  bool ok_ = true;
  std::string error_;
  std::vector<std::string> lines_;
  std::vector<int> logSinks_, audioListeners_, hapticListeners_, storeObservers_;
  bool attached_ = false;
};

}  // namespace app
