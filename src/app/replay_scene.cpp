/*
 * Finds a scene file in the engine's build list, or appends it as a new entry, then loads it by
 * index. Both ways end in the same LoadSceneNow call, and failures come back as false with a
 * message.
 */
#include "app/replay_scene.h"

#include <filesystem>
#include <system_error>

#include "runtime/assets/scene_file.h"

namespace app {
namespace fs = std::filesystem;

namespace {
// Compares the files themselves, so a relative and an absolute path can match; with ec, a missing
// source gives false instead of an exception.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}
}  // namespace

bool LoadReplayScene(rt::Engine& engine, const std::string& file, std::string& error) {
  if (!fs::is_regular_file(file)) {
    error = file + ": no such scene file";
    return false;
  }
  int index = -1;
  std::vector<rt::SceneEntry> entries;
  // Copies every entry even after a match, because SetBuildList takes the full list; the first
  // match wins.
  for (int i = 0; i < engine.sceneCountInBuildSettings(); ++i) {
    entries.push_back(*engine.BuildEntry(i));
    if (index < 0 && SameFile(entries.back().source, file)) index = i;
  }
  if (index < 0) {
    rt::SceneEntry entry;
    entry.name = fs::path(file).stem().string();
    entry.source = file;
    // Captures file by value, since the entry outlives this call.
    entry.build = [file](rt::Scene& scene, std::string& message) {
      rt::LoadResult r = rt::LoadSceneFile(file, scene);
      message = r.error;
      return r.ok;
    };
    index = static_cast<int>(entries.size());
    entries.push_back(std::move(entry));
    engine.SetBuildList(std::move(entries));
  }
  if (!engine.LoadSceneNow(index)) {
    error = engine.lastLoadError.empty() ? file + ": the scene cannot be loaded" : engine.lastLoadError;
    return false;
  }
  return true;
}

}  // namespace app
