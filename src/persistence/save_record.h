#pragma once
// A record kept in a save file names its members once, in declaration order:
//   static auto SaveMembers() { return std::tuple{SaveMember{"health", &PlayerStats::health}}; }
// The same list writes and reads the file and the record's value in scene files.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "runtime/assets/field_codec.h"

namespace game {

template <class C, class V>
struct SaveMember {
  const char* name;
  V C::*member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17, used by the fuzz build).
template <class C, class V>
SaveMember(const char*, V C::*) -> SaveMember<C, V>;

template <class T>
concept SaveRecord = requires { T::SaveMembers(); };

namespace save_values {

using Json = nlohmann::json;

inline Json Write(int v) { return v; }
inline Json Write(bool v) { return v; }
inline Json Write(const std::string& v) { return v; }
// The float's own shortest form (0.7, not 0.699999988); whole numbers keep their point (1.0).
inline Json Write(float v) {
  if (!std::isfinite(v)) return nullptr;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, v).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}
template <class V>
Json Write(const std::optional<V>& v) {
  return v ? Write(*v) : Json(nullptr);
}

// Each Read sets `v` and returns nullptr, or returns what was expected and leaves `v` alone.
inline const char* Read(const Json& j, int& v) {
  if (!j.is_number_integer()) return "an integer";
  const std::optional<std::int32_t> x = rt::Int32Of(j);
  if (!x) return rt::kInt32Range;
  v = *x;
  return nullptr;
}
inline const char* Read(const Json& j, float& v) {
  if (!j.is_number()) return "a number";
  const std::optional<float> x = rt::FloatOf(j);
  if (!x) return rt::kFloatRange;
  v = *x;
  return nullptr;
}
inline const char* Read(const Json& j, bool& v) {
  if (!j.is_boolean()) return "true or false";
  v = j.get<bool>();
  return nullptr;
}
inline const char* Read(const Json& j, std::string& v) {
  if (!j.is_string()) return "a string";
  v = j.get<std::string>();
  return nullptr;
}
template <class V>
const char* Read(const Json& j, std::optional<V>& v) {
  if (j.is_null()) {
    v.reset();
    return nullptr;
  }
  V inner{};
  if (const char* expected = Read(j, inner)) return expected;
  v = inner;
  return nullptr;
}

}  // namespace save_values

// One JSON object with the record's members; `dropNulls` leaves out members whose value is null.
template <SaveRecord T>
nlohmann::json RecordToJson(const T& record, bool dropNulls) {
  nlohmann::json out = nlohmann::json::object();
  std::apply(
      [&](const auto&... m) {
        auto put = [&](const auto& member) {
          nlohmann::json value = save_values::Write(record.*(member.member));
          if (!(dropNulls && value.is_null())) out[member.name] = std::move(value);
        };
        (put(m), ...);
      },
      T::SaveMembers());
  return out;
}

// Sets each member found in the object `j`; missing members keep their value and members the
// record lacks are ignored. A member of the wrong kind keeps its value and is told to
// `mismatch(name, expected)`.
template <SaveRecord T, class F>
void RecordFromJson(const nlohmann::json& j, T& record, F&& mismatch) {
  std::apply(
      [&](const auto&... m) {
        auto take = [&](const auto& member) {
          const auto found = j.find(member.name);
          if (found == j.end()) return;
          if (const char* expected = save_values::Read(*found, record.*(member.member)))
            mismatch(member.name, expected);
        };
        (take(m), ...);
      },
      T::SaveMembers());
}

template <SaveRecord T>
bool HasSaveMember(const std::string& name) {
  return std::apply([&](const auto&... m) { return ((name == m.name) || ...); }, T::SaveMembers());
}

}  // namespace game

// A record as a component field in scene files: {"health": 90}; a misspelt member is an error there.
template <class T>
struct rt::FieldCodec<T, std::enable_if_t<game::SaveRecord<T>>> {
  static bool Read(const Json& j, T& v, FieldContext& c) {
    if (!j.is_object()) return c.Fail("an object of the record's members");
    for (const auto& [name, value] : j.items())
      if (!game::HasSaveMember<T>(name)) return c.Fail("one of the record's members, not '" + name + "'");
    bool ok = true;
    game::RecordFromJson(j, v, [&](const char* name, const char* expected) {
      if (ok) c.pointer += std::string("/") + name;
      ok = ok && c.Fail(expected);
    });
    return ok;
  }
  static Json Write(const T& v) { return game::RecordToJson(v, false); }
  static void Remap(T&, const RemapContext&) {}
};
