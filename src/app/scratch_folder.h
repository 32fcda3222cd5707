#pragma once
// A data folder of a run's own under the system's temporary folder, removed when the run ends: a run in it
// neither reads nor changes the player's settings and progress.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace app {

class ScratchFolder {
 public:
  // `purpose` names the folder ("replay", "survey"), so that a stray one says what left it.
  explicit ScratchFolder(const std::string& purpose)
      : path_(std::filesystem::temp_directory_path() / ("slingshot-" + purpose + "-" + std::to_string(::getpid()))) {}
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
