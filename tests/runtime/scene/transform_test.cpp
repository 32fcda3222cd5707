/*
 * Checks how transforms turn local poses into world poses and back, through parents that are
 * moved, turned, scaled or swapped. World poses are worked out when read and kept, so several
 * tests read a pose first, change something above it, and read again. Expected values come from
 * ComposedPose, from glm's own operations, or from a second object set by another route. Some
 * comparisons allow a small tolerance; others require the same bits. The last test covers
 * reparenting that has to be refused.
 */
#include "runtime/scene/transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>

#include "support/test_world.h"

using namespace rt;

TEST(Transform, ReparentingKeepsTheWorldPose) {
  struct Case {
    Vec3 parentPos;
    Vec3 parentEuler;
    Vec3 parentScale;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{3, -2, 10}, {0, 90, 0}, {1, 1, 1}},
      {{1, 2, 3}, {30, 45, 60}, {2, 2, 2}},
      {{-5, 0, 4}, {0, 0, 180}, {1, 0.5f, 1}},
  };
  testing_support::TestWorld world;
  for (const Case& c : cases) {
    SceneObject* parent = world.Object("parent");
    parent->transform.SetLocalPosition(c.parentPos);
    parent->transform.SetLocalRotation(Euler(c.parentEuler));
    parent->transform.SetLocalScale(c.parentScale);
    SceneObject* child = world.Object("child");
    child->transform.SetPosition({1, 2, 3});
    child->transform.SetRotation(Euler(10, 20, 30));

    // The local pose must be worked out anew to hold the world pose. With the last parent, the
    // offset (6, 2, -1) is turned back by 180 degrees about z to (-6, -2, -1) and divided by the
    // scale, giving the local position (-6, -4, -1).
    child->transform.SetParent(&parent->transform);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(Approximately(child->transform.position(), {1, 2, 3}, 1e-3f));
    EXPECT_TRUE(SameRotation(child->transform.rotation(), Euler(10, 20, 30), 0.05f));

    // Back to no parent: the pose has now gone into the parent's space and out again, so errors of
    // both conversions add up within the tolerance.
    child->transform.SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(Approximately(child->transform.position(), {1, 2, 3}, 1e-3f));
  }
}

TEST(Transform, ChildrenKeepTheirOrderAndMoveWithTheParent) {
  testing_support::TestWorld world;
  SceneObject* parent = world.Object("parent");
  SceneObject* a = world.Object("a", parent);
  SceneObject* b = world.Object("b", parent);
  b->transform.SetLocalPosition({0, 1, 0});
  EXPECT_EQ(parent->transform.childCount(), 2);
  EXPECT_EQ(&parent->transform.GetChild(0)->object(), a);
  EXPECT_EQ(&parent->transform.GetChild(1)->object(), b);
  // An index past the last child gives null.
  EXPECT_EQ(parent->transform.GetChild(2), nullptr);
  parent->transform.SetPosition({0, 0, 5});
  EXPECT_TRUE(Approximately(b->transform.position(), {0, 1, 5}));
  EXPECT_EQ(world.scene().Find("parent/b"), b);
  EXPECT_EQ(b->Path(), "parent/b");
}

// The world pose composed from the local poses up the chain, worked out afresh.
static void ComposedPose(const Transform& t, Vec3& position, Quat& rotation) {
  // Starts in the parent's space and applies scale, rotation and position of one ancestor per
  // step, nearest first. It reads local values only, so a stale kept world pose cannot leak into
  // the expected result. After the first change below, the leaf's (1, 0, 0) becomes (1, 2, 0)
  // through mid and (6, 2, 0) through top.
  position = t.localPosition();
  rotation = t.localRotation();
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    position = p->localPosition() + p->localRotation() * (p->localScale() * position);
    rotation = p->localRotation() * rotation;
  }
}

