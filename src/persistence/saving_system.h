#pragma once
// One record type per file, as JSON text in the data folder; the file is named after the type.
#include <filesystem>
#include <optional>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "persistence/save_record.h"

namespace game {

namespace save_files {

// The type's full name, with "." between namespaces and the game's own namespace left out:
// "PlayerStats" for game::PlayerStats, "profile.Card" for profile::Card.
std::string TypeFileName(const std::type_info& type);
std::filesystem::path PathFor(const std::type_info& type);
// Replaces the file whole (crash-safe); a failure is logged with the file's name.
bool Write(const std::filesystem::path& file, const nlohmann::json& record, int indent);
// The stored object, or nothing when a new record is to be used; every case is logged.
// A file that holds no record object is damaged: it is kept beside under another name.
std::optional<nlohmann::json> Load(const std::filesystem::path& file);
void ReportMismatch(const std::filesystem::path& file, const char* member, const char* expected);

}  // namespace save_files

template <SaveRecord T>
class SavingSystem {
 public:
  SavingSystem() = delete;

  // Compact form, null members included.
  static bool SaveJsonData(const T& gameData) {
    return save_files::Write(savePath(), RecordToJson(gameData, false), -1);
  }
  // Indented form (two spaces), null members left out.
  static bool SaveJsonDataNullable(const T& gameData) {
    return save_files::Write(savePath(), RecordToJson(gameData, true), 2);
  }
  // The stored record, or a new default one when there is nothing usable to load.
  static T LoadJsonData() {
    const std::filesystem::path file = savePath();
    const std::optional<nlohmann::json> stored = save_files::Load(file);
    if (!stored) return T();
    T record;
    RecordFromJson(*stored, record, [&](const char* member, const char* expected) {
      save_files::ReportMismatch(file, member, expected);
    });
    return record;
  }

 private:
  // Follows the data folder, which the game fixes once at start.
  static std::filesystem::path savePath() { return save_files::PathFor(typeid(T)); }
};

}  // namespace game
