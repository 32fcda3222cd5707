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
    EXPECT_EQ(a->GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(a->GetComponent<Marker>(), marker);
    EXPECT_EQ(b->GetComponent<Marker>(), special);
    EXPECT_EQ(a->GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(b->GetComponent<SpecialMarker>(), special);
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Collider>().size(), 2u);
    EXPECT_EQ(world.scene().FindObjectOfType<RigidBody>(), nullptr);
  }
  special->id = 7;
  EXPECT_EQ(b->GetComponent<Marker>()->id, 7);
}
