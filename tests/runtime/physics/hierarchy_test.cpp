// Bodies in object hierarchies, switched on and off, cloned, read from scene files, and counted.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "runtime/assets/instantiate.h"
#include "runtime/assets/scene_file.h"
#include "runtime/physics/character_joint.h"
#include "support/engine_door.h"

namespace {
using namespace testing_support;
using rt::Vec3;

TEST(BodyHierarchy, KinematicChildOfAFlyingBodyKeepsItsPlace) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* vehicle = s.Box("Vehicle", Vec3(0, 10, 0), Vec3(2, 1, 3), 50);
  vehicle->SetVelocity(Vec3(0, 4, 12));
  vehicle->SetAngularVelocity(Vec3(0, 1.5f, 0.5f));
  rt::SceneObject* seat = s.Object("Seat", Vec3(0, 11, 0.5f), &vehicle->object());
  // The position is in world space: 1.5 above and 0.5 ahead of the still unrotated vehicle, which
  // is the local point checked below, and 0.5 above the seat.
  rt::SceneObject* bot = s.Object("Bot", Vec3(0, 11.5f, 0.5f), seat);
  auto* botBody = bot->AddComponent<rt::RigidBody>();
  botBody->SetKinematic(true);
  auto* botCollider = bot->AddComponent<rt::CapsuleCollider>();
  botCollider->SetEnabled(false);  // seated bots ride with their colliders off

  for (int i = 0; i < 40; ++i) {
    s.Steps(1);
    // The expected place is recomputed from the vehicle's pose after each step, so both its flight
    // and its spin have to carry the bot, two levels down.
    Vec3 expected = vehicle->transform().TransformPoint(Vec3(0, 1.5f, 0.5f));
    ASSERT_LT(rt::Distance(bot->transform.position(), expected), 1e-4f) << "step " << i;
    // Read between steps, the body answers with the pose it rides to, not the one the step left it at.
    ASSERT_LT(rt::Distance(botBody->position(), expected), 1e-4f) << "step " << i;
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1;
    // the absolute value accepts both.
    ASSERT_GT(std::abs(glm::dot(botBody->rotation(), vehicle->transform().rotation())), 1 - 1e-5f) << "step " << i;
  }
  EXPECT_GT(vehicle->position().z, 8);
  EXPECT_LT(rt::Distance(bot->transform.localPosition(), Vec3(0, 0.5f, 0)), 1e-4f);
}

TEST(BodyHierarchy, KinematicChildOfAnObjectMovedByCodeKeepsItsPlace) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::SceneObject* carrier = s.Object("Carrier", Vec3(0));
  rt::SceneObject* rider = s.Object("Rider", Vec3(0, 1, 0), carrier);
  auto* rb = rider->AddComponent<rt::RigidBody>();
  rb->SetKinematic(true);
  for (int i = 1; i <= 10; ++i) {
    carrier->transform.SetPosition(Vec3(0, 0, static_cast<float>(i)));
    // The rider sits on the axis the carrier turns about, so the turn of 9 degrees a step leaves
    // its place alone and the body must be at (0, 1, i).
    carrier->transform.SetRotation(rt::Euler(0, 9.f * static_cast<float>(i), 0));
    s.Steps(1);
    EXPECT_LT(rt::Distance(rb->position(), Vec3(0, 1, static_cast<float>(i))), 1e-4f);
  }
}

TEST(BodyHierarchy, BodyOnAnInactiveObjectLeavesTheWorldAndComesBack) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* rb = s.Box("Crate", Vec3(0, 10, 0));
  s.Steps(10);
  float y = rb->transform().position().y;
  rb->object().SetActive(false);
  // Both counts are checked right after the switch, with no step in between.
  EXPECT_EQ(rt::Physics::bodyCount(), 0);
  EXPECT_EQ(rt::Physics::colliderCount(), 0);
  s.Steps(10);
  EXPECT_EQ(rb->transform().position().y, y);
  rb->object().SetActive(true);
  s.Steps(1);
  EXPECT_EQ(rt::Physics::bodyCount(), 1);
  EXPECT_LT(rb->transform().position().y, y);
}

TEST(BodyHierarchy, CollidersBecomeStaticWhenTheirBodyGoesAndJoinABodyThatComes) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* box = s.Wall("Piece", Vec3(0, 5, 0), Vec3(1));
  s.Steps(5);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(box->transform().position().y, 5);  // static
  // The collider has already been stepped as a static one before the body arrives, so it has to be
  // attached afterwards rather than at its own creation.
  auto* rb = box->object().AddComponent<rt::RigidBody>();
  s.Steps(5);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_LT(box->transform().position().y, 5);  // falls with its body now
  rt::Destroy(rb);
  s.Steps(1);
  // The height is taken one step after the destruction, and from then on the collider must stay
  // put exactly, as static ones do.
  float y = box->transform().position().y;
  s.Steps(5);
  EXPECT_EQ(box->transform().position().y, y);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

