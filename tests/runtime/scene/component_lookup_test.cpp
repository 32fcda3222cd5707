/*
 * Checks component lookup on one object and across the scene, by exact class and by base class.
 * The marker classes form a small family, so one search can match objects of several classes. The
 * scene tests add, hide and destroy components between searches, and the last one also compares
 * the results with a plain walk over the scene's components and with the order in which Update
 * runs. Destruction takes effect at the end of a frame, so the checks depend on where
 * world.Frame() is called.
 */
#include <gtest/gtest.h>

#include "runtime/physics/box_collider.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/physics/sphere_collider.h"
#include "support/test_world.h"

using namespace rt;

namespace {
struct Marker : Component {
  int id = 0;
};
struct SpecialMarker : Marker {};
}  // namespace

// Lookups by a base class and by the class itself, asked again and again on objects holding different sets.
TEST(ComponentLookup, FindsByClassOrBaseClassOnEveryObject) {
  testing_support::TestWorld world;
  SceneObject* a = world.Object("a");
  SceneObject* b = world.Object("b");
  auto* box = a->AddComponent<BoxCollider>();
  auto* marker = a->AddComponent<Marker>();
  auto* special = b->AddComponent<SpecialMarker>();
  auto* sphere = b->AddComponent<SphereCollider>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(a->GetComponent<Collider>(), box);
    EXPECT_EQ(b->GetComponent<Collider>(), sphere);
    // A miss is asked for in each round too, so a remembered "none" is tested as well as a
    // remembered hit.
    EXPECT_EQ(a->GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(a->GetComponent<Marker>(), marker);
    EXPECT_EQ(b->GetComponent<Marker>(), special);
    // Matching goes from base to derived only: a plain Marker is not found as a SpecialMarker.
    EXPECT_EQ(a->GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(b->GetComponent<SpecialMarker>(), special);
    // Just the box and the marker: the transform is a member of the object and does not count as a
    // component here.
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Collider>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectOfType<RigidBody>(), nullptr);
  }
  special->id = 7;
  EXPECT_EQ(b->GetComponent<Marker>()->id, 7);
}

// Scene-wide searches remember their matches per class; adding, destroying and deactivating must show at once.
TEST(ComponentLookup, SceneSearchesFollowAddedDestroyedAndInactiveComponents) {
  testing_support::TestWorld world;
  SceneObject* a = world.Object("a");
  SceneObject* b = world.Object("b");
  auto* first = a->AddComponent<Marker>();
  // This search comes before the second marker exists, so a list remembered now would be out of
  // date two lines on.
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{first});
  auto* second = b->AddComponent<SpecialMarker>();
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{first, second}));
  EXPECT_EQ(world.scene().FindObjectOfType<SpecialMarker>(), second);

  b->SetActive(false);
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{first});
  // Passing true includes components on inactive objects; without it they are left out.
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(true).size(), 2u);
  b->SetActive(true);

  Destroy(first);
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{first, second}));  // until frame end
  world.Frame();
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{second});
  // Destroying the object takes its components along, so the last marker goes with it.
  Destroy(b);
  world.Frame();
  EXPECT_TRUE(world.scene().FindObjectsOfType<Marker>().empty());
  EXPECT_EQ(world.scene().FindObjectOfType<SpecialMarker>(), nullptr);
  auto* third = world.Object("c")->AddComponent<SpecialMarker>();
  EXPECT_EQ(world.scene().FindObjectOfType<Marker>(), third);
}

namespace {
struct Stepper : Marker {
  // Must be set before the next frame, since Update writes through it unchecked; `add` below does
  // so right after creation.
  std::vector<int>* log = nullptr;
  void Update() override { log->push_back(id); }
};
}  // namespace

// The scene's lists (by class, and of the components with a step) follow each component added and removed, and
// the end-of-frame compaction, as a fresh search of the scene would find them: in creation order.
TEST(ComponentLookup, KeptListsReadAsAFreshSearchAfterEachChange) {
  testing_support::TestWorld world;
  std::vector<int> log;
  // Ids are handed out in creation order, so a correct list reads as rising numbers.
  int next = 1;
  auto add = [&](SceneObject* o) {
    auto* s = o->AddComponent<Stepper>();
    s->id = next++;
    s->log = &log;
    return s;
  };
  auto searched = [&] {
    std::vector<Marker*> out;
    // Entries can be null, hence the first test. Destroyed components are left out here, although
    // FindObjectsOfType returns them until the frame ends, so the two are compared only when no
    // destruction is waiting.
    for (Component* c : world.scene().components())
      if (c && !c->destroyed() && c->object().activeInHierarchy())
        if (auto* m = ComponentCast<Marker>(c)) out.push_back(m);
    return out;
  };
  auto stepped = [&] {
    // Cleared first, so the returned copy holds the steps of this one frame, in the order they
    // ran.
    log.clear();
    world.Frame();
    return log;
  };
  SceneObject* a = world.Object("a");
  SceneObject* b = world.Object("b");
  add(a);
  Stepper* second = add(b);
  EXPECT_EQ(stepped(), (std::vector<int>{1, 2}));
  add(world.Object("c"));
  // Object b gets its second stepper after c has its first. Order by creation gives 1, 2, 3, 4,
  // where grouping by object would give 1, 2, 4, 3.
  Stepper* fourth = add(b);
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), searched());
  EXPECT_EQ(stepped(), (std::vector<int>{1, 2, 3, 4}));
  Destroy(second);
  EXPECT_EQ(stepped(), (std::vector<int>{1, 2, 3, 4})) << "destroyed at the frame's end";
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), searched());
  add(a);
  EXPECT_EQ(stepped(), (std::vector<int>{1, 3, 4, 5}));
  Destroy(fourth);
  // Destroys stepper 3 through its object, while stepper 4 goes as a component, so both ways of
  // removal meet in one compaction.
  Destroy(world.scene().Find("c"));
  world.Frame();
  // Added after the gaps are made: it gets id 6 and must come after 1 and 5, not in a freed place.
  add(b);
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), searched());
  EXPECT_EQ(stepped(), (std::vector<int>{1, 5, 6}));
}
