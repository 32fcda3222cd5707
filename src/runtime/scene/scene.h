#pragma once
// A scene: the root objects it owns and the components living in it, in creation order.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/component.h"
#include "runtime/scene/scene_object.h"

namespace rt {

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* Find(std::string_view path) const;  // "root/child"
  int objectCount() const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : ComponentsOfType<T>())
      if (!c->destroyed() && (includeInactive || c->object().activeInHierarchy())) return ComponentCast<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : ComponentsOfType<T>())
      if (!c->destroyed() && (includeInactive || c->object().activeInHierarchy())) out.push_back(ComponentCast<T>(c));
    return out;
  }
  // Every component of the scene that is a T, destroyed ones included, in creation order. The list is kept per
  // type, followed as components are added and removed, and made again only after an unload, so a search each
  // frame costs its matches. Adding a component to the scene while walking a list may move it.
  template <class T>
  const std::vector<Component*>& ComponentsOfType() const {
    return Members(&component_cast_detail::Offsets<std::remove_cv_t<T>>(),
                   [](Component* c) { return ComponentCast<T>(c) != nullptr; });
  }
  // Changes with the scene's components (one added, destroyed or moved away), so that a watcher can keep what it
  // found among them until the next change. Taken from one clock for every scene, so a scene made where another
  // was never reads as that one.
  uint64_t componentChanges() const { return generation_; }
  // While building, new components wait for Activate() before their creation and enable steps.
  bool building() const { return building_; }
  void BeginBuilding() { building_ = true; }
  // Runs every creation step, each followed by its enable step, in object and component order.
  void Activate();

  // Every component of the scene in creation order; nullptr marks a destroyed one until the
  // engine compacts the list at the end of the frame.
  const std::vector<Component*>& components() const { return components_; }

 private:
  // Components and roots coming and going: the engine (loads, destruction, objects kept across loads), the scene
  // objects and transforms (new components, re-parenting) and the cloner. The engine steps the components with
  // steps of their own, and unloads. Said-once warnings keep their keys with the scene. The tests reach these
  // through their one door.
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  friend class SceneFileReader;
  friend class SubtreeCloner;
  friend class SaidOnce;
  friend struct testing_support::EngineDoor;

  void Register(Component* c);
  void Unregister(Component* c);
  void CompactComponents();
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* root);
  void AdoptRoot(std::unique_ptr<SceneObject> root, int index = -1);
  // Disables, then destroys every component, then frees the objects.
  void Unload();
  // The components whose class has a step of its own (fixed, per-frame or late), in creation order; kept the
  // same way as the lists by type. The engine asks for them at each walk: a kept list is read in place.
  const std::vector<Component*>& ComponentsWithStep(Component::StepBits step) const {
    const size_t at = step == Component::kFixedUpdate ? 0 : step == Component::kUpdate ? 1 : 2;
    const TypeMembers& m = withStep_[at];
    return m.generation == generation_ ? m.members : RefillWithStep(at);
  }
  const std::vector<Component*>& RefillWithStep(size_t at) const;

  struct TypeMembers {
    const void* type;
    uint64_t generation;  // of the components it was made from or followed up to
    std::vector<Component*> members;
    bool (*isA)(Component*);
  };
  const std::vector<Component*>& Members(const void* type, bool (*isA)(Component*)) const;
  static void Refill(TypeMembers& m, const std::vector<Component*>& all, uint64_t generation, bool (*isA)(Component*));
  void Changed() { generation_ = ++changeClock_; }
  // After a change from `was`: the lists that were up to date follow it, with `c` added (when it is one of theirs)
  // or taken out.
  void Follow(uint64_t was, Component* c, bool added);

  std::string name_;
  int buildIndex_;
  bool building_ = false;
  bool hasHoles_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // nullptr marks a destroyed entry until compaction
  static inline uint64_t changeClock_ = 0;   // the last tick given to any scene
  uint64_t generation_ = ++changeClock_;     // the tick of the last change of components_
  mutable std::vector<std::unique_ptr<TypeMembers>> byType_;  // stable while a caller walks one list
  // The engine asks for these every frame: kept apart from the lists by type, so that finding them is no search.
  mutable TypeMembers withStep_[3] = {
      {nullptr, ~uint64_t(0), {}, [](Component* c) { return c->Overrides(Component::kFixedUpdate); }},
      {nullptr, ~uint64_t(0), {}, [](Component* c) { return c->Overrides(Component::kUpdate); }},
      {nullptr, ~uint64_t(0), {}, [](Component* c) { return c->Overrides(Component::kLateUpdate); }}};
  std::set<std::string, std::less<>> saidOnce_;  // keys said once while this scene is active
};

}  // namespace rt
