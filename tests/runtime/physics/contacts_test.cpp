// Trigger entries and collisions: once per beginning, to both sides, after the step, never for switched-off colliders.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {
using namespace testing_support;
using rt::Vec3;

// A ball flying along +z at 10 units/s, without gravity, through whatever stands in its way.
rt::RigidBody* Flyer(Scene& s, const std::string& name = "Flyer", Vec3 at = Vec3(0, 0, 0)) {
  rt::RigidBody* rb = s.Ball(name, at, 0.5f);
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(0, 0, 10));
  return rb;
}

// The zone spans z 4 to 6 and the ball has a radius of 0.5, so they overlap for about 15 steps of
// 0.2 units. A single logged name shows that staying inside is not reported again.
TEST(Triggers, DynamicBodyCrossingAStaticTriggerEntersOncePerEntryAndBothSidesHearIt) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* zone = s.Wall("Zone", Vec3(0, 0, 5), Vec3(4, 4, 2), true);
  auto* zoneLog = zone->object().AddComponent<ContactRecorder>();
  rt::RigidBody* flyer = Flyer(s);
  auto* flyerLog = flyer->object().AddComponent<ContactRecorder>();

  s.Steps(100);  // 20 units: through the zone and out
  EXPECT_GT(flyer->position().z, 10);  // a trigger lets it pass
  EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Flyer"});
  EXPECT_EQ(flyerLog->triggers, std::vector<std::string>{"Zone"});
  EXPECT_TRUE(zoneLog->hits.empty());

  flyer->SetVelocity(Vec3(0, 0, -10));  // back through it: a second entry
  s.Steps(100);
  EXPECT_EQ(zoneLog->triggers.size(), 2u);
  EXPECT_EQ(flyerLog->triggers.size(), 2u);
}

TEST(Triggers, SwitchedOffOrHiddenCollidersGetNoEntries) {
  enum class Off { TriggerCollider, FlyerCollider, TriggerObject, FlyerObject };
  for (Off off : {Off::TriggerCollider, Off::FlyerCollider, Off::TriggerObject, Off::FlyerObject}) {
    testing_support::TestWorld world;
    Scene s{world};
    rt::BoxCollider* zone = s.Wall("Zone", Vec3(0, 0, 5), Vec3(4, 4, 2), true);
    auto* zoneLog = zone->object().AddComponent<ContactRecorder>();
    rt::RigidBody* flyer = Flyer(s);
    auto* flyerLog = flyer->object().AddComponent<ContactRecorder>();
    if (off == Off::TriggerCollider) zone->SetEnabled(false);
    if (off == Off::FlyerCollider) flyer->object().GetComponent<rt::SphereCollider>()->SetEnabled(false);
    if (off == Off::TriggerObject) zone->object().SetActive(false);
    s.Steps(10);  // not there yet
    // After 10 steps the ball's front is at z 2.5, short of the zone's face at 4. Switching it off
    // here covers a body already moving in the simulation, while the other three cases are off
    // before the first step.
    if (off == Off::FlyerObject) flyer->object().SetActive(false);
    s.Steps(90);
    EXPECT_TRUE(zoneLog->triggers.empty()) << static_cast<int>(off);
    EXPECT_TRUE(flyerLog->triggers.empty()) << static_cast<int>(off);
  }
}

TEST(Triggers, KinematicBodyMovedByItsTransformEntersAStaticTrigger) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* zone = s.Wall("Platform", Vec3(0, 0, 5), Vec3(4, 4, 2), true);
  auto* zoneLog = zone->object().AddComponent<ContactRecorder>();
  rt::RigidBody* vehicle = s.Box("Vehicle", Vec3(0, 0, 0));
  vehicle->SetKinematic(true);
  for (int i = 0; i < 60; ++i) {
    // The pose is set before each step, so each step sees the box 0.2 units further on. It
    // overlaps the zone from i = 18 (front at 4.1) to i = 32 (back at 5.9), yet only the first
    // overlap may log an entry.
    vehicle->transform().SetPosition(Vec3(0, 0, 0.2f * static_cast<float>(i)));
    s.Steps(1);
  }
  EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Vehicle"});
}

