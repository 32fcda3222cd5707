#pragma once
// The base of every behaviour attached to a scene object, with the lifecycle steps the engine calls.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "runtime/core/engine_door.h"
#include "runtime/core/ref.h"
#include "runtime/scene/scene_object.h"

namespace rt {

class Collider;
struct Collision;
class Sequence;

// Identifies one operation of one component, for cancelling delayed calls and for events.
struct OperationKey {
  const void* component = nullptr;
  std::type_index type = typeid(void);
  unsigned char bytes[16] = {};
  bool operator==(const OperationKey& o) const {
    return component == o.component && type == o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
  }
  template <class C, class M>
  static OperationKey Of(const C* component, M op) {
    static_assert(sizeof(M) <= sizeof(bytes));
    OperationKey key{component, typeid(M)};
    std::memcpy(key.bytes, &op, sizeof(M));
    return key;
  }
};

class Component : public Trackable {
 public:
  Component() = default;
  Component(const Component& other);  // copies the settings, not the place or the lifecycle state
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform; }
  std::string name() const { return object_->name.str(); }
  bool hasObject() const { return object_ != nullptr; }

  bool enabled() const { return enabled_; }
  // Changing the flag runs the enable or disable step when the object is active.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
  // True once the engine has run its destruction step.
  bool destroyed() const { return destroyed_; }

  // Lifecycle steps, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contact steps: called whether or not the component is enabled.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Runs one of this component's operations after `delay` seconds of scaled time, even if the object is hidden.
  template <class C>
  void Invoke(void (C::*op)(), float delay) {
    ScheduleCall(OperationKey::Of(this, op), [c = static_cast<C*>(this), op] { (c->*op)(); }, delay);
  }
  void InvokeLambda(std::function<void()> fn, float delay);
  template <class C>
  void CancelInvoke(void (C::*op)()) {
    CancelCalls(OperationKey::Of(this, op));
  }
  template <class C>
  bool IsInvoking(void (C::*op)()) const {
    return HasCall(OperationKey::Of(this, op));
  }
  void CancelInvoke();  // all of this component's pending calls

  // Timed sequences run on this component until they end or the component is destroyed.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

  // The registered type name (for logs, scene files and traces).
  std::string TypeName() const;

  // The per-frame steps and the contact steps, as the engine asks which of them a component's class overrides.
  enum StepBits : unsigned char {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kTriggerEnter = 8,
    kCollisionEnter = 16,
    kAllSteps = 31
  };
  // Whether the class does anything when told of a contact: one that does not is not called.
  bool HandlesTriggers() const { return Overrides(kTriggerEnter); }
  bool HandlesCollisions() const { return Overrides(kCollisionEnter); }

 private:
  // The lifecycle as the engine, the scene and the scene objects run it, and the scene loader's flag for a
  // component it reads; the tests reach these through their one door.
  friend class Engine;
  friend class Scene;
  friend class SceneObject;
  friend class SceneFileReader;
  friend struct testing_support::EngineDoor;
  friend class LayoutRecord;  // the interface keeps its layout while nothing is switched on or off
  template <class T>
  friend T* ComponentCast(Component* component);

  void BindTo(SceneObject* object) {
    object_ = object;
    NoteActivationChange();
  }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enableCalled() const { return enableCalled_; }
  void RunAwake();
  void RunEnable();
  void RunDisable();
  void RunStart();
  void RunDestroy();
  // Steps a type does not override are skipped by the frame loop without a call.
  bool Overrides(StepBits step) const { return (overrideMask_ & step) != 0; }
  void SetOverrideMask(unsigned char mask) { overrideMask_ = mask; }
  // Sets the enabled flag without running a step (a scene being read, whose steps run when it is activated).
  void SetEnabledFlagOnly(bool enabled) {
    enabled_ = enabled;
    NoteActivationChange();
  }
  // A dense index of this component's own class, for remembering casts.
  int classIndex() const;
  // Counts every change that can make a component active and enabled where it was not (or the reverse): a
  // switched flag or object, or a component moved to another object. Lets the engine tell when components
  // that could not start last frame still cannot.
  static uint64_t activationChanges() { return activationChanges_; }
  static void NoteActivationChange() { ++activationChanges_; }

  void ScheduleCall(const OperationKey& key, std::function<void()> fn, float delay);
  void CancelCalls(const OperationKey& key);
  bool HasCall(const OperationKey& key) const;

  static inline uint64_t activationChanges_ = 0;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroyed_ = false;
  unsigned char overrideMask_ = kAllSteps;
  mutable std::int16_t classIndex_ = -1;  // worked out on first use; a copy works out its own
};

namespace component_cast_detail {
int ClassIndexOf(const std::type_info& type);
constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;
constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
// Per target type, indexed by the component's class: the offset from the component to its T, or kNotA.
template <class T>
std::vector<std::ptrdiff_t>& Offsets() {
  static std::vector<std::ptrdiff_t> offsets;
  return offsets;
}
}  // namespace component_cast_detail

inline int Component::classIndex() const {
  if (classIndex_ < 0) classIndex_ = component_cast_detail::ClassIndexOf(typeid(*this));
  return classIndex_;
}

// Whether a component is a T depends only on its class, so the dynamic_cast runs once per pair of classes.
template <class T>
T* ComponentCast(Component* component) {
  using namespace component_cast_detail;
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    auto& offsets = Offsets<std::remove_cv_t<T>>();
    size_t index = static_cast<size_t>(component->classIndex());
    if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[index];
    if (offset == kUnknown) {
      T* cast = dynamic_cast<T*>(component);
      offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : kNotA;
    }
    if (offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
  }
}

template <class T>
constexpr unsigned char OverrideMaskOf() {
  // A step the type does not override still has the base's member type.
  unsigned char mask = 0;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= Component::kFixedUpdate;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Component::kLateUpdate;
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) mask |= Component::kTriggerEnter;
  if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
    mask |= Component::kCollisionEnter;
  return mask;
}

// Destroys a component or object at the end of the frame, or after `delay` seconds of scaled time.
void Destroy(Component* component, float delay = 0);
void Destroy(SceneObject* object, float delay = 0);

}  // namespace rt
