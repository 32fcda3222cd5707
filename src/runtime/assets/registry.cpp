/*
 * Keeps the component types that code registers at startup and finds them by name or by class.
 * Insert owns both tables: types_ holds the entries in order of registration, byClass_ points into
 * them. Each entry has its own allocation, so pointers handed out by Find stay valid while types_
 * grows.
 */
#include "runtime/assets/registry.h"

#include <algorithm>

#include "runtime/core/log.h"

namespace rt {

const FieldInfo* ComponentType::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

// Built on the first call, so registrations in static initializers may run in any order.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

// A known name is overwritten in place, which may change its class; hence byClass_ is rebuilt.
// With one class registered as "A", then "B", FindFor gives "A".
void Registry::Insert(ComponentType type) {
  auto same = std::find_if(types_.begin(), types_.end(), [&](auto& t) { return t->name == type.name; });
  if (same != types_.end())
    **same = std::move(type);
  else
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  byClass_.clear();
  for (auto& t : types_) byClass_.emplace(t->type, t.get());  // the first one of a class stays
}

const ComponentType* Registry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentType* Registry::Find(std::type_index type) const {
  auto it = byClass_.find(type);
  return it == byClass_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> Registry::types() const {
  std::vector<const ComponentType*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

bool Registry::Call(Component& component, std::string_view operation) const {
  const ComponentType* type = FindFor(component);
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Warning("No operation '" + std::string(operation) + "' on " + component.TypeName(), &component.object());
    return false;
  }
  op->call(component);
  return true;
}

}  // namespace rt