TEST(BodyHierarchy, CountsFollowWhatIsLive) {
  {
    testing_support::TestWorld world;
    Scene s{world};
    rt::RigidBody* a = s.Box("A", Vec3(0, 5, 0));
    rt::RigidBody* b = s.Box("B", Vec3(0, 7, 0));
    s.Wall("Ground", Vec3(0), Vec3(10, 1, 10));
    auto* j = b->object().AddComponent<rt::CharacterJoint>();
    // The joint sits on B and names A, so destroying A below leaves the joint component alive with
    // nothing to hold on to. The colliders counted are those of A, B and the ground: 3, then 2.
    j->connectedBody = a;
    s.Steps(1);
    EXPECT_EQ(rt::Physics::bodyCount(), 2);
    EXPECT_EQ(rt::Physics::colliderCount(), 3);
    EXPECT_EQ(rt::Physics::jointCount(), 1);
    EXPECT_TRUE(j->jointActive());
    rt::Destroy(&a->object());
    s.Steps(1);
    EXPECT_EQ(rt::Physics::bodyCount(), 1);
    EXPECT_EQ(rt::Physics::colliderCount(), 2);
    EXPECT_FALSE(j->jointActive());  // its connected body is gone
  }
  testing_support::TestWorld next;  // the next run starts with no world
  // The block above ended the first world, and asking for a count without a world answers 0 rather
  // than needing one.
  EXPECT_FALSE(rt::PhysicsWorld::Get().exists());
  EXPECT_EQ(rt::Physics::bodyCount(), 0);
}

// The step looks at the joints only when something changed: a connected body set on a made joint, by the game
// or by a copy's remapping, must still remake it.
TEST(BodyHierarchy, AJointFollowsItsConnectedBodyWhenSetAfterItWasMade) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* anchor = s.Box("Anchor", Vec3(0, 10, 0));
  anchor->SetKinematic(true);
  rt::RigidBody* falling = s.Box("Falling", Vec3(5, 10, 0));
  rt::RigidBody* b = s.Box("B", Vec3(0, 8, 0));
  auto* j = b->object().AddComponent<rt::CharacterJoint>();
  j->connectedBody = anchor;
  // In B's own space; this puts the joint at world height 9, halfway between the two bodies.
  j->anchor = Vec3(0, 1, 0);
  s.Steps(20);
  ASSERT_TRUE(j->jointActive());
  // At a gravity of 9.81, 20 steps of free fall would take B about 0.8 down to 7.2, so a height
  // above 7.5 shows the joint holding.
  EXPECT_GT(b->position().y, 7.5f);  // held up by the anchor

  j->connectedBody = falling;  // now it hangs from a falling body
  s.Steps(30);
  EXPECT_TRUE(j->jointActive());
  EXPECT_LT(falling->position().y, 6);
  EXPECT_LT(b->position().y, 7);

  // A copy of the pair, remapped to the copy's own bodies, is tied to its own anchor.
  j->connectedBody = anchor;
  // Parenting B to the anchor puts both ends of the joint into the tree that is copied, so the
  // copy's connected body can be remapped to the copied anchor.
  b->transform().SetParent(&anchor->transform());
  rt::SceneObject* copy = rt::Instantiate(anchor->object());
  s.Steps(20);
  auto* copiedJoint = copy->transform.GetChild(0)->object().GetComponent<rt::CharacterJoint>();
  ASSERT_NE(copiedJoint, nullptr);
  EXPECT_EQ(copiedJoint->connectedBody.get(), copy->GetComponent<rt::RigidBody>());
  EXPECT_TRUE(copiedJoint->jointActive());
}

