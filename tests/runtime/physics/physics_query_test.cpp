// Rays and moving spheres asked of the world between steps: the closest shape met, by layer, past what they
// start inside.
#include "runtime/physics/physics_query.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"

namespace {
using namespace testing_support;
using rt::Vec3;

constexpr Vec3 kAlongZ{0, 0, 1};

// A wall whose near face stands at z = 4.5, and further along a second one at z = 9.5.
struct Corridor {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* near = s.Wall("Near", Vec3(0, 0, 5), Vec3(4, 4, 1));
  rt::BoxCollider* far = s.Wall("Far", Vec3(0, 0, 10), Vec3(4, 4, 1));
};

TEST(PhysicsQuery, RayAndSphereStopAtTheClosestFaceAndNameItsCollider) {
  Corridor c;
  c.s.Steps(1);
  auto ray = rt::Raycast(Vec3(0, 0, 0), kAlongZ * 3.f, 20);  // the direction's length does not matter
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->collider, c.near);
  EXPECT_NEAR(ray->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(ray->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(ray->normal.z, -1.f, 1e-3f);

  auto sphere = rt::SphereCast(Vec3(0, 0, 0), 0.5f, kAlongZ, 20);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->collider, c.near);
  EXPECT_NEAR(sphere->distance, 4.0f, 0.02f);  // the centre stops a radius short of the face
  EXPECT_NEAR(sphere->point.z, 4.5f, 0.02f);

  EXPECT_FALSE(rt::Raycast(Vec3(0, 0, 0), kAlongZ, 4));         // short of the wall
  EXPECT_FALSE(rt::Raycast(Vec3(0, 0, 0), -kAlongZ, 20));       // the other way
  EXPECT_FALSE(rt::SphereCast(Vec3(3, 0, 0), 0.5f, kAlongZ, 20));  // beside both walls
  EXPECT_FALSE(rt::Raycast(Vec3(0, 0, 0), Vec3(0), 20));        // no direction
}

TEST(PhysicsQuery, AQueryThatStartsInsideAShapeLooksPastIt) {
  Corridor c;
  c.s.Steps(1);
  // The whole scenery, and the fixed scenery alone (which has a walk of its own).
  for (uint32_t layers : {rt::kSceneryLayers, uint32_t(rt::kStaticLayer)}) {
    for (float radius : {0.f, 0.5f}) {
      auto hit = radius > 0 ? rt::SphereCast(Vec3(0, 0, 5), radius, kAlongZ, 20, {layers})
                            : rt::Raycast(Vec3(0, 0, 5), kAlongZ, 20, {layers});
      ASSERT_TRUE(hit) << layers << " " << radius;
      EXPECT_EQ(hit->collider, c.far) << layers << " " << radius;
    }
    // A sphere that only grazes the near wall at its start is inside it too.
    auto grazing = rt::SphereCast(Vec3(0, 0, 4.2f), 0.5f, kAlongZ, 20, {layers});
    ASSERT_TRUE(grazing) << layers;
    EXPECT_EQ(grazing->collider, c.far) << layers;
    // Looking back out of the far wall finds the near one's back face.
    auto back = rt::SphereCast(Vec3(0, 0, 10), 0.5f, -kAlongZ, 20, {layers});
    ASSERT_TRUE(back) << layers;
    EXPECT_EQ(back->collider, c.near) << layers;
    EXPECT_NEAR(back->distance, 4.0f, 0.02f) << layers;
  }
}

TEST(PhysicsQuery, AQueryOfTheFixedSceneryAloneFollowsItsChangesAndPassesWhatMoves) {
  Corridor c;
  rt::RigidBody* lift = c.s.Box("Lift", Vec3(0, 0, 2), Vec3(4, 4, 0.5f));
  lift->SetKinematic(true);
  rt::RigidBody* crate = c.s.Box("Crate", Vec3(0, 0, 3), Vec3(4, 4, 0.5f));
  crate->SetUseGravity(false);
  c.s.Steps(1);
  auto fixed = [] { return rt::SphereCast(Vec3(0, 0, 0), 0.5f, kAlongZ, 20, {rt::kStaticLayer}); };
  auto first = [&]() -> std::string {
    auto hit = fixed();
    return hit && hit->collider ? hit->collider->object().name.str() : "";
  };
  EXPECT_EQ(first(), "Near");  // past the lift and the crate
  ASSERT_TRUE(fixed());
  EXPECT_NEAR(fixed()->distance, 4.0f, 0.02f);
  auto everything = rt::SphereCast(Vec3(0, 0, 0), 0.5f, kAlongZ, 20, {rt::kSceneryLayers | rt::kDynamicLayer});
  ASSERT_TRUE(everything);
  EXPECT_EQ(everything->collider->object().name.str(), "Lift");

  c.near->transform().SetPosition(Vec3(0, 0, 7));  // moved: met where the step placed it
  c.s.Steps(1);
  ASSERT_TRUE(fixed());
  EXPECT_NEAR(fixed()->distance, 6.0f, 0.02f);
  c.near->SetTrigger(true);  // a trigger lets the sphere through at once
  EXPECT_EQ(first(), "Far");
  rt::BoxCollider* added = c.s.Wall("Added", Vec3(0, 0, 6), Vec3(4, 4, 1));
  c.s.Steps(1);
  EXPECT_EQ(first(), "Added");
  added->SetEnabled(false);  // gone at once
  EXPECT_EQ(first(), "Far");
  c.far->object().SetActive(false);
  EXPECT_EQ(first(), "");
}

// The fixed scenery's boxes are tested four at a time and named one by one up to the 64th; past it the walk tests
// each box itself. Wherever the walls stand in the list among posts off to the side, the nearest is met.
TEST(PhysicsQuery, AQueryOfTheFixedSceneryMeetsTheNearestWallWhereverItStandsInTheList) {
  struct Case {
    int posts, farAt, nearAt;  // the posts in all, and how many of them stand before each wall
  };
  for (const Case& k : {Case{2, 0, 1}, Case{8, 6, 5}, Case{62, 3, 62}, Case{70, 66, 1}, Case{70, 64, 67}}) {
    SCOPED_TRACE("posts " + std::to_string(k.posts) + ", far wall after " + std::to_string(k.farAt) +
                 ", near wall after " + std::to_string(k.nearAt));
    testing_support::TestWorld world;
    Scene s{world};
    for (int i = 0; i <= k.posts; ++i) {
      if (i == k.farAt) s.Wall("Far", Vec3(0, 0, 10), Vec3(4, 4, 1));
      if (i == k.nearAt) s.Wall("Near", Vec3(0, 0, 5), Vec3(4, 4, 1));
      if (i == k.posts) break;
      const Vec3 at(10.f + static_cast<float>(i % 10), 0, static_cast<float>(i / 10));
      s.Wall("Post", at, Vec3(0.2f, 4, 0.2f));
    }
    s.Steps(1);
    auto sphere = rt::SphereCast(Vec3(0, 0, 0), 0.5f, kAlongZ, 20, {rt::kStaticLayer});
    auto ray = rt::Raycast(Vec3(0, 0, 0), kAlongZ, 20, {rt::kStaticLayer});
    ASSERT_TRUE(sphere && sphere->collider && ray && ray->collider);
    EXPECT_EQ(sphere->collider->object().name.str(), "Near");
    EXPECT_EQ(ray->collider->object().name.str(), "Near");
    EXPECT_NEAR(sphere->distance, 4.0f, 0.02f);
    EXPECT_NEAR(ray->distance, 4.5f, 0.02f);
    // Beside the walls, among the posts' boxes only: nothing.
    EXPECT_FALSE(rt::SphereCast(Vec3(6, 0, -2), 0.5f, kAlongZ, 20, {rt::kStaticLayer}));
  }
}

// A caller that keeps the room found round its sweeps (a camera's line of sight, frame after frame) meets what a
// plain sweep meets: walking up to the walls, grazing their edges, and after a wall comes into the room kept.
TEST(PhysicsQuery, ASweepThatKeepsItsRoomMeetsWhatAPlainSweepMeets) {
  Corridor c;
  c.s.Wall("Post", Vec3(6, 0, -8), Vec3(0.4f, 4, 0.4f));
  c.s.Steps(1);
  const rt::QueryFilter fixed{rt::kStaticLayer};
  for (float x : {0.f, 2.4f, 3.2f, 6.9f}) {
    rt::SceneryRoom room;
    rt::BoxCollider* late = nullptr;
    int met = 0;
    for (int i = 0; i <= 120; ++i) {
      SCOPED_TRACE("x " + std::to_string(x) + ", step " + std::to_string(i));
      if (i == 40) {  // a wall comes into the room the sweeps have kept since the start
        late = c.s.Wall("Late", Vec3(0, 0, -6), Vec3(16, 4, 0.5f));
        c.s.Steps(1);
      }
      const float radius = i % 30 == 29 ? 0.4f : 0.5f;  // another radius now and then
      const Vec3 from(x, 0.f, -20.f + 0.25f * static_cast<float>(i));
      const Vec3 along = glm::normalize(Vec3(0.1f, 0.f, 1.f));
      auto plain = rt::SphereCast(from, radius, along, 3.f, fixed);
      auto kept = rt::SphereCast(from, radius, along, 3.f, fixed, room);
      ASSERT_EQ(plain.has_value(), kept.has_value());
      if (!plain) continue;
      ++met;
      EXPECT_EQ(plain->collider, kept->collider);
      EXPECT_EQ(plain->distance, kept->distance);
    }
    EXPECT_GT(met, 0);
    late->object().SetActive(false);
  }
}

TEST(PhysicsQuery, WhatAQueryOfTheFixedSceneryStartsInsideIsAskedAgainOnceTheSceneryChanges) {
  Corridor c;
  c.s.Steps(1);
  auto fromInsideNear = [] { return rt::SphereCast(Vec3(0, 0, 5), 0.5f, kAlongZ, 20, {rt::kStaticLayer}); };
  ASSERT_TRUE(fromInsideNear());
  EXPECT_EQ(fromInsideNear()->collider, c.far);  // asked twice from one point: the second answer is the same
  EXPECT_EQ(fromInsideNear()->collider, c.far);
  c.near->transform().SetPosition(Vec3(0, 0, 7));  // out of the sphere and into its way
  c.s.Steps(1);
  ASSERT_TRUE(fromInsideNear());
  EXPECT_EQ(fromInsideNear()->collider, c.near);
  EXPECT_NEAR(fromInsideNear()->distance, 1.0f, 0.02f);
  c.far->transform().SetPosition(Vec3(0, 0, 5));  // and the far wall onto the sphere: passed through
  c.s.Steps(1);
  ASSERT_TRUE(fromInsideNear());
  EXPECT_EQ(fromInsideNear()->collider, c.near);
  c.near->transform().SetPosition(Vec3(20, 0, 7));  // out of the way
  c.s.Steps(1);
  EXPECT_FALSE(fromInsideNear());
}

// Whether a query starts inside a box is what Bullet's own contact test of a sphere at its start says: near the
// box's faces, edges and corners, a hair in and a hair out, on a turned box, for a lens-sized sphere and a small one.
TEST(PhysicsQuery, WhatAQueryStartsInsideIsWhatBulletsContactTestSays) {
  testing_support::TestWorld world;
  Scene s{world};
  const Vec3 size(3, 1, 2), at(1, 2, 3);
  rt::BoxCollider* box = s.Wall("Box", at, size);
  box->transform().SetRotation(rt::Euler(20, 30, 10));
  s.Steps(1);
  // Bullet's own answer, from a box of the same shape and pose in a world of its own.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld bullet(&dispatcher, &broadphase, &config);
  btBoxShape boxShape(btVector3(size.x / 2, size.y / 2, size.z / 2));
  btCollisionObject boxObject;
  boxObject.setCollisionShape(&boxShape);
  const rt::Quat q = box->transform().rotation();
  const Vec3 p = box->transform().position();
  boxObject.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
  auto bulletTouches = [&](Vec3 centre, float radius) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
    struct Touch : btCollisionWorld::ContactResultCallback {
      bool touching = false;
      btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        touching = touching || !(point.getDistance() > 0);
        return 0;
      }
    } touch;
    bullet.contactPairTest(&probe, &boxObject, touch);
    return touch.touching;
  };
  const Vec3 half = size * 0.5f;
  int touching = 0, apart = 0;
  for (float radius : {0.3f, 0.05f})
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      // Along each axis: well inside, on the face, and a hair either side of where the sphere
      // reaches the face (its margin rounds the box's edges and corners).
      const float reach = radius + 0.04f;
      const float offsets[] = {-0.6f, 0.f, reach - 0.041f, reach - 0.039f, reach + 0.002f, reach + 0.01f};
      for (float ox : offsets)
        for (float oy : offsets)
          for (float oz : offsets) {
            const Vec3 local = sign * (half + Vec3(ox, oy, oz));
            const Vec3 centre = at + q * local;
            const bool inside = bulletTouches(centre, radius);
            (inside ? touching : apart)++;
            // Aimed at the box's middle: a query that starts inside the box passes through it and meets nothing
            // else; one that starts outside meets it.
            const Vec3 toMiddle = at - centre;
            for (uint32_t layers : {rt::kSceneryLayers, uint32_t(rt::kStaticLayer)}) {
              auto hit = rt::SphereCast(centre, radius, toMiddle, 20, {layers});
              EXPECT_EQ(hit.has_value(), !inside)
                  << radius << " " << layers << " at local " << local.x << " " << local.y << " " << local.z;
            }
          }
    }
  EXPECT_GT(touching, 100);  // the cases fall on both sides
  EXPECT_GT(apart, 100);
}

