/*
 * Clones an object with its whole subtree in separate passes. CopyTree first builds the copy
 * outside the scene and notes in CloneMaps which copy belongs to which original. Remap then turns
 * references inside the subtree to the copies, and only after that does Clone hang the tree in its
 * place, set the pose, register the components and activate them. Component code that runs on
 * activation thus meets finished references. Both Instantiate overloads end in Clone.
 */
#include "runtime/assets/instantiate.h"

#include <unordered_map>

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/scene/scene.h"

namespace rt {
namespace {

struct CloneMaps {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

// Needs the complete maps, so it runs after the whole tree is copied: a field may refer to an
// object that is copied later than its own. Fields registered through Property have an empty remap
// and keep what the component's copy constructor gave them.
void Remap(SceneObject& o, const RemapContext& ctx) {
  for (auto& c : o.components())
    if (const ComponentType* type = Registry::Get().FindFor(*c))
      for (auto& f : type->fields) f.remap(*c, ctx);
  for (auto& ch : o.children()) Remap(*ch, ctx);
}

}  // namespace

// Named so that the scene classes can let it take the building steps that only the runtime takes (placing the
// copied components and children, and adding the copy to its scene).
class SubtreeCloner {
 public:
  static SceneObject* Clone(const SceneObject& source, Transform* parent, const Vec3* position, const Quat* rotation);

 private:
  static std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, CloneMaps& maps);
  static void RegisterTree(SceneObject& o, Scene& scene);
};

std::unique_ptr<SceneObject> SubtreeCloner::CopyTree(const SceneObject& src, CloneMaps& maps) {
  auto copy = std::make_unique<SceneObject>(src.name);
  copy->SetTag(src.tag());
  copy->transform.SetLocalPosition(src.transform.localPosition());
  copy->transform.SetLocalRotation(src.transform.localRotation());
  copy->transform.SetLocalScale(src.transform.localScale());
  if (!src.activeSelf()) copy->SetActive(false);  // not in a scene yet: no steps run
  maps.objects[&src] = copy.get();
  copy->ReserveComponents(src.components().size());
  copy->ReserveChildren(src.children().size());
  for (auto& c : src.components()) {
    const ComponentType* type = Registry::Get().FindFor(*c);
    // A skipped component gets no entry in the maps, so a reference to it from inside the copy
    // goes on pointing at the source's component.
    if (!type || !type->clone) {
      Log::Warning("Cannot copy component " + c->TypeName() + ": it is not registered", &src);
      continue;
    }
    std::unique_ptr<Component> cc = type->clone(*c);
    maps.components[c.get()] = cc.get();
    copy->Attach(std::move(cc));  // no scene yet, so no steps run
  }
  for (auto& ch : src.children()) copy->AdoptChild(CopyTree(*ch, maps));
  return copy;
}

void SubtreeCloner::RegisterTree(SceneObject& o, Scene& scene) {
  for (auto& c : o.components()) scene.Register(c.get());
  for (auto& ch : o.children()) RegisterTree(*ch, scene);
}

SceneObject* SubtreeCloner::Clone(const SceneObject& source, Transform* parent, const Vec3* position,
                                  const Quat* rotation) {
  CloneMaps maps;
  std::unique_ptr<SceneObject> copy = CopyTree(source, maps);
  RemapContext ctx{
      [&](SceneObject* o) -> SceneObject* {
        // A pointer without an entry lies outside the subtree, or is null, and is kept as it is.
        auto it = maps.objects.find(o);
        return it == maps.objects.end() ? o : it->second;
      },
      [&](Component* c) -> Component* {
        auto it = maps.components.find(c);
        return it == maps.components.end() ? c : it->second;
      },
  };
  Remap(*copy, ctx);

  SceneObject* raw = copy.get();
  Scene* scene = parent ? parent->object().scene() : source.scene();
  if (parent)
    parent->object().AdoptChild(std::move(copy));
  else if (scene)
    scene->AdoptRoot(std::move(copy));
  // Set after the copy has its parent, which a world pose depends on, and before the activation
  // below, so that the components start at the final pose.
  if (position) raw->transform.SetPosition(*position);
  if (rotation) raw->transform.SetRotation(*rotation);
  if (!scene) return raw;
  RegisterTree(*raw, *scene);
  // In a scene still being built the steps are left for later. An object that is active in the
  // hierarchy has its own flag on, so switching it off and on again leaves the flag as it was.
  if (!scene->building() && raw->activeInHierarchy()) {
    // Same steps as showing a hidden object: creation, then enable, down the copy.
    raw->SetActive(false);
    raw->SetActive(true);
  }
  return raw;
}

SceneObject* Instantiate(const SceneObject& source, Transform* parent) {
  return SubtreeCloner::Clone(source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation, Transform* parent) {
  return SubtreeCloner::Clone(source, parent, &position, &rotation);
}

}  // namespace rt
