#pragma once
// The game's persistent data folder: settings store and save files live here.
#include <filesystem>
#include <string>

namespace rt {

class DataFolder {
 public:
  // Overrides the folder (the app's --data-dir); an empty path goes back to the default.
  static void Set(const std::filesystem::path& path);
  // $XDG_DATA_HOME/slingshot, else ~/.local/share/slingshot.
  static std::filesystem::path Default();
  // The folder in use, without creating it.
  static std::filesystem::path Location();
  // The folder in use, created on demand; a folder that cannot be made is logged once per path.
  static std::filesystem::path Path();
  // Creates the folder if needed; returns an empty text on success, else what went wrong.
  static std::string Create();
  // A file inside the folder (the folder is created on demand).
  static std::filesystem::path File(const std::string& name);
};

}  // namespace rt
