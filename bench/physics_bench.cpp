// One fixed step of 200 boxes and 10 ragdolls through our physics layer against raw Bullet stepping the
// same world, and the memory our wrapper adds per object on top of Bullet's own.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "runtime/loop/engine.h"
#include "runtime/physics/box_collider.h"
#include "runtime/physics/capsule_collider.h"
#include "runtime/physics/character_joint.h"
#include "runtime/physics/physics.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/physics/sphere_collider.h"
#include "runtime/physics/world_impl.h"

// Live-byte counters: ours through operator new, Bullet's through its aligned allocator.
namespace {
// Both counters hold usable block sizes, not requested ones, because malloc_usable_size can be
// asked again when a block is freed. What is added for a block is therefore exactly what is later
// taken off.
long g_newBytes = 0;
long g_bulletBytes = 0;

// Bullet's aligned allocator pads each request and aligns the result itself, so plain malloc is
// enough here. Classes that declare Bullet's aligned operator new, such as btRigidBody and
// btBoxShape, are counted here even when made by make_unique, and so stay out of g_newBytes.
void* BulletAlloc(size_t size) {
  void* p = std::malloc(size);
  g_bulletBytes += static_cast<long>(malloc_usable_size(p));
  return p;
}
void BulletFree(void* p) {
  g_bulletBytes -= static_cast<long>(malloc_usable_size(p));
  std::free(p);
}
// Shared by both delete forms. The size must be read before the free, since the block may not be
// queried afterwards.
void Release(void* p) {
  if (!p) return;
  g_newBytes -= static_cast<long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// A zero-byte request becomes one byte, since operator new has to return a distinct non-null
// pointer. The array forms need no replacement, as the library's defaults forward to these.
void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  g_newBytes += static_cast<long>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }

namespace {

constexpr float kDt = 0.02f;
constexpr int kBoxes = 200;
constexpr int kRagdolls = 10;

enum class Shape { Box, Sphere, Capsule };
struct BoneSpec {
  // A parent must come earlier in the table than its children, because both worlds look it up
  // among the bones already made.
  int parent;  // index into the table, -1 for the hips
  // Measured from the ragdoll's origin, not from the parent bone.
  btVector3 offset;
  Shape shape;
  btVector3 size;  // box: full size; sphere: radius in x; capsule: radius in x, height in y
  float mass;
  btVector3 anchor;  // joint pivot in the bone's own space
};

const std::vector<BoneSpec>& Bones() {
  static const std::vector<BoneSpec> bones = [] {
    std::vector<BoneSpec> b;
    b.push_back({-1, {0, 1.0f, 0}, Shape::Box, {0.3f, 0.2f, 0.2f}, 3, {0, 0, 0}});
    b.push_back({0, {0, 1.3f, 0}, Shape::Box, {0.3f, 0.4f, 0.2f}, 3, {0, -0.2f, 0}});
    b.push_back({1, {0, 1.65f, 0}, Shape::Sphere, {0.12f, 0, 0}, 1, {0, -0.12f, 0}});
    for (float side : {-1.f, 1.f}) {
      // The upper bone's index is taken just before it is pushed, so the lower bone can name it as
      // parent. On the first side the arm is 3 and the leg 5, on the second 7 and 9.
      int arm = static_cast<int>(b.size());
      b.push_back({1, {0.25f * side, 1.25f, 0}, Shape::Capsule, {0.06f, 0.34f, 0}, 0.6f, {0, 0.17f, 0}});
      b.push_back({arm, {0.25f * side, 0.9f, 0}, Shape::Capsule, {0.05f, 0.34f, 0}, 0.5f, {0, 0.17f, 0}});
      int leg = static_cast<int>(b.size());
      b.push_back({0, {0.1f * side, 0.68f, 0}, Shape::Capsule, {0.08f, 0.44f, 0}, 1.5f, {0, 0.22f, 0}});
      b.push_back({leg, {0.1f * side, 0.24f, 0}, Shape::Capsule, {0.07f, 0.42f, 0}, 1, {0, 0.21f, 0}});
    }
    return b;
  }();
  return bones;
}

// Two layers of 10 by 10 unit boxes, 1.5 apart. Box 137 lands at x = 7 * 1.5 - 7 = 3.5, y = 0.5 +
// 1.1 = 1.6 and z = 3 * 1.5 - 7 = -2.5. The lower layer starts touching the ground, the upper one
// 0.1 above the lower.
btVector3 BoxPlace(int i) { return btVector3(float(i % 10) * 1.5f - 7, 0.5f + float(i / 100) * 1.1f, float((i / 10) % 10) * 1.5f - 7); }
// A row at z = 12, clear of the box grid, whose outer faces end at z = 7.
btVector3 RagdollPlace(int i) { return btVector3(float(i) * 2.5f - 12, 4, 12); }

rt::Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The scene through our layer.
struct OurWorld {
  rt::Engine engine;
  OurWorld() {
    rt::Scene& scene = engine.UseEmptyScene("Bench");
    auto* ground = scene.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<rt::BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < kBoxes; ++i) {
      auto* o = scene.CreateObject("Box" + std::to_string(i));
      o->transform.SetPosition(V(BoxPlace(i)));
      // Size and mass are left at the layer's defaults, while the raw world spells out half
      // extents of 0.5 and a mass of 1. A change to those defaults has to be matched there, or the
      // two scenes no longer compare.
      o->AddComponent<rt::BoxCollider>();
      o->AddComponent<rt::RigidBody>()->maxAngularVelocity = 1e9f;  // raw Bullet has no spin cap
    }
    for (int r = 0; r < kRagdolls; ++r) {
      auto* root = scene.CreateObject("Bot" + std::to_string(r));
      std::vector<rt::SceneObject*> made;
      for (const BoneSpec& b : Bones()) {
        rt::SceneObject* parent = b.parent < 0 ? root : made[static_cast<size_t>(b.parent)];
        auto* o = scene.CreateObject("Bone", parent);
        o->transform.SetPosition(V(RagdollPlace(r) + b.offset));
        if (b.shape == Shape::Box) o->AddComponent<rt::BoxCollider>()->SetSize(V(b.size));
        if (b.shape == Shape::Sphere) o->AddComponent<rt::SphereCollider>()->SetRadius(b.size.x());
        if (b.shape == Shape::Capsule) {
          auto* c = o->AddComponent<rt::CapsuleCollider>();
          c->SetRadius(b.size.x());
          c->SetHeight(b.size.y());
        }
        auto* rb = o->AddComponent<rt::RigidBody>();
        rb->SetMass(b.mass);
        rb->maxAngularVelocity = 1e9f;
        if (b.parent >= 0) {
          auto* j = o->AddComponent<rt::CharacterJoint>();
          // The parent's rigid body already exists, because parents are completed in an earlier
          // round of this loop.
          j->connectedBody = parent->GetComponent<rt::RigidBody>();
          j->anchor = V(b.anchor);
          j->axis = {0, 1, 0};
          j->swingAxis = {0, 0, 1};
        }
        made.push_back(o);
      }
    }
    rt::PhysicsWorld::Get().Step(kDt);  // shapes and joints are made in the first step
  }
  void Step() { rt::PhysicsWorld::Get().Step(kDt); }
  const btDiscreteDynamicsWorld& world() { return *rt::PhysicsWorld::Get().bulletWorld(); }
};

// The same scene straight in Bullet, set up as our layer sets it up.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet keeps only raw pointers to these, so the vectors own them. Members are destroyed in
  // reverse order: joints go before the bodies they link, bodies before their shapes, and all of
  // them before the world.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    // With no motion state, the body takes its pose from m_startWorldTransform, which must be
    // filled in before the body is built.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = 0.2f;
    info.m_angularSleepingThreshold = 0.3f;
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    // Bullet scales velocity by (1 - damping)^dt each step, so the per-step factor is converted
    // first: 1 - 0.05 * 0.02 = 0.999, and 1 - 0.999^50 is about 0.049. Raised to 0.02 again, that
    // gives back 0.999 per step.
    body->setDamping(0, 1 - std::pow(1 - 0.05f * kDt, 1 / kDt));
    btVector3 lo, hi;
    // The bounds at the identity pose give the shape's own extents, whose smallest side sets the
    // continuous collision limits. A unit box gets a motion threshold of 0.5 and a swept sphere of
    // 0.4, so the sweep starts only when it moves more than half its width in a step.
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    float smallest = std::min({e.x(), e.y(), e.z()});
    body->setCcdMotionThreshold(smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.4f);
    btRigidBody* raw = body.get();
    world.addRigidBody(raw, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    objects.push_back(std::move(body));
    return raw;
  }
  btCollisionShape* Keep(btCollisionShape* s) {
    shapes.emplace_back(s);
    return s;
  }

