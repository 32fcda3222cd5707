#pragma once
// A scene object: name, tag, active flag, a transform, components, and the children it owns.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/core/engine_door.h"
#include "runtime/core/lean_string.h"
#include "runtime/core/owned_list.h"
#include "runtime/core/quat_lanes.h"
#include "runtime/core/ref.h"
#include "runtime/core/short_string.h"
#include "runtime/scene/transform.h"

namespace rt {

class Component;
class Scene;
namespace physics_detail {
struct WorldImpl;
}
// Which per-frame steps a component type overrides (defined with Component).
template <class T>
constexpr unsigned char OverrideMaskOf();
// The component as a T, or null when it is not one (defined with Component).
template <class T>
T* ComponentCast(Component* component);

class SceneObject final : public Trackable {
 public:
  explicit SceneObject(std::string_view name = "Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  ShortString name;
  // The object's own data after the transform sits in the transform's spare tail bytes.
  [[no_unique_address]] Transform transform;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switching on or off runs the enable or disable steps of this object's components and its children's.
  void SetActive(bool active);
  // "Untagged" until given a tag; untagged objects hold no text.
  std::string_view tag() const { return tag_.empty() ? std::string_view("Untagged") : tag_.view(); }
  void SetTag(std::string_view t) { tag_ = t == "Untagged" ? std::string_view() : t; }
  bool CompareTag(std::string_view t) const { return tag() == t; }

  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  const OwnedList<SceneObject>& children() const { return children_; }
  SceneObject* CreateChild(std::string childName);
  SceneObject* Find(std::string_view path) const;  // "a/b" below this object
  std::string Path() const;                        // "root/a/b" from the scene root
  bool pendingDestroy() const { return pendingDestroy_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->SetOverrideMask(OverrideMaskOf<T>());
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const OwnedList<Component>& components() const { return components_; }
  // Every component of this object and its descendants, depth first.
  std::vector<Component*> ComponentsInSubtree() const;
  // Counts every change of any object's parent, so what was worked out from the hierarchy earlier (a depth, a
  // camera's line of sight) can be kept while it stays the same.
  static uint64_t parentChanges() { return parentChanges_; }

 private:
  // Ownership moving within the hierarchy: the engine (destruction, objects kept across loads), the scene, the
  // transform (re-parenting), the scene loader and the cloner, and the physics world, which keeps depths in the
  // hierarchy while no parent changes. The tests reach these through their one door.
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class SceneFileReader;
  friend class SubtreeCloner;
  friend struct physics_detail::WorldImpl;
  friend struct testing_support::EngineDoor;

  void Attach(std::unique_ptr<Component> component);
  void ReserveComponents(std::size_t count) { components_.reserve(count); }
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  std::unique_ptr<Component> DetachComponent(Component* component);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  void AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
  void SetSceneRecursive(Scene* scene);
  void MarkPendingDestroy() { pendingDestroy_ = true; }
  // Runs the enable or disable steps for a change of active-in-hierarchy from `was` to now.
  void PropagateActivation(bool wasActiveInHierarchy);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  void RefreshActive();

  static inline uint64_t parentChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // kept up to date on every switch and re-parenting
  bool pendingDestroy_ = false;
  LeanString tag_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  OwnedList<Component> components_;
  OwnedList<SceneObject> children_;
};

// A transform is always the `transform` member of its scene object, so the object is found from its address.
inline SceneObject& Transform::object() const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  constexpr std::size_t kOffset = offsetof(SceneObject, transform);
#pragma GCC diagnostic pop
  return *reinterpret_cast<SceneObject*>(reinterpret_cast<char*>(const_cast<Transform*>(this)) - kOffset);
}

inline void Transform::WorkOutWorldPose() const {
  using namespace lanes;
  const SceneObject* parentObject = object().parent();
  if (!parentObject) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldVersion_ = localVersion_;
  } else {
    const Transform* p = &parentObject->transform;
    p->Refresh();
    // The local position and scale and the world position are each followed by another float of the pose.
    static_assert(offsetof(Transform, localRotation_) == offsetof(Transform, localPosition_) + sizeof(Vec3) &&
                  offsetof(Transform, worldPosition_) == offsetof(Transform, localScale_) + sizeof(Vec3) &&
                  offsetof(Transform, worldRotation_) == offsetof(Transform, worldPosition_) + sizeof(Vec3));
    const Lanes rotation = Load(p->worldRotation_);
    const Lanes scale = Load(p->worldScale_);
    StoreFollowed(worldPosition_,
                  LoadFollowed(p->worldPosition_) + Rotate(rotation, scale * LoadFollowed(localPosition_)));
    Store(worldRotation_, Multiply(rotation, Load(localRotation_)));
    Store(worldScale_, scale * LoadFollowed(localScale_));
    worldVersion_ = localVersion_ > p->worldVersion_ ? localVersion_ : p->worldVersion_;
  }
  worldStale_ = false;
}

}  // namespace rt
