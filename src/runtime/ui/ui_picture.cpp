/*
 * Reads pictures from JSON files and keeps them for the life of the process. FindPicture looks in
 * its cache first, and on a miss reads the file and has ParsePicture check and convert it. A fault
 * found on the way becomes one warning and a null result.
 */
#include "runtime/ui/ui_picture.h"

#include <cmath>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "runtime/assets/scene_file.h"
#include "runtime/core/log.h"
#include "runtime/storage/json_file.h"

namespace rt {
namespace {

// Succeeds only for an array of exactly `count` finite numbers; on failure `out` may be partly
// written.
bool Numbers(const nlohmann::json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
    // Checked after the conversion, since a number that fits a double, such as 1e39, can be
    // infinite as a float.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

}  // namespace

bool ParsePicture(const std::string& text, const std::string& file, Picture& out, std::string& error) {
  // With exceptions off, malformed text yields a discarded value, which is tested before anything
  // else is read.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  auto fail = [&](const std::string& pointer, const std::string& expected) {
    error = file + ": " + pointer + ": expected " + expected;
    return false;
  };
  if (root.is_discarded()) return fail("", "JSON text");
  if (!root.is_object() || !root.contains("shapes") || !root["shapes"].is_array())
    return fail("/shapes", "an array of shapes");
  // From here a failure leaves `out` with the shapes read before the faulty one, so callers must
  // use it only on true.
  out.shapes.clear();
  const nlohmann::json& shapes = root["shapes"];
  for (size_t i = 0; i < shapes.size(); ++i) {
    const std::string at = "/shapes/" + std::to_string(i);
    const nlohmann::json& s = shapes[i];
    if (!s.is_object()) return fail(at, "an object with rect, corner and color");
    PictureShape shape;
    float rect[4];
    if (!s.contains("rect") || !Numbers(s["rect"], 4, rect) || rect[2] < 0 || rect[3] < 0)
      return fail(at + "/rect", "[x, y, width, height] with a width and height of 0 or more");
    shape.min = {rect[0], rect[1]};
    shape.size = {rect[2], rect[3]};
    // The corner may be left out and then stays 0; rect and color are required.
    if (s.contains("corner")) {
      if (!s["corner"].is_number() || !std::isfinite(s["corner"].get<float>()) || s["corner"].get<float>() < 0)
        return fail(at + "/corner", "a number of 0 or more");
      shape.corner = s["corner"].get<float>();
    }
    float color[4];
    if (!s.contains("color") || !Numbers(s["color"], 4, color)) return fail(at + "/color", "[r, g, b, a]");
    shape.color = {color[0], color[1], color[2], color[3]};
    out.shapes.push_back(shape);
  }
  return true;
}

const Picture* FindPicture(const std::string& path) {
  static std::map<std::string, std::optional<Picture>> cache;
  auto found = cache.find(path);
  if (found != cache.end()) return found->second ? &*found->second : nullptr;
  // The empty entry is made before reading, so a failed path is remembered and later calls return
  // null without reading or warning again. Map entries do not move, so pointers handed out stay
  // good as others are added.
  std::optional<Picture>& slot = cache[path];
  const std::string file = (AssetFolder::Path() / path).string();
  std::string error;
  std::optional<std::string> text = JsonFile::ReadText(file, &error);
  Picture picture;
  if (text && ParsePicture(*text, file, picture, error)) {
    slot = std::move(picture);
    return &*slot;
  }
  Log::Warning("UI picture cannot be drawn (" + error + "); a plain rectangle stands in for it");
  return nullptr;
}

}  // namespace rt