  RawWorld() {
    // Bullet then refreshes the bounds of active objects only, so the sleeping ground costs no
    // update each step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(Keep(new btBoxShape(btVector3(100, 0.5f, 100))));
    // The pose is set before the ground is added, because Bullet computes the broadphase bounds
    // from it on adding.
    ground->getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground->setFriction(0.6f);
    world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    ground->forceActivationState(ISLAND_SLEEPING);
    world.updateSingleAabb(ground.get());
    objects.push_back(std::move(ground));
    for (int i = 0; i < kBoxes; ++i) Body(Keep(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f))), 1, BoxPlace(i));
    for (int r = 0; r < kRagdolls; ++r) {
      std::vector<btRigidBody*> made;
      for (const BoneSpec& b : Bones()) {
        // Bullet's sizes differ from the table's: a box takes half extents, and a capsule takes
        // the distance between its cap centres. The upper arm, 0.34 high with radius 0.06, becomes
        // 0.34 - 0.12 = 0.22.
        btCollisionShape* shape = b.shape == Shape::Box      ? Keep(new btBoxShape(b.size * 0.5f))
                                  : b.shape == Shape::Sphere ? Keep(new btSphereShape(b.size.x()))
                                                             : Keep(new btCapsuleShape(b.size.x(), b.size.y() - 2 * b.size.x()));
        btRigidBody* body = Body(shape, b.mass, RagdollPlace(r) + b.offset);
        if (b.parent >= 0) {
          btRigidBody* parent = made[static_cast<size_t>(b.parent)];
          btTransform frameA;
          frameA.setOrigin(b.anchor);
          // Twist about y, swing1 about z, as the character joint sets them.
          frameA.setBasis(btMatrix3x3(0, -1, 0, 1, 0, 0, 0, 0, 1));
          // The same pivot and axes seen from the parent, so the joint starts with no positional
          // error in the spawn pose.
          btTransform frameB = parent->getWorldTransform().inverse() * body->getWorldTransform() * frameA;
          // A cone-twist limit is symmetric, so an uneven range needs a turned frame. With 25
          // degrees of turn and a 45 degree span, the bone can twist 20 degrees one way from its
          // spawn pose and 70 the other.
          btTransform turned = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -25 * SIMD_RADS_PER_DEG));
          auto c = std::make_unique<btConeTwistConstraint>(*body, *parent, turned, frameB);
          c->setLimit(40 * SIMD_RADS_PER_DEG, 40 * SIMD_RADS_PER_DEG, 45 * SIMD_RADS_PER_DEG, 1, 0.3f, 1);
          // The flag turns off collision between the two linked bones, which meet or overlap at
          // the pivot and would otherwise push against the joint.
          world.addConstraint(c.get(), true);
          joints.push_back(std::move(c));
        }
        made.push_back(body);
      }
    }
    // Matches the step the other world takes in its constructor, so both enter the measured loop
    // at the same point of the fall. Zero substeps makes Bullet run exactly one step of the given
    // length.
    world.stepSimulation(kDt, 0, kDt);
  }
  // Everything is unlinked while the world and the bodies are still alive. Joints go first, since
  // removing one also touches the two bodies it connects.
  ~RawWorld() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void Step() { world.stepSimulation(kDt, 0, kDt); }
};