TEST(BodyHierarchy, CloneCopiesSettingsNotMotion) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::RigidBody* original = s.Box("Piece", Vec3(0, 10, 0), Vec3(1, 2, 3), 4);
  original->SetDrag(0.5f);
  // With gravity off the copy has no reason to move, so the exact position checked at the end
  // would give away any motion taken over from the original.
  original->SetUseGravity(false);
  original->object().GetComponent<rt::BoxCollider>()->SetTrigger(true);
  original->SetVelocity(Vec3(0, 0, 5));
  s.Steps(5);
  rt::SceneObject* copy = rt::Instantiate(original->object(), Vec3(10, 10, 0), rt::Identity());
  auto* rb = copy->GetComponent<rt::RigidBody>();
  auto* box = copy->GetComponent<rt::BoxCollider>();
  ASSERT_TRUE(rb && box);
  EXPECT_EQ(rb->mass(), 4);
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_EQ(box->size(), Vec3(1, 2, 3));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(rb->velocity(), Vec3(0));
  s.Steps(5);
  EXPECT_EQ(rt::Physics::bodyCount(), 2);
  EXPECT_EQ(copy->transform.position(), Vec3(10, 10, 0));
  // The original goes on at 5 units/s, about 1 unit in 10 steps; drag takes a little of that, so
  // the bound is loose.
  EXPECT_GT(original->transform().position().z, 0.3f);
}

TEST(BodyHierarchy, SceneFileSetsBodiesCollidersAndJoints) {
  testing_support::TestWorld world;
  rt::Json scene = rt::Json::parse(R"({
    "name": "Rig",
    "objects": [
      {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20],
       "components": [{"type": "BoxCollider"}]},
      {"name": "Hips", "position": [0, 3, 0], "components": [
        {"type": "RigidBody", "mass": 3, "drag": 0.1, "angularDrag": 0.2, "isKinematic": false, "useGravity": true},
        {"type": "BoxCollider", "size": [0.3, 0.2, 0.2], "center": [0, 0.05, 0]}],
       "children": [{"name": "Leg", "position": [0, -0.45, 0], "components": [
        {"type": "RigidBody", "mass": 1.5},
        {"type": "CapsuleCollider", "radius": 0.08, "height": 0.5, "direction": 1},
        {"type": "CharacterJoint", "connectedBody": "Hips", "anchor": [0, 0.25, 0], "axis": [0, 1, 0],
         "swingAxis": [0, 0, 1], "lowTwistLimit": -10, "highTwistLimit": 10, "swing1Limit": 30, "swing2Limit": 20}]}]},
      {"name": "Zone", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}]}
    ]})");
  // The loader captures the parsed scene by reference, so it must run while that value lives. It
  // passes the error text on so that a failed load below can print it.
  world.engine().SetBuildList({{"Rig", [&](rt::Scene& sc, std::string& error) {
                                  rt::LoadResult r = rt::LoadSceneJson(scene, "rig.json", sc);
                                  error = r.error;
                                  return r.ok;
                                }}});
  ASSERT_TRUE(world.engine().LoadSceneNow(0)) << world.engine().lastLoadError;
  auto* hips = world.scene().Find("Hips")->GetComponent<rt::RigidBody>();
  auto* joint = world.scene().Find("Hips/Leg")->GetComponent<rt::CharacterJoint>();
  ASSERT_TRUE(hips && joint);
  EXPECT_EQ(hips->mass(), 3);
  EXPECT_FLOAT_EQ(hips->angularDrag(), 0.2f);
  // The file gives the connected body by object name; loading has to turn it into the body on
  // Hips.
  EXPECT_EQ(joint->connectedBody.get(), hips);
  EXPECT_EQ(joint->swing2Limit, 20);
  EXPECT_TRUE(world.scene().Find("Zone")->GetComponent<rt::SphereCollider>()->isTrigger());
  world.Frames(150, kStep);
  EXPECT_TRUE(joint->jointActive());
  // Only Hips and Leg have bodies, while Ground, Hips, Leg and Zone make 4 colliders, the trigger
  // included.
  EXPECT_EQ(rt::Physics::bodyCount(), 2);
  EXPECT_EQ(rt::Physics::colliderCount(), 4);
  // Landed on the scaled ground box, not through it.
  EXPECT_GT(hips->position().y, 0);
  EXPECT_LT(hips->position().y, 1);
}

TEST(BodyHierarchy, SceneFileWithABadPhysicsValueIsRejectedWithItsPlace) {
  testing_support::TestWorld world;
  rt::Json scene = rt::Json::parse(R"({"name": "Bad", "objects": [
      {"name": "Crate", "components": [{"type": "RigidBody", "mass": "heavy"}]}]})");
  rt::Scene sc("Bad", -1);
  sc.BeginBuilding();
  rt::LoadResult r = rt::LoadSceneJson(scene, "bad.json", sc);
  // The scene was made by hand, not by the engine's own load, so the test also has to unload it.
  // The checks use EXPECT, which goes on after a failure, so the unload is reached either way.
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("mass"), std::string::npos) << r.error;
  EngineDoor::Unload(sc);
}

}  // namespace
