#pragma once
// A button: pressing it calls the component operations bound to it in the scene, then any code listeners.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/assets/field_codec.h"
#include "runtime/ui/ui_behaviour.h"

namespace rt {

// One operation to call on a press: a component type on an object, and the operation's registered name.
struct ButtonBinding {
  Ref<SceneObject> target;
  std::string component;
  std::string operation;
};

class Button : public UIBehaviour {
 public:
  Button() = default;
  // A copy keeps the bindings; code listeners belong to the original.
  Button(const Button& o) : UIBehaviour(o), interactable(o.interactable), onClick(o.onClick) {}

  bool interactable = true;
  std::vector<ButtonBinding> onClick;

  // Whether a player could press it now: shown, enabled and interactable.
  bool CanPress() const;
  // Calls every binding in order, then the code listeners; false (with a warning) when it cannot be pressed.
  bool Press();

  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  int pressCount() const { return pressCount_; }

 private:
  void CallBinding(const ButtonBinding& binding);

  int pressCount_ = 0;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

template <>
struct FieldCodec<ButtonBinding> {
  static bool Read(const Json& j, ButtonBinding& v, FieldContext& c);
  static Json Write(const ButtonBinding& v);
  static void Remap(ButtonBinding& v, const RemapContext& r) { FieldCodec<Ref<SceneObject>>::Remap(v.target, r); }
};

}  // namespace rt
