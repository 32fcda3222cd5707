/*
 * Forms the ownership tree: an object owns its children and components, and points back to its
 * parent and scene without owning them. RefreshActive pushes the cached active flag down the tree,
 * and PropagateActivation runs the component steps that go with a change. Detaching and adopting
 * update flags but run no steps, so a caller that moves an object notes its active state
 * beforehand and propagates afterwards.
 */
#include "runtime/scene/scene_object.h"

#include <algorithm>

#include "runtime/core/log.h"
#include "runtime/scene/component.h"
#include "runtime/scene/scene.h"

namespace rt {
namespace {
std::string NameForLog(const SceneObject* o) { return o->Path(); }
// The constructor of the global below hands the log its naming function during static
// initialisation.
struct InstallNamer {
  InstallNamer() { Log::SetContextNamer(&NameForLog); }
} g_installNamer;
}  // namespace

SceneObject::SceneObject(std::string_view n) : name(n) {}

SceneObject::~SceneObject() {
  // Children first, then components, so nothing outlives what it hangs from.
  children_.clear();
  components_.clear();
}

void SceneObject::RefreshActive() {
  // Reads the parent's cached flag instead of walking up, so the parent has to be refreshed first;
  // the recursion runs top down for that reason.
  const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (active != activeInHierarchy_) Component::NoteActivationChange();
  activeInHierarchy_ = active;
  for (auto& ch : children_) ch->RefreshActive();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  // The flags of the whole subtree must be settled before any step runs, since steps can query
  // them.
  RefreshActive();
  PropagateActivation(was);
}

void SceneObject::PropagateActivation(bool wasActiveInHierarchy) {
  bool now = activeInHierarchy();
  // Switching on a child under an inactive parent ends here: it was inactive in the hierarchy
  // before and still is.
  if (now == wasActiveInHierarchy) return;
  if (scene_ && scene_->building()) return;  // the scene activates everything once it is built
  // Snapshot the subtree first: steps may re-parent or switch objects.
  std::vector<Ref<Component>> all;
  std::vector<SceneObject*> stack{this};
  std::vector<SceneObject*> order;
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o != this && !o->activeSelf_) continue;  // an inactive child's state does not change
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (SceneObject* o : order)
    for (auto& c : o->components_) all.emplace_back(c.get());
  for (auto& ref : all) {
    Component* c = ref.get();
    if (!c || c->destroyed()) continue;
    if (now) {
      // An enable step that ran earlier in this loop may have switched this object off again.
      if (!c->object().activeInHierarchy()) continue;
      c->RunAwake();
      if (c->enabled()) c->RunEnable();
    } else {
      c->RunDisable();
    }
  }
}

// The pointers are raw and include components marked destroyed, so the list is good only while the
// subtree stays as it is.
std::vector<Component*> SceneObject::ComponentsInSubtree() const {
  std::vector<Component*> out;
  std::vector<const SceneObject*> stack{this};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) out.push_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

SceneObject* SceneObject::CreateChild(std::string childName) {
  auto child = std::make_unique<SceneObject>(std::move(childName));
  SceneObject* raw = child.get();
  AdoptChild(std::move(child));
  return raw;
}

// Takes the first child matching each part and never backtracks. For "a/b" it steps to "a", then
// looks for "b" there. An empty path gives this object, and so "a/" gives the same result as "a".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  std::string p = name.str();
  // Walks upward and prepends: "c" becomes "b/c", then "a/b/c".
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Binding comes before registration and the steps, which need the component to know its object.
  raw->BindTo(this);
  components_.push_back(std::move(component));
  // Outside a scene the component is only stored: it is not registered and no step runs.
  if (!scene_) return;
  scene_->Register(raw);
  // In a scene being built, Activate runs these steps later; on an inactive object,
  // PropagateActivation does once it becomes active.
  if (!scene_->building() && activeInHierarchy()) {
    raw->RunAwake();
    if (raw->enabled() && !raw->destroyed()) raw->RunEnable();
  }
}

// Hands over ownership without telling the scene, whose list still holds the pointer until
// Unregister is called.
std::unique_ptr<Component> SceneObject::DetachComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  return owned;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  children_.erase(it);
  // Cleared before RefreshActive, which would otherwise take the old parent's flag; without a
  // parent, the object's own flag alone decides.
  owned->parent_ = nullptr;
  ++parentChanges_;
  owned->transform.Invalidate();
  owned->RefreshActive();
  return owned;
}

// Sets the scene pointer through the subtree but registers no components, so those arriving from
// another scene must be registered by the caller. A negative index, or one at or past the end,
// appends.
void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
  child->parent_ = this;
  ++parentChanges_;
  child->transform.Invalidate();
  child->RefreshActive();
  child->SetSceneRecursive(scene_);
  if (index < 0 || index >= static_cast<int>(children_.size()))
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

}  // namespace rt
