#include "runtime/storage/json_parse.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace rt {
namespace {

using Json = nlohmann::json;

// The reader's message quotes the token where it broke, which may be most of the file.
std::string NotValid(const std::exception& e) {
  return "not valid JSON (" + Shortened(WithoutLibraryTag(e.what()), 160) + ")";
}

std::string PointerToken(std::string_view key) {
  std::string token;
  for (const char c : Shortened(key)) {
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return token;
}

// Builds the value as the parser reads it, keeping the path to the value being read so that a value nested
// too deep is refused where it starts, before anything recursive touches it.
class BoundedBuilder {
 public:
  explicit BoundedBuilder(Json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(Json::number_integer_t v) { return Add(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(v); }
  bool string(Json::string_t& v) { return Add(std::move(v)); }
  bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(Json::string_t& k) {
    Frame& top = stack_.back();
    top.key = k;
    top.slot = &(*top.container)[k];
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  template <class Exception>
  bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
    fault_ = {"byte " + std::to_string(byte), NotValid(e)};
    return false;
  }

  const std::optional<JsonFault>& fault() const { return fault_; }

 private:
  struct Frame {
    Json* container;
    std::string key;       // objects: the member being read
    Json* slot = nullptr;  // objects: where that member's value goes
  };

  Json* Place(Json&& value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = stack_.back();
    if (top.container->is_array()) {
      top.container->push_back(std::move(value));
      return &top.container->back();
    }
    *top.slot = std::move(value);
    return top.slot;
  }

  bool Add(Json&& value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json&& container) {
    if (stack_.size() >= static_cast<std::size_t>(JsonLimits::kMaxDepth)) {
      fault_ = {Pointer(), "nested deeper than " + std::to_string(JsonLimits::kMaxDepth) + " levels"};
      return false;
    }
    stack_.push_back({Place(std::move(container)), {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  // The pointer of the value about to be placed; a very long one keeps its start and its end.
  std::string Pointer() const {
    std::string pointer;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& frame = stack_[i];
      // An array below the top holds the value being read as its last element; the top one is about to get it.
      const bool top = i + 1 == stack_.size();
      pointer += '/';  // appended piece by piece: GCC 12 warns falsely about a joined temporary in Release
      if (frame.container->is_array())
        pointer += std::to_string(frame.container->size() - (top ? 0 : 1));
      else
        pointer += PointerToken(frame.key);
    }
    constexpr std::size_t kKept = 120;
    if (pointer.size() <= 2 * kKept + 4) return pointer;
    // Cut at token boundaries, so each end reads as a pointer of its own.
    std::string head = pointer.substr(0, kKept);
    std::string tail = pointer.substr(pointer.size() - kKept);
    if (const auto slash = head.rfind('/'); slash != 0 && slash != std::string::npos) head.erase(slash);
    if (const auto slash = tail.find('/'); slash != std::string::npos) tail.erase(0, slash);
    return head + "/..." + tail;
  }

  Json& root_;
  std::vector<Frame> stack_;
  std::optional<JsonFault> fault_;
};

}  // namespace

std::optional<std::int32_t> Int32Of(const Json& j) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // The reader keeps integers above INT64_MAX as unsigned: reading those as signed would wrap them.
  if (j.is_number_unsigned()) {
    const auto x = j.get<std::uint64_t>();
    if (x > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<std::int32_t>(x);
  }
  if (!j.is_number_integer()) return std::nullopt;
  const auto x = j.get<std::int64_t>();
  if (x < kMin || x > kMax) return std::nullopt;
  return static_cast<std::int32_t>(x);
}

std::optional<float> FloatOf(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

std::string WithoutLibraryTag(std::string what) {
  if (const auto end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
    what.erase(0, end + 2);
  return what;
}

std::string Shortened(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  // Do not split a UTF-8 sequence: back up over its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::optional<Json> ParseJson(std::string_view text, JsonFault& fault) {
  Json root;
  BoundedBuilder builder(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const Json::exception& e) {
    // The reader's own size checks; the parse faults come through the builder.
    fault = {"byte 0", NotValid(e)};
    return std::nullopt;
  }
  if (!ok) {
    fault = builder.fault().value_or(JsonFault{"byte 0", "not valid JSON"});
    return std::nullopt;
  }
  return root;
}

}  // namespace rt
