/*
 * Turns a press into calls by name. Each binding gives an object, a component type and an
 * operation, and the registry looks them up at press time. Reading a binding already refuses
 * unregistered type and operation names; at a press, a missing object or component is logged and
 * costs that binding alone, while the rest still run.
 */
#include "runtime/ui/button.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"

namespace rt {

bool Button::CanPress() const { return interactable && isActiveAndEnabled(); }

bool Button::Press() {
  if (!CanPress()) {
    Log::Warning("Button '" + object().Path() + "' cannot be pressed: it is " +
                     (isActiveAndEnabled() ? "not interactable" : "hidden or switched off"),
                 &object());
    return false;
  }
  // Counted before the calls, so an operation or listener that reads pressCount() finds this press
  // included.
  ++pressCount_;
  // Copies: an operation may change the bindings, hide the button or load a scene.
  auto bindings = onClick;
  // A listener removed during this press still runs once more; one added during it waits for the
  // next press.
  auto listeners = listeners_;
  for (const ButtonBinding& b : bindings) CallBinding(b);
  for (auto& [id, fn] : listeners) fn();
  return true;
}

void Button::CallBinding(const ButtonBinding& b) {
  SceneObject* target = b.target.get();
  if (!target) {
    Log::Warning("Button '" + object().Path() + "': the object for " + b.component + "." + b.operation + " is gone",
                 &object());
    return;
  }
  for (auto& c : target->components()) {
    const ComponentType* type = Registry::Get().FindFor(*c);
    // The first live match takes the call and ends the search, so a second component of the same
    // type is not called.
    if (type && type->name == b.component && !c->destroyed()) {
      Registry::Get().Call(*c, b.operation);
      return;
    }
  }
  Log::Warning("Button '" + object().Path() + "': no " + b.component + " on '" + target->Path() + "' for " +
                   b.operation,
               &object());
}

int Button::AddListener(std::function<void()> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

bool FieldCodec<ButtonBinding>::Read(const Json& j, ButtonBinding& v, FieldContext& c) {
  if (!j.is_object()) return c.Fail("{\"target\": path, \"component\": type, \"operation\": name}");
  std::string base = c.pointer;
  for (const char* key : {"component", "operation"}) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
      c.pointer = base + "/" + key;
      return c.Fail("a non-empty string");
    }
  }
  c.pointer = base + "/target";
  if (!j.contains("target")) return c.Fail("an object path");
  if (!FieldCodec<Ref<SceneObject>>::Read(j["target"], v.target, c)) return false;
  // Back to the binding itself: an unknown type or operation is reported at the entry, such as
  // /onClick/0, not at its target.
  c.pointer = base;
  v.component = j["component"].get<std::string>();
  v.operation = j["operation"].get<std::string>();
  const ComponentType* type = Registry::Get().Find(v.component);
  if (!type) return c.Fail("a registered component type, not '" + v.component + "'");
  if (!type->FindOperation(v.operation))
    return c.Fail("an operation of " + v.component + ", not '" + v.operation + "'");
  return true;
}

Json FieldCodec<ButtonBinding>::Write(const ButtonBinding& v) {
  return Json{{"target", FieldCodec<Ref<SceneObject>>::Write(v.target)},
              {"component", v.component},
              {"operation", v.operation}};
}

RT_REGISTER_COMPONENT(Button) {
  type.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

}  // namespace rt
