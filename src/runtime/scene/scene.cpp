/*
 * Owns a scene's root objects and keeps a flat list of pointers to the components those objects
 * own. Adding or removing a component takes a new generation; Follow patches the cached lists that
 * were current, and Members or RefillWithStep rebuilds a stale one when it is next asked for.
 * Removal leaves a null hole until CompactComponents. Activate ends building and runs the first
 * steps; Unload runs the last ones and must come before the destructor, which runs none.
 */
#include "runtime/scene/scene.h"

#include <algorithm>

namespace rt {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Unload() has run the steps; only memory is left to free here.
  components_.clear();
  roots_.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  auto o = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = o.get();
  AdoptRoot(std::move(o));
  return raw;
}

// For "a/b/c" the root "a" is looked up and "b/c" is searched below it. The first root of that
// name decides; a later namesake is not tried.
SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_)
    if (r->name == first)
      return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
  return nullptr;
}

static int CountObjects(const SceneObject& o) {
  int n = 1;
  for (auto& c : o.children()) n += CountObjects(*c);
  return n;
}

int Scene::objectCount() const {
  int n = 0;
  for (auto& r : roots_) n += CountObjects(*r);
  return n;
}

void Scene::Activate() {
  building_ = false;
  components_.shrink_to_fit();  // a built scene rarely grows much
  roots_.shrink_to_fit();
  // Creation order is file order: objects depth first, components in their order.
  std::vector<Ref<Component>> order;
  order.reserve(components_.size());
  std::vector<SceneObject*> stack;
  // Pushed in reverse so that the first is popped first: roots A (children B, C) and D give A, B,
  // C, D.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components()) order.emplace_back(c.get());
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  // A step may destroy a later component or switch its object off, so both are checked at its
  // turn; enabled is read after RunAwake, which may change it.
  for (auto& ref : order) {
    Component* c = ref.get();
    if (!c || c->destroyed() || !c->object().activeInHierarchy()) continue;
    c->RunAwake();
    if (c->enabled()) c->RunEnable();
  }
}

void Scene::Register(Component* c) {
  const uint64_t was = generation_;
  components_.push_back(c);
  Changed();
  Follow(was, c, true);
}

void Scene::Unregister(Component* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) {
    *it = nullptr;
    hasHoles_ = true;
    const uint64_t was = generation_;
    Changed();
    Follow(was, c, false);
  }
}

void Scene::Follow(uint64_t was, Component* c, bool added) {
  // A component goes on at the end of the scene's list and leaves a hole where it was: a list filtered from it
  // again would read as the followed one.
  auto follow = [&](TypeMembers& m) {
    // Only a list current before the change can be patched; one further behind has missed other
    // changes and waits for a refill. With was 7 and generation_ 9, a list at 7 becomes 9 and one
    // at 5 stays.
    if (m.generation != was) return;
    m.generation = generation_;
    if (added) {
      if (m.isA(c)) m.members.push_back(c);
    } else if (auto at = std::find(m.members.begin(), m.members.end(), c); at != m.members.end()) {
      m.members.erase(at);
    }
  };
  for (auto& m : byType_) follow(*m);
  for (TypeMembers& m : withStep_) follow(m);
}

void Scene::Refill(TypeMembers& m, const std::vector<Component*>& all, uint64_t generation,
                   bool (*isA)(Component*)) {
  m.members.clear();
  for (Component* c : all)
    if (c && isA(c)) m.members.push_back(c);
  m.generation = generation;
}

const std::vector<Component*>& Scene::Members(const void* type, bool (*isA)(Component*)) const {
  auto it = std::find_if(byType_.begin(), byType_.end(), [&](const auto& m) { return m->type == type; });
  if (it == byType_.end()) {
    // One less than the current generation marks the list stale, so it is filled below. Held by
    // pointer, it stays put when byType_ grows or is reordered.
    byType_.push_back(std::make_unique<TypeMembers>(TypeMembers{type, generation_ - 1, {}, isA}));
    it = byType_.end() - 1;
  } else if (it != byType_.begin()) {
    // A list asked for often drifts to the front, so the search for it ends sooner.
    std::iter_swap(it, it - 1);
    --it;
  }
  TypeMembers& m = **it;
  if (m.generation != generation_) Refill(m, components_, generation_, isA);
  return m.members;
}

const std::vector<Component*>& Scene::RefillWithStep(size_t at) const {
  const Component::StepBits step = at == 0   ? Component::kFixedUpdate
                                   : at == 1 ? Component::kUpdate
                                             : Component::kLateUpdate;
  TypeMembers& m = withStep_[at];
  m.members.clear();
  for (Component* c : components_)
    if (c && c->Overrides(step)) m.members.push_back(c);
  m.generation = generation_;
  return m.members;
}

void Scene::CompactComponents() {
  if (!hasHoles_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  hasHoles_ = false;
  const uint64_t was = generation_;
  Changed();
  // The holes were in no list: the lists that were up to date still are.
  for (auto& m : byType_)
    if (m->generation == was) m->generation = generation_;
  for (TypeMembers& m : withStep_)
    if (m.generation == was) m.generation = generation_;
}

// Ownership passes to the caller; components_ is left as it was. Null means root is not among this
// scene's roots.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

// With three roots, index 1 lands between the first and second; -1, or 3 and above, appends.
void Scene::AdoptRoot(std::unique_ptr<SceneObject> root, int index) {
  root->SetSceneRecursive(this);
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(std::move(root));
  else
    roots_.insert(roots_.begin() + index, std::move(root));
}

void Scene::Unload() {
  std::vector<Ref<Component>> all(components_.begin(), components_.end());
  // All disable steps finish before the first destroy step. Walking a copy of refs lets a step
  // change components_.
  for (auto& r : all)
    if (Component* c = r.get()) c->RunDisable();
  for (auto& r : all)
    if (Component* c = r.get()) c->RunDestroy();
  // Emptied before the roots are freed, so an Unregister arriving meanwhile finds no entry.
  // Without Follow, the new generation leaves the kept lists stale, to be refilled on the next
  // request.
  components_.clear();
  Changed();
  roots_.clear();
  hasHoles_ = false;
}

}  // namespace rt
