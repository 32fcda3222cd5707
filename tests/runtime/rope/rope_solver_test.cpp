/*
 * Steps ropes in a small test world and checks where their points end up. The sling tests share
 * MakeSling, which adds a rope description to a solver; frames then turn it into a simulated rope
 * that is read back through ropes(). They move, detach or switch off what an end is tied to and
 * run more frames before looking again. The last two tests go around the sling: one feeds
 * descriptions through the registered scene-data field, the other compares runs of the same ropes
 * together and alone.
 */
#include "runtime/rope/rope_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/assets/registry.h"
#include "support/test_world.h"

using namespace rt;

namespace {

struct Sling {
  SceneObject* post;
  SceneObject* hook;
  RopeCollider* collider;
  SceneObject* solverObject;
  RopeSolver* solver;
};

// A rope from a fixed post to a rope collider on a hook, 4 units apart, with some slack.
Sling MakeSling(testing_support::TestWorld& world) {
  Sling s;
  s.post = world.Object("post");
  s.post->transform.SetPosition({0, 2, 0});
  s.hook = world.Object("hook");
  s.hook->transform.SetPosition({4, 2, 0});
  s.collider = s.hook->AddComponent<RopeCollider>();
  s.solverObject = world.Object("ropes");
  s.solver = s.solverObject->AddComponent<RopeSolver>();
  // The description holds start, end, segment count and length. Eight segments give nine points,
  // and 4.4 units of rope over a gap of 4 leave a tenth of slack to sag.
  s.solver->ropeDescs.push_back({Ref<SceneObject>(s.post), Ref<SceneObject>(s.hook), 8, 4.4f});
  return s;
}

float ChainLength(const Rope& r) {
  float sum = 0;
  // Writing the bound as i + 1 < size keeps an empty rope from wrapping the unsigned count below
  // zero; a rope of no points or one point has length 0.
  for (size_t i = 0; i + 1 < r.points.size(); ++i) sum += Distance(r.points[i], r.points[i + 1]);
  return sum;
}

}  // namespace

TEST(RopeSolver, EndsRideOnTheirObjectsAndTheRopeSagsWithinItsLength) {
  testing_support::TestWorld world;
  Sling s = MakeSling(world);
  world.RunFor(2);
  ASSERT_EQ(s.solver->ropes().size(), 1u);
  const Rope& rope = s.solver->ropes()[0];
  ASSERT_EQ(rope.points.size(), 9u);
  // The ends are compared exactly because they are set from their objects, while the length below
  // gets two percent of room: 4.4 may stretch to 4.488.
  EXPECT_EQ(rope.points.front(), Vec3(0, 2, 0));
  EXPECT_EQ(rope.points.back(), Vec3(4, 2, 0));
  EXPECT_LT(rope.points[4].y, 1.8f) << "the slack hangs under gravity";
  EXPECT_LT(ChainLength(rope), 4.4f * 1.02f);

  s.hook->transform.SetPosition({4, 2, -1});
  world.Frame();
  // The rope is fetched from the solver again, so the check does not rest on the earlier reference
  // outliving a frame.
  EXPECT_EQ(s.solver->ropes()[0].points.back(), Vec3(4, 2, -1));
}

TEST(RopeSolver, AnEndWhoseColliderIsSwitchedOffAndDetachedStaysWhereItWasLeft) {
  testing_support::TestWorld world;
  Sling s = MakeSling(world);
  SceneObject* vehicle = world.Object("vehicle");
  vehicle->transform.SetPosition({4, 2, 0});
  // SetParent keeps the world pose, so the hook stays at (4, 2, 0) and would from now on ride with
  // the vehicle.
  s.hook->transform.SetParent(&vehicle->transform);
  world.Frames(10);

  // The order matters: the collider goes off and the hook leaves the vehicle before the vehicle
  // drives away. A hook still parented would be carried to (4, 10, 30), and the end could not be
  // told apart from one that follows its object.
  s.collider->SetEnabled(false);
  s.hook->transform.SetParent(nullptr);
  vehicle->transform.SetPosition({4, 10, 30});
  world.Frames(30);
  EXPECT_EQ(s.solver->ropes()[0].points.back(), Vec3(4, 2, 0));
  // Even if its object is moved later, a let-go end holds its place.
  s.hook->transform.SetPosition({-5, 0, 0});
  world.Frames(5);
  EXPECT_EQ(s.solver->ropes()[0].points.back(), Vec3(4, 2, 0));
}

TEST(RopeSolver, ACutEndFallsAndTheRopeKeepsItsLength) {
  testing_support::TestWorld world;
  Sling s = MakeSling(world);
  world.Frame();
  // Detach is given the collider, not a rope index, and lets go the end held by it; the start
  // stays tied to the post.
  s.solver->Detach(*s.collider);
  world.RunFor(3);
  const Rope& rope = s.solver->ropes()[0];
  EXPECT_EQ(rope.points.front(), Vec3(0, 2, 0));
  // The post is at height 2, so a rope of 4.4 hanging straight down ends near -2.4. Below 0 leaves
  // room for swinging after three seconds.
  EXPECT_LT(rope.points.back().y, 0) << "hanging from the post";
  EXPECT_LE(Distance(rope.points.front(), rope.points.back()), 4.4f * 1.02f);
}

