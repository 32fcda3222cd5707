/*
 * Gives each supported field type a matching trio of functions, chosen at compile time by the
 * field's type: one parses JSON, one produces it, one redirects references after a clone. A reader
 * returns true once the value is stored, or false after leaving a message in the shared
 * FieldContext, so callers can stop at the first failure. Composite types build on simpler ones:
 * vectors call their element's codec, rotations go through three floats, and component references
 * first read an object reference. Redirecting changes only references, including those held inside
 * vectors; for the plain value types it does nothing.
 */
#pragma once
// How a field value is read from scene data, written back, and re-pointed when a subtree is cloned.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/lean_string.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/scene/scene_object.h"
#include "runtime/storage/json_parse.h"

namespace rt {

using Json = nlohmann::json;

// What a field reader needs: references resolved against the scene being built, faults reported with a place.
struct FieldContext {
  // Left empty, this makes every non-null object path read as a fault.
  std::function<SceneObject*(const std::string& path)> resolve;
  std::string pointer;  // JSON pointer of the value being read
  std::string error;    // set on the first fault
  // Always returns false, so a reader can report and leave in one statement. Later faults don't
  // replace the first, whose message starts with the pointer as it stood then.
  bool Fail(const std::string& expected) {
    if (error.empty()) error = pointer + ": expected " + expected;
    return false;
  }
};

// Maps objects and components of a cloned subtree to their copies; anything else maps to itself.
struct RemapContext {
  // Both functions must be set before a non-null reference of their kind is remapped, because
  // calling an empty std::function throws.
  std::function<SceneObject*(SceneObject*)> object;
  std::function<Component*(Component*)> component;
};

// Enumerations may name their values for scene files; without names they read as integers.
template <class E>
struct EnumNames {
  // A name's position is its enumerator's value, so a specialisation must list names from value 0
  // upward without gaps. In the list for Ease, "OutQuad" is at index 2 and reads as the enumerator
  // with value 2.
  static inline const std::vector<std::string> names{};
};

// Declared without a body, so a field of an unsupported type fails to compile. The second
// parameter lets specialisations apply to a whole family of types through enable_if.
template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& v, FieldContext& c) {
    if (!j.is_boolean()) return c.Fail("true or false");
    v = j.get<bool>();
    return true;
  }
  static Json Write(const bool& v) { return v; }
  static void Remap(bool&, const RemapContext&) {}
};

template <>
struct FieldCodec<int> {
  static bool Read(const Json& j, int& v, FieldContext& c) {
    // A number written with a fraction part, even 3.0, is held as floating point and refused here.
    if (!j.is_number_integer()) return c.Fail("an integer");
    const std::optional<std::int32_t> x = Int32Of(j);
    if (!x) return c.Fail(kInt32Range);
    v = *x;
    return true;
  }
  static Json Write(const int& v) { return v; }
  static void Remap(int&, const RemapContext&) {}
};

template <>
struct FieldCodec<float> {
  static bool Read(const Json& j, float& v, FieldContext& c) {
    // Integers pass too, so a float field may be written as 3 in the scene data.
    if (!j.is_number()) return c.Fail("a number");
    const std::optional<float> x = FloatOf(j);
    if (!x) return c.Fail(kFloatRange);
    v = *x;
    return true;
  }
  static Json Write(const float& v) { return v; }
  static void Remap(float&, const RemapContext&) {}
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& v, FieldContext& c) {
    if (!j.is_string()) return c.Fail("a string");
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
  static void Remap(std::string&, const RemapContext&) {}
};

template <>
struct FieldCodec<LeanString> {
  static bool Read(const Json& j, LeanString& v, FieldContext& c) {
    if (!j.is_string()) return c.Fail("a string");
    // Borrows the string inside the JSON value instead of making a temporary std::string; get_ref
    // throws on another type, so the check above has to come first.
    v = j.get_ref<const std::string&>();
    return true;
  }
  static Json Write(const LeanString& v) { return std::string(v.view()); }
  static void Remap(LeanString&, const RemapContext&) {}
};

