#pragma once
// Scene and prefab files: JSON object trees with components, read with checks that name the file and place.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/assets/field_codec.h"
#include "runtime/loop/engine.h"
#include "runtime/scene/scene.h"

namespace rt {

// Where scene, prefab and build list files are looked up.
class AssetFolder {
 public:
  static void Set(std::filesystem::path path) { path_ = std::move(path); }
  static const std::filesystem::path& Path() { return path_; }
  // Finds the assets folder: the override, $SLINGSHOT_ASSETS, or next to / above the executable.
  static bool Discover(const std::filesystem::path& executable);

 private:
  static inline std::filesystem::path path_ = "assets";
};

struct LoadResult {
  bool ok = true;
  std::string error;  // "file: /json/pointer: expected ..."
};

// Reads a scene file into `scene`, which must be building (its components wait for Activate()).
LoadResult LoadSceneFile(const std::filesystem::path& file, Scene& scene);
// Same, from JSON already in memory; `fileName` is used in messages and to find prefabs.
LoadResult LoadSceneJson(const Json& json, const std::string& fileName, Scene& scene);
// Instantiates a prefab file under `parent` (or the scene root) into a building or running scene.
SceneObject* InstantiatePrefab(const std::string& prefab, Scene& scene, SceneObject* parent, LoadResult& result);

// The build list file: {"scenes": ["scenes/boot.json", ...]}; each entry's name is its scene file's "name".
LoadResult LoadBuildList(const std::filesystem::path& file, std::vector<SceneEntry>& entries);

}  // namespace rt
