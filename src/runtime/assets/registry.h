#pragma once
// The component registry: every component type's factory, fields and operations callable by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/assets/field_codec.h"

namespace rt {

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, FieldContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(Component&, const RemapContext&)> remap;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentType {
  std::string name;
  // The void type stands for "not set" until Add fills in the real one.
  std::type_index type = typeid(void);
  std::function<Component*(SceneObject&)> add;
  // Left empty by Add when the class has no copy constructor, so test it before calling.
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
};

// Collects the fields and operations of T into the ComponentType it refers to. Each method returns
// the builder, so calls can be chained.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class V>
  TypeBuilder& Field(const char* name, V T::*member) {
    // The lambdas capture only the member pointer, and FieldCodec for the member's type does the
    // conversion.
    type_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& j, FieldContext& ctx) {
          return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const T&>(c).*member); },
        [member](Component& c, const RemapContext& r) { FieldCodec<V>::Remap(static_cast<T&>(c).*member, r); },
    });
    return *this;
  }

  // A field read and written through the class's own accessors (for values kept behind setters).
  template <class V>
  TypeBuilder& Property(const char* name, V (T::*get)() const, void (T::*set)(V)) {
    // The remap function here does nothing, so cloning leaves a property's value as the copy
    // constructor made it.
    type_.fields.push_back(FieldInfo{
        name,
        [get, set](Component& c, const Json& j, FieldContext& ctx) {
          // Reads into a temporary that starts with the current value. The setter runs only when
          // the read succeeds, so rejected input never reaches it.
          std::decay_t<V> v = (static_cast<T&>(c).*get)();
          if (!FieldCodec<std::decay_t<V>>::Read(j, v, ctx)) return false;
          (static_cast<T&>(c).*set)(v);
          return true;
        },
        [get](const Component& c) { return FieldCodec<std::decay_t<V>>::Write((static_cast<const T&>(c).*get)()); },
        [](Component&, const RemapContext&) {},
    });
    return *this;
  }

  TypeBuilder& Operation(const char* name, void (T::*op)()) {
    type_.operations.push_back(OperationInfo{name, [op](Component& c) { (static_cast<T&>(c).*op)(); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

class Registry {
 public:
  static Registry& Get();

  template <class T>
  void Add(const char* name, void (*describe)(TypeBuilder<T>&)) {
    ComponentType type;
    type.name = name;
    type.type = typeid(T);
    type.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    if constexpr (std::is_copy_constructible_v<T>) {
      type.clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    TypeBuilder<T> builder(type);
    describe(builder);
    Insert(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  // typeid on the reference gives the dynamic type, and the match is exact: a class derived from a
  // registered one is not found unless it is registered too.
  const ComponentType* FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }
  std::vector<const ComponentType*> types() const;

  // Calls a registered operation by name; false with a log line when there is none.
  bool Call(Component& component, std::string_view operation) const;

 private:
  void Insert(ComponentType type);
  std::vector<std::unique_ptr<ComponentType>> types_;
  // The first of types_ for each class: copies of prefabs look up every component's type, and a walk over types_
  // compares the classes' names one by one.
  std::unordered_map<std::type_index, const ComponentType*> byClass_;
};

}  // namespace rt

// Registers a component type next to its class:
//   RT_REGISTER_COMPONENT(PullObject) { type.Field("pullSpeed", &PullObject::pullSpeed); }
#define RT_REGISTER_COMPONENT_NAMED(Type, Name)                                                   \
  static void RtDescribe_##Name(::rt::TypeBuilder<Type>& type);                                 \
  [[maybe_unused]] static const bool rtRegistered_##Name =                                      \
      (::rt::Registry::Get().Add<Type>(#Name, &RtDescribe_##Name), true);                       \
  static void RtDescribe_##Name([[maybe_unused]] ::rt::TypeBuilder<Type>& type)
// The name is pasted into identifiers, so a qualified type such as game::Door needs the NAMED form
// with a plain name like Door.
#define RT_REGISTER_COMPONENT(Type) RT_REGISTER_COMPONENT_NAMED(Type, Type)
