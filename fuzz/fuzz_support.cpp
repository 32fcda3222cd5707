/*
 * Gives fuzz targets their process-wide set-up, engines and scratch files. Setup does its work on
 * the first call only, while FreshFolder empties the same folder on each call, so one input's
 * files do not reach the next.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <fstream>

#include "game/game_content.h"
#include "runtime/assets/scene_file.h"
#include "runtime/audio/audio_clip_field.h"
#include "runtime/core/log.h"

namespace fuzz {

void Setup() {
  static const bool done = [] {
    rt::Log::SetStderrEnabled(false);
    rt::AssetFolder::Set(std::filesystem::path(SLINGSHOT_SOURCE_DIR) / "assets");
    game::RegisterGameContent();
    return true;
  }();
  (void)done;
}

std::unique_ptr<rt::Engine> MakeEngine() {
  auto engine = std::make_unique<rt::Engine>();
  rt::AudioClipNames::SetAssetRoot(SLINGSHOT_SOURCE_DIR);  // the engine's own: each engine starts without one
  return engine;
}

std::filesystem::path FreshFolder() {
  // In memory where there is a memory file system: the store syncs every save.
  static const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  // The process id keeps fuzzers running side by side out of each other's folders.
  static const std::filesystem::path folder = base / ("slingshot-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  // The error code overload does not throw; a failure to create the folder on the next line does.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file can be read as soon as
  // the function returns.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The explicit length keeps zero bytes inside the input and needs no terminator.
std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
