// The pull hint: shown by the start control, put away when the slingshot lets go.
#include <gtest/gtest.h>

#include "flow/gesture_hint.h"
#include "launch/pull_object.h"
#include "support/test_world.h"

namespace game {
namespace {

TEST(GestureHint, ShownByTheStartControlAndGoneAtTheRelease) {
  testing_support::TestWorld world;
  rt::SceneObject* canvas = world.scene().CreateObject("Canvas Start");
  rt::SceneObject* hint = world.scene().CreateObject("Gesture Hint", canvas);
  hint->SetActive(false);
  auto* gesture = canvas->AddComponent<GestureHint>();
  gesture->hint = hint;
  world.Frame();
  EXPECT_FALSE(hint->activeInHierarchy()) << "not before the start tap";
  gesture->ShowHint();
  EXPECT_TRUE(hint->activeInHierarchy());
  PullObject::OnReleasingSlingShot.Raise(1.0f);
  EXPECT_FALSE(hint->activeInHierarchy());
}

}  // namespace
}  // namespace game
