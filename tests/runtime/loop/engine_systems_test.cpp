// The engine's own systems (physics, camera brains, tweens, interface) are there from the engine's start: while
// they have nothing to step they leave the frame as it would be without them.
#include <gtest/gtest.h>

#include "runtime/animation/tween.h"
#include "runtime/input/input.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace rt {
namespace {

using testing_support::TestWorld;

// Presses the game would take this frame.
bool GameSeesPress(TestWorld& world, Vec2 at) {
  world.input().PointerDown(world.nextFrameTime(), at);
  world.Frame();
  const bool seen = Input::GetMouseButtonDown(0);
  world.input().PointerUp(world.nextFrameTime(), at);
  world.Frame();
  return seen;
}

TEST(EngineSystems, WithNoInterfaceThePointerIsTheGamesAndButtonPressesGoNowhere) {
  TestWorld world;
  world.Frame();
  EXPECT_TRUE(GameSeesPress(world, {540, 960}));
  EXPECT_FALSE(UI::PointerOverUI());
  world.input().Button(world.nextFrameTime(), "Canvas/Start Button");
  world.Frame();
  EXPECT_EQ(world.log().Count("No button to press"), 0) << "nothing routes presses while there is no interface";
}

TEST(EngineSystems, ThePointerIsTheGamesAgainOnceTheLastInterfaceGoes) {
  TestWorld world;
  SceneObject* canvas = world.Object("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* cover = world.Object("Cover", canvas);
  cover->AddComponent<UIRect>()->SetStretch(true);
  cover->AddComponent<UIImage>()->raycastTarget = true;  // blocks the whole screen
  world.Frame();
  EXPECT_FALSE(GameSeesPress(world, {540, 960}));
  Destroy(canvas);
  world.Frame();
  EXPECT_TRUE(GameSeesPress(world, {540, 960}));
}

TEST(EngineSystems, TweensNeedNoObjectOfTheirOwnAndGoOnAcrossSceneLoads) {
  TestWorld world;
  world.engine().SetBuildList({{"next", [](Scene&, std::string&) { return true; }}});
  SceneObject* kept = world.Object("Kept");
  world.engine().DontDestroyOnLoad(kept);
  Tween::DoJump(kept->transform, {0, 0, 2}, 1, 1, 0.5f);
  EXPECT_EQ(world.engine().persistentScene().objectCount(), 1) << "the kept scene holds what the game kept";
  world.Frames(10);
  world.engine().LoadScene(0);
  world.Frames(30);
  EXPECT_EQ(world.scene().name(), "next");
  EXPECT_EQ(kept->transform.position(), Vec3(0, 0, 2));
  EXPECT_EQ(Tween::LiveCount(), 0);
}

}  // namespace
}  // namespace rt