namespace detail {
// Fills N consecutive floats starting at `out`. A wrong length leaves them untouched, but a bad
// element leaves those before it already overwritten. Either fault is reported against the whole
// array, with the caller's description of its form.
template <int N>
bool ReadFloats(const Json& j, float* out, FieldContext& c, const char* expected) {
  if (!j.is_array() || j.size() != N) return c.Fail(expected);
  for (int i = 0; i < N; ++i) {
    const std::optional<float> x = FloatOf(j[static_cast<size_t>(i)]);
    if (!x) return c.Fail(expected);
    out[i] = *x;
  }
  return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  // Passing the address of x relies on the vector's members lying next to each other in memory, as
  // the other vector codecs do.
  static bool Read(const Json& j, Vec2& v, FieldContext& c) { return detail::ReadFloats<2>(j, &v.x, c, "[x, y]"); }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
  static void Remap(Vec2&, const RemapContext&) {}
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(const Json& j, Vec3& v, FieldContext& c) { return detail::ReadFloats<3>(j, &v.x, c, "[x, y, z]"); }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static void Remap(Vec3&, const RemapContext&) {}
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Vec4> {
  static bool Read(const Json& j, Vec4& v, FieldContext& c) {
    if (j.is_array() && j.size() == 3) {
      // A colour without alpha is opaque: [0.2, 0.4, 0.6] gives w = 1.
      v.w = 1;
      return detail::ReadFloats<3>(j, &v.x, c, "[r, g, b] or [r, g, b, a]");
    }
    return detail::ReadFloats<4>(j, &v.x, c, "[r, g, b] or [r, g, b, a]");
  }
  static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
  static void Remap(Vec4&, const RemapContext&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static bool Read(const Json& j, Quat& v, FieldContext& c) {
    // Reading into a temporary leaves the rotation unchanged when the angles are faulty.
    Vec3 e;
    if (!detail::ReadFloats<3>(j, &e.x, c, "Euler angles [x, y, z] in degrees")) return false;
    v = Euler(e);
    return true;
  }
  // Different angles can describe one rotation, so those written may differ from those once read.
  static Json Write(const Quat& v) { return FieldCodec<Vec3>::Write(EulerAngles(v)); }
  static void Remap(Quat&, const RemapContext&) {}
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& v, FieldContext& c) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == j.get<std::string>()) {
          v = static_cast<E>(i);
          return true;
        }
      // The message lists the accepted names, or asks for numbers when the enumeration has none.
      std::string list;
      for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
      return c.Fail("one of " + (list.empty() ? std::string("the enumeration's numbers") : list));
    }
    if (!j.is_number_integer()) return c.Fail("an enumeration name or number");
    const std::optional<std::int32_t> x = Int32Of(j);
    if (!x) return c.Fail(kInt32Range);
    v = static_cast<E>(*x);
    return true;
  }
  static Json Write(const E& v) {
    const auto& names = EnumNames<E>::names;
    // A negative value becomes a huge index here, so it falls past the names and is written as an
    // integer, which Read accepts back.
    auto i = static_cast<size_t>(v);
    if (i < names.size()) return names[i];
    return static_cast<int>(v);
  }
  static void Remap(E&, const RemapContext&) {}
};

// A reference to an object: its path from the scene root (or within a prefab), or null.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static bool Read(const Json& j, Ref<SceneObject>& v, FieldContext& c) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return c.Fail("an object path or null");
    SceneObject* o = c.resolve ? c.resolve(j.get<std::string>()) : nullptr;
    // A path that leads nowhere is a fault rather than a null reference; only a JSON null clears
    // the field.
    if (!o) return c.Fail("an existing object path, not '" + j.get<std::string>() + "'");
    v = Ref<SceneObject>(o);
    return true;
  }
  static Json Write(const Ref<SceneObject>& v) { return v ? Json(v->Path()) : Json(nullptr); }
  static void Remap(Ref<SceneObject>& v, const RemapContext& r) {
    // Null stays null without a lookup. A target outside the cloned subtree comes back as itself,
    // so the copy goes on sharing it.
    if (v) v = Ref<SceneObject>(r.object(v.get()));
  }
};

// A reference to a component: the path of its object; the field's type picks the component there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, Ref<T>& v, FieldContext& c) {
    // The object codec does the checks for null, type and path. After it succeeds, an empty `o`
    // can only mean JSON null, and otherwise `j` is known to be a string, which the message below
    // relies on.
    Ref<SceneObject> o;
    if (!FieldCodec<Ref<SceneObject>>::Read(j, o, c)) return false;
    if (!o) {
      v.reset();
      return true;
    }
    T* t = o->GetComponent<T>();
    if (!t) return c.Fail("an object with the referenced component at '" + j.get<std::string>() + "'");
    v = Ref<T>(t);
    return true;
  }
  // Only the object's path is kept, so when an object carries several components of this type,
  // GetComponent decides which one is read back.
  static Json Write(const Ref<T>& v) { return v ? Json(v->object().Path()) : Json(nullptr); }
  static void Remap(Ref<T>& v, const RemapContext& r) {
    // The map works on the Component base, so the result is cast back to the field's type; a
    // failed cast gives a null pointer.
    if (v) v = Ref<T>(dynamic_cast<T*>(r.component(v.get())));
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static bool Read(const Json& j, std::vector<V>& v, FieldContext& c) {
    if (!j.is_array()) return c.Fail("an array");
    // Elements go into a fresh vector, and the field is replaced only after all have been read, so
    // a fault leaves its old contents.
    std::vector<V> out(j.size());
    std::string base = c.pointer;
    for (size_t i = 0; i < j.size(); ++i) {
      // Extends the pointer so that a fault names the element: at base "/points", the third
      // element reports "/points/2". The base is saved because nested vectors extend the pointer
      // in turn.
      c.pointer = base + "/" + std::to_string(i);
      if (!FieldCodec<V>::Read(j[i], out[i], c)) return false;
    }
    c.pointer = base;
    v = std::move(out);
    return true;
  }
  static Json Write(const std::vector<V>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<V>::Write(e));
    return out;
  }
  static void Remap(std::vector<V>& v, const RemapContext& r) {
    // Passes the remap down so that references held in lists, at any depth of nesting, are
    // redirected as well.
    for (auto& e : v) FieldCodec<V>::Remap(e, r);
  }
};

}  // namespace rt