TEST(Triggers, TriggerSwitchedToSolidStopsThingsPassing) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* pane = s.Wall("Piece", Vec3(0, 0, 5), Vec3(4, 4, 0.5f), true);
  rt::RigidBody* early = Flyer(s, "Early", Vec3(-1, 0, 3));
  s.Steps(60);
  EXPECT_GT(early->position().z, 8);  // passed while it was a trigger

  rt::RigidBody* late = Flyer(s, "Late", Vec3(1, 0, 0));
  // The pane has already been simulated as a trigger, so the change must reach the running world.
  // Unhindered, Late would fly 12 units in 60 steps; at 0.2 a step it cannot skip across a pane
  // 0.5 thick.
  pane->SetTrigger(false);
  s.Steps(60);
  EXPECT_LT(late->position().z, 5);  // stopped by the now solid piece
}

TEST(Triggers, TriggerRidingOnABodyMeetsStaticCollidersButNotItsOwnBody) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* pickup = s.Wall("Pickup", Vec3(2.5f, 0, 8), Vec3(1));
  auto* pickupLog = pickup->object().AddComponent<ContactRecorder>();
  rt::RigidBody* vehicle = Flyer(s, "Vehicle");
  auto* vehicleLog = vehicle->object().AddComponent<ContactRecorder>();
  // The sensor has no body of its own, so its collider belongs to the vehicle's. It surrounds the
  // vehicle's ball all the time, and the exact lists below would show an extra name if that
  // overlap counted.
  rt::SceneObject* sensor = s.Object("Sensor", Vec3(0), &vehicle->object());
  auto* range = sensor->AddComponent<rt::SphereCollider>();
  // The pickup's near side is at x 2. The ball reaches only to 0.5 and misses it, while the sensor
  // reaches to 2.5 and overlaps it once the vehicle is past about z 6.
  range->SetRadius(2.5f);
  range->SetTrigger(true);
  auto* sensorLog = sensor->AddComponent<ContactRecorder>();

  s.Steps(150);
  EXPECT_GT(vehicle->position().z, 20);  // the solid ball passed beside the pickup
  // The other side is named by its collider's object, so the pickup hears Sensor and not Vehicle.
  // One trigger in the pair is enough for both sides to get an entry.
  EXPECT_EQ(pickupLog->triggers, std::vector<std::string>{"Sensor"});
  EXPECT_EQ(sensorLog->triggers, std::vector<std::string>{"Pickup"});
  EXPECT_EQ(vehicleLog->triggers, std::vector<std::string>{"Pickup"});  // as the sensor's body
  EXPECT_TRUE(vehicleLog->hits.empty());
}

TEST(Collisions, VehicleHittingAStaticBoxReachesADisabledComponentOnTheBox) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* obstacle = s.Wall("Obstacle", Vec3(0, 0, 0), Vec3(4, 1, 4));
  auto* obstacleLog = obstacle->object().AddComponent<ContactRecorder>();
  obstacleLog->SetEnabled(false);
  rt::RigidBody* vehicle = s.Box("Vehicle", Vec3(0, 3, 0), Vec3(1), 2);
  vehicle->object().SetTag("Vehicle");
  auto* vehicleLog = vehicle->object().AddComponent<ContactRecorder>();

  s.Steps(100);
  ASSERT_EQ(obstacleLog->hits.size(), 1u);  // resting on it afterwards is no new beginning
  // Both vectors are given from the receiver's view, so the two reports mirror each other. The
  // relative velocity is the other side's minus the receiver's: downward for the obstacle, upward
  // for the vehicle. The normal points from the other side to the receiver.
  const auto& hit = obstacleLog->hits[0];
  EXPECT_EQ(hit.other, "Vehicle");
  EXPECT_EQ(hit.otherBody, "Vehicle");
  EXPECT_EQ(hit.self, "Obstacle");
  EXPECT_GT(hit.points, 0);
  EXPECT_LT(hit.relativeVelocity.y, -3);  // the vehicle came down at it
  EXPECT_LT(hit.normal.y, -0.9f);         // from the vehicle towards the obstacle
  ASSERT_EQ(vehicleLog->hits.size(), 1u);
  EXPECT_EQ(vehicleLog->hits[0].other, "Obstacle");
  EXPECT_EQ(vehicleLog->hits[0].otherBody, "");
  EXPECT_GT(vehicleLog->hits[0].relativeVelocity.y, 3);
  EXPECT_GT(vehicleLog->hits[0].normal.y, 0.9f);
  EXPECT_NEAR(vehicle->transform().position().y, 1.0f, 0.05f);
}

