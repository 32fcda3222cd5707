#pragma once
// A scene: the root objects it owns and the components living in it, in creation order.
#include <memory>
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
    for (Component* c : components_)
      if (auto* t = ComponentCast<T>(c); t && !c->destroyed() && (includeInactive || c->object().activeInHierarchy()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = ComponentCast<T>(c); t && !c->destroyed() && (includeInactive || c->object().activeInHierarchy()))
        out.push_back(t);
    return out;
  }

  // While building, new components wait for Activate() before their creation and enable steps.
  bool building() const { return building_; }
  void BeginBuilding() { building_ = true; }
  // Runs every creation step, each followed by its enable step, in object and component order.
  void Activate();

  // Engine internals.
  const std::vector<Component*>& components() const { return components_; }
  void Register(Component* c) { components_.push_back(c); }
  void Unregister(Component* c);
  void CompactComponents();
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* root);
  void AdoptRoot(std::unique_ptr<SceneObject> root, int index = -1);
  // Disables, then destroys every component, then frees the objects.
  void Unload();

 private:
  std::string name_;
  int buildIndex_;
  bool building_ = false;
  bool hasHoles_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // nullptr marks a destroyed entry until compaction
};

}  // namespace rt