TEST(RopeSolver, DeactivatingTheSolverRemovesItsRopes) {
  testing_support::TestWorld world;
  Sling s = MakeSling(world);
  world.Frame();
  EXPECT_EQ(s.solver->ropes().size(), 1u);
  s.solverObject->SetActive(false);
  // Checked before another frame runs: the ropes must go at the moment of deactivation, and the
  // frames after it must not build them again.
  EXPECT_TRUE(s.solver->ropes().empty());
  world.Frames(3);
  EXPECT_TRUE(s.solver->ropes().empty());
}

TEST(RopeSolver, RopesFromSceneData) {
  testing_support::TestWorld world;
  world.Object("a");
  world.Object("b");
  auto* solver = world.Object("ropes")->AddComponent<RopeSolver>();
  const ComponentType* type = Registry::Get().Find("RopeSolver");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(Registry::Get().Find("RopeCollider"), nullptr);
  FieldContext ctx;
  // Scene data names objects by path; the reader calls this to turn "a" and "b" into objects of
  // this world.
  ctx.resolve = [&](const std::string& path) { return world.scene().Find(path); };
  ctx.pointer = "/ropes";
  ASSERT_TRUE(type->FindField("ropes")->read(*solver, Json::parse(R"([{"start": "a", "end": "b", "segments": 4}])"), ctx))
      << ctx.error;
  ASSERT_EQ(solver->ropeDescs.size(), 1u);
  EXPECT_EQ(solver->ropeDescs[0].segments, 4);
  // Writing turns the reference back into the path it was read from.
  EXPECT_EQ(type->FindField("ropes")->write(*solver)[0]["end"], "b");

  // In turn: no end given, an end that resolves to no object, and a segment count of zero.
  for (const char* bad : {R"([{"start": "a"}])", R"([{"start": "a", "end": "nowhere"}])",
                          R"([{"start": "a", "end": "b", "segments": 0}])"}) {
    // A fresh copy with an empty error for each bad input, so a message left by one cannot satisfy
    // the check of the next.
    FieldContext fc = ctx;
    fc.error.clear();
    EXPECT_FALSE(type->FindField("ropes")->read(*solver, Json::parse(bad), fc)) << bad;
    EXPECT_NE(fc.error.find("/ropes/0"), std::string::npos) << fc.error;
  }
}

// The solver works several ropes of one point count side by side; each must come out bit for bit as it would alone,
// whatever its neighbours: more ropes of a count than go through together, counts mixed, ends held, cut and moving.
TEST(RopeSolver, ARopeMovesTheSameWhateverOtherRopesItsSolverHolds) {
  struct Case {
    int segments;
    float length;  // 0: the distance between the ends
    bool cutStart, cutEnd;
  };
  // Six ropes have 8 segments, two have 2 and one has 1, in mixed order, so ropes of one count are
  // not neighbours in the list.
  const Case cases[] = {{8, 0, false, false}, {8, 4.4f, false, false}, {2, 0, false, false},
                        {8, 6, true, false},  {8, 5, false, true},     {1, 3, false, false},
                        {8, 3, false, false}, {8, 4.8f, true, true},   {2, 5, false, true}};
  constexpr int kRopes = sizeof(cases) / sizeof(cases[0]);
  // Runs the whole scene and returns the final points: -1 puts in all the ropes, an index only
  // that one. The points are copied out because the world ends with the call.
  auto run = [&](int only) {
    testing_support::TestWorld world;
    SceneObject* hook = world.Object("hook");
    hook->AddComponent<RopeCollider>();
    auto* solver = world.Object("ropes")->AddComponent<RopeSolver>();
    for (int i = 0; i < kRopes; ++i) {
      // Posts are made for left-out ropes too, so that the scene differs between runs only in what
      // the solver holds.
      SceneObject* post = world.Object("post " + std::to_string(i));
      post->transform.SetPosition({static_cast<float>(i), 2, 0});
      if (only < 0 || only == i)
        solver->ropeDescs.push_back(
            {Ref<SceneObject>(post), Ref<SceneObject>(hook), cases[i].segments, cases[i].length});
    }
    std::vector<std::vector<Vec3>> points;
    for (int frame = 0; frame < 90; ++frame) {
      // The hook's path depends on the frame number alone, which gives a rope the same input in
      // either run.
      hook->transform.SetPosition({4 + std::sin(frame * 0.1f), 1 + 0.02f * frame, -0.03f * frame});
      world.Frame();
      if (frame == 20)
        for (int i = 0, at = 0; i < kRopes; ++i) {
          if (only >= 0 && only != i) continue;
          if (cases[i].cutStart) solver->Cut(at, RopeEnd::Start);
          if (cases[i].cutEnd) solver->Cut(at, RopeEnd::End);
          ++at;
        }
    }
    for (const Rope& r : solver->ropes()) points.push_back(r.points);
    return points;
  };
  const std::vector<std::vector<Vec3>> together = run(-1);
  ASSERT_EQ(together.size(), static_cast<size_t>(kRopes));
  for (int i = 0; i < kRopes; ++i) {
    const std::vector<std::vector<Vec3>> alone = run(i);
    ASSERT_EQ(alone.size(), 1u);
    // The sizes have to agree first, or the byte comparison below could read past the shorter
    // rope.
    ASSERT_EQ(alone[0].size(), together[i].size()) << "rope " << i;
    EXPECT_EQ(std::memcmp(alone[0].data(), together[i].data(), alone[0].size() * sizeof(Vec3)), 0)
        << "rope " << i << " of " << cases[i].segments << " segments moves otherwise beside other ropes";
  }
}