TEST(Collisions, BoxesLandingOneByOneEachBeginOnceWhileTheOthersRest) {
  testing_support::TestWorld world;
  Scene s{world};
  auto* groundLog = s.Ground()->object().AddComponent<ContactRecorder>();
  std::vector<ContactRecorder*> logs;
  // The ground's top is at 0 and each box is 1 high, so the drops are 0.1, 2, 1, 3.5 and 2.7,
  // which gives the order 0, 2, 1, 4, 3. The spacing of 3 along x keeps the boxes apart.
  const float heights[] = {0.6f, 2.5f, 1.5f, 4.f, 3.2f};  // created out of landing order
  for (int i = 0; i < 5; ++i) {
    rt::RigidBody* box = s.Box("Box " + std::to_string(i), Vec3(static_cast<float>(i) * 3, heights[i], 0));
    logs.push_back(box->object().AddComponent<ContactRecorder>());
  }
  s.Steps(150);
  std::vector<std::string> landed;
  for (const auto& hit : groundLog->hits) landed.push_back(hit.other);
  EXPECT_EQ(landed, (std::vector<std::string>{"Box 0", "Box 2", "Box 1", "Box 4", "Box 3"}));
  for (ContactRecorder* log : logs) {
    ASSERT_EQ(log->hits.size(), 1u) << log->object().name << ": resting on the ground begins nothing";
    EXPECT_EQ(log->hits[0].other, "Ground");
  }
}

TEST(Collisions, CallbacksRunAfterTheStepWithPosesWrittenBack) {
  testing_support::TestWorld world;
  Scene s{world};
  s.Ground();
  // The ball rests with its centre at 0.5. The recorder reads the transform inside the callback,
  // so a call made before the poses were written back would log the higher place of the step
  // before.
  rt::RigidBody* ball = s.Ball("Ball", Vec3(0, 2, 0));
  auto* log = ball->object().AddComponent<ContactRecorder>();
  s.Steps(60);
  ASSERT_EQ(log->hits.size(), 1u);
  // The position the callback saw is where the body stood after the step that found the contact.
  EXPECT_LT(log->hits[0].receiverPosition.y, 0.6f);
}

