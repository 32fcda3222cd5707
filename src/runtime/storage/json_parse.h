#pragma once
// The one reader of JSON text that comes from files: it never throws, stops at a nesting bound before any
// recursive code sees the value, and says where the text went wrong.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

struct JsonLimits {
  // Arrays and objects inside one another. The shipped files use 22; copying, printing and the scene loader's
  // object tree are recursive, and a few thousand levels overflow their stack.
  static constexpr int kMaxDepth = 100;
  // Scenes, prefabs, build lists and input scripts: the largest shipped file is under 100 kB.
  static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
  // What an error message quotes of a file's own text (a key, the token where it broke).
  static constexpr std::size_t kMaxQuoted = 80;
};

struct JsonFault {
  std::string where;  // a JSON pointer ("/objects/0/children") or "byte 17"
  std::string what;   // "nested deeper than 100 levels", "not valid JSON (...)"
  std::string Describe() const { return where + ": " + what; }
};

// The value, or nothing with the fault filled in.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonFault& fault);

// Numbers the game keeps in 32 bits: nothing when `j` is not such a number or lies outside the type's range,
// which is refused rather than wrapped (18446744073709551615 is not -1) or turned into an infinity.
std::optional<std::int32_t> Int32Of(const nlohmann::json& j);
std::optional<float> FloatOf(const nlohmann::json& j);
// What a refused number was expected to be, for error messages.
inline constexpr const char* kInt32Range = "an integer from -2147483648 to 2147483647";
inline constexpr const char* kFloatRange = "a number within a float's range (about 3.4e38)";

// The library's message without its "[json.exception.<kind>.<id>] " tag, which says nothing to a player.
std::string WithoutLibraryTag(std::string what);

// At most `limit` bytes of `text` (cut on a character boundary), "..." after a cut.
std::string Shortened(std::string_view text, std::size_t limit = JsonLimits::kMaxQuoted);

}  // namespace rt
