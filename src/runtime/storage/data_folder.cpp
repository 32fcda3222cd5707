/*
 * Decides where the game keeps its files and makes that folder when a file path is asked for.
 * Location picks the override or the default, Create makes the folder and puts a failure into
 * words, and Path joins the two, logs the failure and still returns the path, so callers meet the
 * problem when they open the file. The override and the last failed path live in one static state.
 */
#include "runtime/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "runtime/core/log.h"

namespace rt {
namespace {

struct FolderState {
  std::filesystem::path override;
  std::filesystem::path lastFailed;  // so a broken folder is reported once, not on every use
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

void DataFolder::Set(const std::filesystem::path& path) {
  // Made absolute, so a later change of working directory does not move the folder; empty stays
  // empty, as that marks the default.
  State().override = path.empty() ? path : std::filesystem::absolute(path);
  State().lastFailed.clear();
}

std::filesystem::path DataFolder::Default() {
  // Relative XDG paths are to be ignored by the base-directory rules.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "slingshot";
  return HomeFolder() / ".local" / "share" / "slingshot";
}

std::filesystem::path DataFolder::Location() {
  const FolderState& state = State();
  return state.override.empty() ? Default() : state.override;
}

std::string DataFolder::Create() {
  const std::filesystem::path folder = Location();
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return {};
  if (std::filesystem::exists(folder, ec))
    return "data folder '" + folder.string() + "' cannot be used: a file of that name is in the way";
  std::filesystem::create_directories(folder, ec);
  if (ec) return "data folder '" + folder.string() + "' cannot be created: " + ec.message();
  return {};
}

std::filesystem::path DataFolder::Path() {
  const std::filesystem::path folder = Location();
  const std::string error = Create();
  FolderState& state = State();
  // Only one path is remembered: failures on A, A, B, A are logged three times.
  if (!error.empty() && state.lastFailed != folder) {
    state.lastFailed = folder;
    Log::Error(error);
  } else if (error.empty()) {
    state.lastFailed.clear();
  }
  return folder;
}

std::filesystem::path DataFolder::File(const std::string& name) { return Path() / name; }

}  // namespace rt