TEST(Collisions, CompoundChildColliderReportsToTheBodysObject) {
  testing_support::TestWorld world;
  Scene s{world};
  rt::BoxCollider* ground = s.Ground();
  auto* groundLog = ground->object().AddComponent<ContactRecorder>();
  rt::SceneObject* vehicle = s.Object("Vehicle", Vec3(0, 3, 0));
  auto* rb = vehicle->AddComponent<rt::RigidBody>();
  auto* vehicleLog = vehicle->AddComponent<ContactRecorder>();
  // Positions are in world space, so the hull hangs 0.5 below the vehicle object, which has no
  // collider itself. The body is there before the hull, whose collider has to find it on the
  // parent.
  rt::SceneObject* hull = s.Object("Hull", Vec3(0, 2.5f, 0), vehicle);
  auto* hullCollider = hull->AddComponent<rt::BoxCollider>();
  auto* hullLog = hull->AddComponent<ContactRecorder>();

  s.Steps(100);
  EXPECT_EQ(hullCollider->attachedRigidbody(), rb);
  ASSERT_EQ(vehicleLog->hits.size(), 1u);
  // The vehicle hears the contact through its body, but the report still names the collider that
  // touched.
  EXPECT_EQ(vehicleLog->hits[0].self, "Hull");
  EXPECT_EQ(vehicleLog->hits[0].other, "Ground");
  ASSERT_EQ(hullLog->hits.size(), 1u);
  ASSERT_EQ(groundLog->hits.size(), 1u);
  EXPECT_EQ(groundLog->hits[0].other, "Hull");
  EXPECT_EQ(groundLog->hits[0].otherBody, "Vehicle");
  // The hull rests on the ground, carrying its body along.
  EXPECT_NEAR(hull->transform.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(vehicle->transform.position().y, 1.0f, 0.05f);
}

TEST(Collisions, KinematicBodiesDoNotCollideWithStaticOnes) {
  testing_support::TestWorld world;
  Scene s{world};
  auto* groundLog = s.Ground()->object().AddComponent<ContactRecorder>();
  // At 0.4 the box of size 1 reaches 0.1 into the ground from the start. A dynamic body would be
  // pushed out; this one must keep its exact position and report nothing.
  rt::RigidBody* rb = s.Box("Bone", Vec3(0, 0.4f, 0));
  rb->SetKinematic(true);
  s.Steps(10);
  EXPECT_TRUE(groundLog->hits.empty());
  EXPECT_EQ(rb->position(), Vec3(0, 0.4f, 0));
}

TEST(Collisions, ReusedReportIsOneObjectRefilledForEachCallback) {
  for (bool reuse : {false, true}) {
    testing_support::TestWorld world;
    rt::Physics::reuseCollisionCallbacks = reuse;
    Scene s{world};
    auto* groundLog = s.Ground()->object().AddComponent<ContactRecorder>();
    s.Ball("Left", Vec3(-3, 2, 0));
    s.Ball("Right", Vec3(3, 2, 0));
    s.Steps(60);
    // The recorder copies the values during the call, so they stay distinct even when one report
    // is refilled. Without reuse nothing is claimed about the addresses, because freed memory may
    // be handed out again for the next report.
    ASSERT_EQ(groundLog->hits.size(), 2u);
    // Each callback saw its own data at the time.
    EXPECT_NE(groundLog->hits[0].other, groundLog->hits[1].other);
    if (reuse) {
      EXPECT_EQ(groundLog->hits[0].report, groundLog->hits[1].report);
    }
  }
}

// Receivers that hear only one kind of contact, or inherit both from a recorder, logging into one list so the order
// of the calls shows.
std::vector<std::string>* g_heard = nullptr;
struct TriggerEar : rt::Component {
  void OnTriggerEnter(rt::Collider& other) override { g_heard->push_back("trigger ear: " + other.object().name.str()); }
};
struct CollisionEar : rt::Component {
  void OnCollisionEnter(const rt::Collision& c) override {
    g_heard->push_back("collision ear: " + c.collider->object().name.str());
  }
};
struct LoggingRecorder : ContactRecorder {
  void OnTriggerEnter(rt::Collider& other) override {
    g_heard->push_back("recorder: " + other.object().name.str());
    ContactRecorder::OnTriggerEnter(other);
  }
  void OnCollisionEnter(const rt::Collision& c) override {
    g_heard->push_back("recorder: " + c.collider->object().name.str());
    ContactRecorder::OnCollisionEnter(c);
  }
};
// Checks that handlers inherited from a base class count, not just those a class declares itself.
struct InheritedRecorder : LoggingRecorder {};  // overrides nothing itself
// Handles no contact at all; standing among the others, it must neither stop their calls nor
// change their order.
struct Deaf : rt::Component {
  void Update() override {}
};

TEST(Contacts, EachReceiverHearsTheKindsItsClassHandlesInComponentOrder) {
  for (bool trigger : {true, false}) {
    std::vector<std::string> heard;
    // The ears write through this pointer without a check, so it must be set before the first
    // step. It is cleared before the vector it points to goes out of scope.
    g_heard = &heard;
    testing_support::TestWorld world;
    Scene s{world};
    rt::BoxCollider* wall = s.Wall("Wall", Vec3(0, 0, 5), Vec3(4, 4, 1), trigger);
    rt::SceneObject& w = wall->object();
    w.AddComponent<Deaf>();
    w.AddComponent<CollisionEar>();
    w.AddComponent<InheritedRecorder>();
    w.AddComponent<TriggerEar>();
    w.AddComponent<Deaf>();
    w.AddComponent<LoggingRecorder>();
    Flyer(s);
    s.Steps(40);
    // The order is that of the AddComponent calls, with receivers of the other kind left out. The
    // two recorder lines come from InheritedRecorder and LoggingRecorder.
    const std::vector<std::string> expected =
        trigger ? std::vector<std::string>{"recorder: Flyer", "trigger ear: Flyer", "recorder: Flyer"}
                : std::vector<std::string>{"collision ear: Flyer", "recorder: Flyer", "recorder: Flyer"};
    EXPECT_EQ(heard, expected) << (trigger ? "trigger" : "solid");
    g_heard = nullptr;
  }
}

}  // namespace
