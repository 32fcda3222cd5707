/*
 * Pairs a component reference with the codec that loads, saves and remaps it. In data the
 * reference is just the path of the owning object; on reading, the type name selects the component
 * there.
 */
#pragma once
// A reference to a component picked by its registered type name on the referenced object, for holders
// that switch a component on and off without knowing its class.
#include <string>

#include "runtime/assets/field_codec.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

// The name is a template argument, so each one makes a distinct type, and it must be a character
// array with static storage, not a string literal.
template <const char* TypeName>
struct ComponentByTypeName {
  rt::Ref<rt::Component> component;

  rt::Component* get() const { return component.get(); }
  rt::Component* operator->() const { return component.get(); }
  explicit operator bool() const { return static_cast<bool>(component); }
  // Takes any component without comparing its type name; only reading checks that.
  ComponentByTypeName& operator=(rt::Component* c) {
    component = c;
    return *this;
  }

  // Returns the first match, so a second component of the same type on the object cannot be
  // reached.
  static rt::Component* FindOn(const rt::SceneObject& object) {
    for (auto& c : object.components())
      if (c->TypeName() == TypeName) return c.get();
    return nullptr;
  }
};

}  // namespace game

template <const char* TypeName>
struct rt::FieldCodec<game::ComponentByTypeName<TypeName>> {
  static bool Read(const Json& j, game::ComponentByTypeName<TypeName>& v, FieldContext& c) {
    Ref<SceneObject> o;
    if (!FieldCodec<Ref<SceneObject>>::Read(j, o, c)) return false;
    // A null reference is valid and clears the value, whereas an object lacking the component is
    // an error that leaves the value as it was.
    if (!o) {
      v.component.reset();
      return true;
    }
    Component* found = game::ComponentByTypeName<TypeName>::FindOn(*o);
    if (!found) return c.Fail(std::string("an object with a ") + TypeName + " at '" + j.get<std::string>() + "'");
    v.component = found;
    return true;
  }
  static Json Write(const game::ComponentByTypeName<TypeName>& v) {
    return v.component ? Json(v.component->object().Path()) : Json(nullptr);
  }
  static void Remap(game::ComponentByTypeName<TypeName>& v, const RemapContext& r) {
    // An empty reference stays empty and skips the lookup.
    if (v.component) v.component = r.component(v.component.get());
  }
};
