#pragma once
// Whole-file text and JSON reads and crash-safe whole-file writes.
// No call throws. Each takes an optional error out-parameter: when given, the
// failure text (file name and what went wrong) goes there; when left null, it
// goes to the runtime log as an error.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/storage/json_parse.h"

namespace rt {

class JsonFile {
 public:
  static bool Exists(const std::filesystem::path& file);

  // The whole file as text; nothing when it is missing, unreadable or longer than `maxBytes` (which is
  // all that is ever read of it).
  static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string* error = nullptr,
                                             std::size_t maxBytes = JsonLimits::kMaxFileBytes);
  // Replaces the file whole: a temporary file in the same folder is written and
  // synced, then renamed over the old one, so a crash leaves the old file or the
  // new one, never a part of either. Missing parent folders are created.
  static bool WriteText(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

  // Parses text that came from `file` (the name is only used in the error), within JsonLimits.
  static std::optional<nlohmann::json> Parse(std::string_view text, const std::filesystem::path& file,
                                             std::string* error = nullptr);
  static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string* error = nullptr,
                                                std::size_t maxBytes = JsonLimits::kMaxFileBytes);
  // indent < 0 writes the compact form; otherwise each member on its own line.
  static bool WriteJson(const std::filesystem::path& file, const nlohmann::json& value, int indent = -1,
                        std::string* error = nullptr);
};

}  // namespace rt
