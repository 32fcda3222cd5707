/*
 * Checks component lookups by type, both on one object and across the whole scene, where asking
 * for a base class must also find derived ones. The first test repeats the same questions on two
 * differently equipped objects, and the second changes the scene between questions. Together they
 * guard against remembered answers that belong to another object or are out of date.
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
// Adds no members, so only its type can tell it from a Marker.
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
  // Later rounds catch an answer stored per class but not per object: asking for Collider must
  // keep giving the box on a and the sphere on b.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(a->GetComponent<Collider>(), box);
    EXPECT_EQ(b->GetComponent<Collider>(), sphere);
    EXPECT_EQ(a->GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(a->GetComponent<Marker>(), marker);
    EXPECT_EQ(b->GetComponent<Marker>(), special);
    EXPECT_EQ(a->GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(b->GetComponent<SpecialMarker>(), special);
    // Just the box and the marker: the object's transform is not counted as a component.
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Collider>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectOfType<RigidBody>(), nullptr);
  }
  special->id = 7;
  // The id set through the derived pointer is read back through the base lookup, showing that both
  // reach the same component.
  EXPECT_EQ(b->GetComponent<Marker>()->id, 7);
}

// Scene-wide searches remember their matches per class; adding, destroying and deactivating must show at once.
TEST(ComponentLookup, SceneSearchesFollowAddedDestroyedAndInactiveComponents) {
  testing_support::TestWorld world;
  SceneObject* a = world.Object("a");
  SceneObject* b = world.Object("b");
  auto* first = a->AddComponent<Marker>();
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{first});
  auto* second = b->AddComponent<SpecialMarker>();
  // The vectors are compared whole, so order matters too: first was added before second.
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{first, second}));
  EXPECT_EQ(world.scene().FindObjectOfType<SpecialMarker>(), second);

  b->SetActive(false);
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{first});
  // Passing true includes components on inactive objects, so second is counted again.
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(true).size(), 2u);
  b->SetActive(true);

  Destroy(first);
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{first, second}));  // until frame end
  world.Frame();
  EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{second});
  // Destroying the object must take its component out of the searches too.
  Destroy(b);
  world.Frame();
  EXPECT_TRUE(world.scene().FindObjectsOfType<Marker>().empty());
  EXPECT_EQ(world.scene().FindObjectOfType<SpecialMarker>(), nullptr);
  // The search has just come back empty, and that empty result must not outlive the new component.
  auto* third = world.Object("c")->AddComponent<SpecialMarker>();
  EXPECT_EQ(world.scene().FindObjectOfType<Marker>(), third);
}