TEST(PhysicsQuery, LayersChooseWhatIsMetAndTheIgnoredObjectIsPassedThrough) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* trigger = s.Wall("Zone", Vec3(0, 0, 2), Vec3(4, 4, 0.5f), true);
  rt::RigidBody* dynamic = s.Box("Crate", Vec3(0, 0, 4), Vec3(4, 4, 0.5f));
  dynamic->SetUseGravity(false);
  rt::RigidBody* kinematic = s.Box("Lift", Vec3(0, 0, 6), Vec3(4, 4, 0.5f));
  kinematic->SetKinematic(true);
  rt::SceneObject* liftChild = s.Object("Lift Rider", Vec3(0, 0, 6), &kinematic->object());
  rt::BoxCollider* wall = s.Wall("Wall", Vec3(0, 0, 8), Vec3(4, 4, 0.5f));
  s.Steps(1);

  auto first = [](uint32_t layers, const rt::SceneObject* ignore = nullptr) -> std::string {
    auto hit = rt::Raycast(Vec3(0, 0, 0), kAlongZ, 20, {layers, ignore});
    return hit && hit->collider ? hit->collider->object().name.str() : "";
  };
  EXPECT_EQ(first(rt::kSceneryLayers), "Lift");  // the default: static and kinematic, no triggers, no crates
  EXPECT_EQ(first(rt::kStaticLayer), "Wall");
  EXPECT_EQ(first(rt::kTriggerLayer), "Zone");
  EXPECT_EQ(first(rt::kDynamicLayer | rt::kStaticLayer), "Crate");
  EXPECT_EQ(first(rt::kSceneryLayers, &kinematic->object()), "Wall");
  EXPECT_EQ(first(rt::kSceneryLayers, liftChild), "Wall");  // the body the ignored object rides on
  EXPECT_EQ(first(rt::kSceneryLayers, &wall->object()), "Lift");
  EXPECT_EQ(first(0), "");
  (void)trigger;
}

TEST(PhysicsQuery, APartOfABodyMadeOfSeveralShapesIsNamed) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::SceneObject* cart = s.Object("Cart", Vec3(0, 0, 5));
  auto* body = cart->AddComponent<rt::RigidBody>();
  body->SetKinematic(true);
  s.Object("Left", Vec3(-2, 0, 5), cart)->AddComponent<rt::BoxCollider>();
  rt::BoxCollider* right = s.Object("Right", Vec3(2, 0, 5), cart)->AddComponent<rt::BoxCollider>();
  s.Steps(1);
  auto hit = rt::SphereCast(Vec3(2, 0, 0), 0.2f, kAlongZ, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, right);
  EXPECT_NEAR(hit->distance, 4.3f, 0.02f);
}

TEST(PhysicsQuery, WithoutAWorldNothingIsMet) {
  testing_support::TestWorld world;
  EXPECT_FALSE(rt::Raycast(Vec3(0, 0, 0), kAlongZ, 20));
  EXPECT_FALSE(rt::SphereCast(Vec3(0, 0, 0), 0.5f, kAlongZ, 20));
}

}  // namespace