// The steps are not alike, so the count is fixed instead of being left to the benchmark library:
// 500 steps of 0.02 s cover the same ten seconds of motion in every run.
constexpr int kEpisode = 500;  // steps per measurement: falling, tumbling and settling

void BM_StepOurLayer(benchmark::State& state) {
  auto world = std::make_unique<OurWorld>();
  for (auto _ : state) world->Step();
  state.counters["bodies"] = rt::Physics::bodyCount();
}
BENCHMARK(BM_StepOurLayer)->Iterations(kEpisode)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_StepRawBullet(benchmark::State& state) {
  auto world = std::make_unique<RawWorld>();
  for (auto _ : state) world->Step();
  // Leaves out the ground, giving 200 boxes + 10 * 11 bones = 310.
  state.counters["bodies"] = world->world.getNumCollisionObjects() - 1;
}
BENCHMARK(BM_StepRawBullet)->Iterations(kEpisode)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so machine noise falls on both alike; the counters give the ratio.
void BM_StepRatio(benchmark::State& state) {
  auto ours = std::make_unique<OurWorld>();
  auto raw = std::make_unique<RawWorld>();
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  double oursTotal = 0, rawTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours->Step();
    auto t1 = Clock::now();
    raw->Step();
    auto t2 = Clock::now();
    oursTotal += std::chrono::duration<double, std::micro>(t1 - t0).count();
    rawTotal += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  // Sleeping bodies cost little to step, so the ratio is a fair comparison only when both worlds
  // end with similar numbers awake.
  int awakeOurs = 0, awakeRaw = 0;
  for (int i = 0; i < ours->world().getNumCollisionObjects(); ++i)
    awakeOurs += ours->world().getCollisionObjectArray()[i]->isActive() ? 1 : 0;
  for (int i = 0; i < raw->world.getNumCollisionObjects(); ++i)
    awakeRaw += raw->world.getCollisionObjectArray()[i]->isActive() ? 1 : 0;
  state.counters["awake_ours"] = awakeOurs;
  state.counters["awake_raw"] = awakeRaw;
  state.counters["ours_us"] = oursTotal / static_cast<double>(state.iterations());
  state.counters["raw_us"] = rawTotal / static_cast<double>(state.iterations());
  // Taken from the totals, so costly steps weigh more than quiet ones: 600 us against 500 us per
  // step gives 1.2.
  state.counters["ratio"] = oursTotal / rawTotal;
}
BENCHMARK(BM_StepRatio)->Iterations(kEpisode)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Bytes our wrapper allocates per box body (body + collider components and their bookkeeping),
// beyond the bare scene object and beyond Bullet's own allocations, which are counted apart.
void BM_WrapperMemoryPerObject(benchmark::State& state) {
  constexpr int n = 1000;
  for (auto _ : state) {
    rt::Engine engine;
    rt::Scene& scene = engine.UseEmptyScene("Memory");
    long before = g_newBytes;
    // The first batch prices a bare scene object. Its cost is then subtracted from the second
    // batch, leaving only what the two components add.
    std::vector<rt::SceneObject*> bare;
    for (int i = 0; i < n; ++i) bare.push_back(scene.CreateObject("Box"));
    long objectBytes = g_newBytes - before;

    long newBefore = g_newBytes, bulletBefore = g_bulletBytes;
    for (int i = 0; i < n; ++i) {
      rt::SceneObject* o = scene.CreateObject("Box");
      // A 30 by 30 grid with spacing 2, the last 100 boxes forming a second layer. Unit boxes
      // spaced like this never touch, so no contact data enters the count.
      o->transform.SetPosition({float(i % 30) * 2, float(i / 900) * 2, float((i / 30) % 30) * 2});
      o->AddComponent<rt::BoxCollider>();
      o->AddComponent<rt::RigidBody>();
    }
    // The step has to come before the counters are read, since the layer makes its shapes only in
    // the first step.
    rt::PhysicsWorld::Get().Step(kDt);
    long ourBytes = g_newBytes - newBefore - objectBytes;
    long bulletBytes = g_bulletBytes - bulletBefore;

    // Read before the world is built, so the raw figure also includes the heap its configuration,
    // broadphase and solver take, spread over the 1000 bodies.
    long rawBefore = g_bulletBytes;
    {
      btDefaultCollisionConfiguration config;
      btCollisionDispatcher dispatcher(&config);
      btDbvtBroadphase broadphase;
      btSequentialImpulseConstraintSolver solver;
      btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
      std::vector<std::unique_ptr<btBoxShape>> shapes;
      std::vector<std::unique_ptr<btRigidBody>> bodies;
      for (int i = 0; i < n; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(float(i % 30) * 2, float(i / 900) * 2, float((i / 30) % 30) * 2));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
      }
      world.stepSimulation(kDt, 0, kDt);
      // Read while everything is still alive; after the block ends, the bytes would already have
      // been given back.
      state.counters["raw_bullet_bytes_per_object"] = double(g_bulletBytes - rawBefore) / n;
      for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    state.counters["wrapper_bytes_per_object"] = double(ourBytes) / n;
    state.counters["bullet_bytes_per_object"] = double(bulletBytes) / n;
  }
}
BENCHMARK(BM_WrapperMemoryPerObject)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must run before Bullet allocates anything. A block taken earlier would be subtracted on its
  // release without ever having been added.
  btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