TEST(Transform, AGrandchildReadEarlierFollowsEveryLaterChangeAbove) {
  testing_support::TestWorld world;
  SceneObject* top = world.Object("top");
  SceneObject* mid = world.Object("mid", top);
  SceneObject* leaf = world.Object("leaf", mid);
  SceneObject* other = world.Object("other");
  leaf->transform.SetLocalPosition({1, 0, 0});
  mid->transform.SetLocalPosition({0, 2, 0});
  other->transform.SetLocalPosition({0, 0, -4});
  // The changes build on each other, so their order is part of the test. They touch the parent,
  // the grandparent and the links between them, and two pass rotations that are not of unit
  // length. Those reach the setters as given, and the composed pose must still agree.
  const std::function<void()> changes[] = {
      [&] { top->transform.SetLocalPosition({5, 0, 0}); },
      [&] { top->transform.SetLocalRotation(Euler(0, 90, 0)); },
      [&] { mid->transform.SetLocalScale({2, 2, 2}); },
      [&] { mid->transform.SetRotation(Euler(30, 0, 0)); },
      [&] { mid->transform.SetLocalPositionAndRotation({0, 3, 0}, Euler(0, 0, 45) * 2.f); },
      [&] { mid->transform.SetPositionAndRotation({2, 0, 1}, Euler(0, 40, 10) * 3.f); },
      [&] { mid->transform.SetParent(&other->transform, false); },
      [&] { other->transform.SetPosition({1, 1, 1}); },
      [&] { mid->transform.SetParent(nullptr, false); },
      [&] { leaf->transform.SetParent(&top->transform, false); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    uint64_t before = leaf->transform.version();
    // Without this read the leaf might have no kept pose, and a change above that forgot to mark
    // it as out of date would go unseen.
    leaf->transform.position();  // read before the change
    changes[i]();
    const uint64_t unread = leaf->transform.version();  // told before the new pose is worked out
    Vec3 p;
    Quat q;
    // Worked out before the leaf's world pose is read, from local values that this reading does
    // not alter.
    ComposedPose(leaf->transform, p, q);
    EXPECT_TRUE(Approximately(leaf->transform.position(), p, 1e-4f)) << "change " << i;
    EXPECT_TRUE(SameRotation(leaf->transform.rotation(), q, 0.05f)) << "change " << i;
    // The version must rise with the change itself, so that someone watching the number learns of
    // it without reading the pose.
    EXPECT_GT(unread, before) << "change " << i;
    // Reading works out the pose but is no change, so it must leave the version alone.
    EXPECT_EQ(leaf->transform.version(), unread) << "change " << i;
  }
}

TEST(Transform, SettingTheWorldPoseInOneCallKeepsTheBitsOfSettingPositionThenRotation) {
  struct Case {
    const char* name;
    bool parented;
    Vec3 parentEuler;
    Vec3 parentScale;
    bool parentMovedJustBefore;  // the parent's pose not yet worked out when the child is set
  } cases[] = {
      {"no parent", false, {0, 0, 0}, {1, 1, 1}, false},
      {"turned and scaled parent", true, {30, 45, 60}, {2, 0.5f, 3}, false},
      {"parent flat on one axis", true, {0, 90, 0}, {1, 0, 1}, false},
      {"parent moved just before", true, {-20, 10, 170}, {1.5f, 1.5f, 1.5f}, true},
  };
  // Stricter than ==: 0 and -0 count as different, and equal NaN bits count as the same.
  const auto sameBits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  for (const Case& c : cases) {
    testing_support::TestWorld world;
    SceneObject* top = world.Object("top");
    top->transform.SetLocalPosition({0.3f, -1, 2});
    SceneObject* parent = world.Object("parent", top);
    parent->transform.SetLocalPosition({3.1f, -2.7f, 10.9f});
    parent->transform.SetLocalRotation(Euler(c.parentEuler));
    parent->transform.SetLocalScale(c.parentScale);
    SceneObject* one = world.Object("one", c.parented ? parent : nullptr);
    SceneObject* two = world.Object("two", c.parented ? parent : nullptr);
    SceneObject* below = world.Object("below", one);
    below->transform.SetLocalPosition({0, 1, 0});
    // Reading gives this child a kept pose, which setting its parent `one` must then put out of
    // date.
    below->transform.position();
    const Vec3 position(1.7f, 2.2f, -3.9f);
    const Quat rotation = Euler(12, -75, 33) * 1.3f;  // not of unit length
    // Turns the grandparent last, so the parent's world pose is stale. `one` is set before `two`
    // and is therefore the one to meet it in that state.
    if (c.parentMovedJustBefore) top->transform.SetLocalRotation(Euler(5, 6, 7));
    one->transform.SetPositionAndRotation(position, rotation);
    two->transform.SetPosition(position);
    two->transform.SetRotation(rotation);
    EXPECT_TRUE(sameBits(one->transform.localPosition(), two->transform.localPosition())) << c.name;
    EXPECT_TRUE(sameBits(one->transform.localRotation(), two->transform.localRotation())) << c.name;
    EXPECT_TRUE(sameBits(one->transform.position(), two->transform.position())) << c.name;
    EXPECT_TRUE(sameBits(one->transform.rotation(), two->transform.rotation())) << c.name;
    // A child read before follows the new pose.
    EXPECT_TRUE(Approximately(below->transform.position(), one->transform.TransformPoint({0, 1, 0}), 1e-4f))
        << c.name;
  }
}

TEST(Transform, WorldAndWrittenPosesKeepTheBitsOfGlmsFormulas) {
  // Poses are worked out four lanes at a time; each lane must get the very operations glm gives its component.
  // Random poses, rotations not of unit length among them, and scales that are negative or flat on an axis.
  const auto sameBits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  // A fixed seed repeats the same sequence in each run, so the printed index is enough to find a
  // failing pose again.
  uint32_t seed = 12345;
  const auto next = [&seed](float lo, float hi) {
    // The unsigned product wraps around by definition. The low 8 bits are dropped, and the 24 left
    // fit a float exactly; divided by 2 to the 24th they give a fraction from 0 to just below 1.
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.f;
  };
  const auto vec = [&](float lo, float hi) { return Vec3(next(lo, hi), next(lo, hi), next(lo, hi)); };
  const auto quat = [&] { return Quat(next(-1.5f, 1.5f), next(-1.5f, 1.5f), next(-1.5f, 1.5f), next(-1.5f, 1.5f)); };
  testing_support::TestWorld world;
  SceneObject* parent = world.Object("parent");
  SceneObject* child = world.Object("child", parent);
  SceneObject* written = world.Object("written", parent);
  for (int i = 0; i < 500; ++i) {
    Vec3 parentScale = vec(-3, 3);
    // In every fifth round one axis is flattened, and a different one in turn: x for round 0, z
    // for 5, y for 10.
    if (i % 5 == 0) parentScale[i % 3] = 0;
    parent->transform.SetLocalPosition(vec(-50, 50));
    parent->transform.SetLocalRotation(quat());
    parent->transform.SetLocalScale(parentScale);
    child->transform.SetLocalPosition(vec(-10, 10));
    child->transform.SetLocalRotation(quat());
    child->transform.SetLocalScale(vec(-2, 2));
    // Read back from the transform, since a setter may store something other than what it was
    // given, as with the zero rotation at the end.
    const Vec3 pp = parent->transform.localPosition(), ps = parent->transform.localScale();
    const Quat pr = parent->transform.localRotation();
    const Transform& c = child->transform;
    // The grouping matters: float arithmetic is not associative, so the same formula bracketed
    // otherwise could differ in its last bits.
    EXPECT_TRUE(sameBits(c.position(), pp + pr * (ps * c.localPosition()))) << i;
    EXPECT_TRUE(sameBits(c.rotation(), pr * c.localRotation())) << i;
    EXPECT_TRUE(sameBits(c.lossyScale(), ps * c.localScale())) << i;

    const Vec3 p = vec(-60, 60);
    const Quat q = quat();
    written->transform.SetPositionAndRotation(p, q);
    const Quat inverse = glm::inverse(pr);
    Vec3 d = inverse * (p - pp);
    // A flat axis has no inverse, so its scale is replaced by 1e-12: an offset of 3 becomes about
    // 3e12, large but finite. Negative scales divide as they are.
    for (int k = 0; k < 3; ++k) d[k] /= ps[k] == 0 ? 1e-12f : ps[k];
    EXPECT_TRUE(sameBits(written->transform.localPosition(), d)) << i;
    // The local rotation is brought to unit length after the parent's rotation is taken off, not
    // before.
    EXPECT_TRUE(sameBits(written->transform.localRotation(), glm::normalize(inverse * q))) << i;
    // The inverse uses the child's own world pose and applies the same 1e-12 rule to its world
    // scale, which is zero wherever the parent's is.
    EXPECT_TRUE(sameBits(c.InverseTransformPoint(p),
                         [&] {
                           Vec3 e = glm::inverse(c.rotation()) * (p - c.position());
                           for (int k = 0; k < 3; ++k) e[k] /= c.lossyScale()[k] == 0 ? 1e-12f : c.lossyScale()[k];
                           return e;
                         }()))
        << i;
  }
  // A rotation of no length is set as none.
  written->transform.SetLocalRotation(Quat(0, 0, 0, 0));
  // The first component is w, so this is the identity rotation.
  EXPECT_TRUE(sameBits(written->transform.localRotation(), Quat(1, 0, 0, 0)));
}

TEST(Transform, AReparentThatWouldMakeACycleKeepsTheParentAndSaysSo) {
  testing_support::TestWorld world;
  SceneObject* top = world.Object("top");
  SceneObject* child = world.Object("child", top);
  SceneObject* grandchild = world.Object("grandchild", child);
  for (SceneObject* under : {top, child, grandchild}) {
    // Emptied for each attempt, so the count of 1 below means this refusal was reported exactly
    // once.
    world.log().Clear();
    // The three targets are the object itself, its child and its grandchild, so the check has to
    // look up the whole chain and not just one step.
    top->transform.SetParent(&under->transform);
    EXPECT_EQ(top->parent(), nullptr) << under->name.str();
    EXPECT_EQ(world.log().Count("'top' cannot be put under '" + under->name.str() + "'"), 1);
  }
  EXPECT_EQ(child->parent(), top);
  EXPECT_EQ(grandchild->parent(), child);
}
