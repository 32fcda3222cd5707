/*
 * Checks which screens are visible as the level's events are raised, along with the tutorial
 * activator and the progress bar. Every test starts in a booted level, scene 3 with counter 7. The
 * events are often raised directly, without a button, to see how the tutorial view, the UI manager
 * and the analytics handler share them when one leaves or both endings occur in the same level.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "flow/events_manager.h"
#include "flow/flow_fixture.h"
#include "flow/progress_bar.h"
#include "flow/tutorial_activator.h"
#include "flow/tutorial_view.h"
#include "runtime/services/analytics_client.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_system.h"

namespace game {
namespace {

using testing_support::FlowFixture;

using ::testing::ElementsAre;

class ScreensTest : public FlowFixture {
 protected:
  // The base SetUp has to come first because it opens the store that the next lines write to.
  void SetUp() override {
    FlowFixture::SetUp();
    rt::KeyValueStore::SetInt("Profile1", 1);
    rt::KeyValueStore::SetInt("SceneIndex", 3);
    rt::KeyValueStore::SetInt("LevelCount", 7);
    Boot();
  }
  // Tests the whole chain of parents, not just the object's own switch. A path that does not exist
  // also counts as not shown.
  bool Shown(const std::string& path) { return Find(path) && Find(path)->activeInHierarchy(); }
};

TEST_F(ScreensTest, TheStartTapHidesTheOverlayAndStartsTheLevelOnce) {
  // A tap anywhere on the overlay, by pointer.
  world->input().PointerDown(world->nextFrameTime(), {540, 300});
  // Press and release are run in separate frames, as with a real finger, before the result is
  // checked.
  world->Frame();
  world->input().PointerUp(world->nextFrameTime(), {540, 300});
  world->Frame();
  // The tap hides the overlay alone. The view object around it stays active and still listens for
  // the end of the level.
  EXPECT_FALSE(Shown("TutorialView/StartOverlay"));
  EXPECT_TRUE(Shown("TutorialView"));
  EXPECT_THAT(Analytics(), ElementsAre("Start Level_ 7", "design Level Start:Level3"));
  // The view stays subscribed: the level's end still hides it.
  EventsManager::LevelCleared();
  EXPECT_FALSE(Shown("TutorialView"));
}

TEST_F(ScreensTest, AFailThenAClearInOneLevelShowsBothScreens) {
  EventsManager::LevelFailed();
  // The tutorial view left both events in the middle of the raise; the subscribers after it still ran.
  EXPECT_FALSE(Shown("TutorialView"));
  EXPECT_TRUE(Shown("LoseCanvas"));
  EXPECT_FALSE(Shown("WinCanvas"));
  // The tutorial view has also left the clear event, though just the fail was raised so far. Two
  // subscribers remain for the clear that follows.
  EXPECT_EQ(EventsManager::OnLevelClear.size(), 2u);
  EventsManager::LevelCleared();
  EXPECT_TRUE(Shown("LoseCanvas"));
  EXPECT_TRUE(Shown("WinCanvas"));
  EXPECT_TRUE(Shown("InGameCanvas"));
  // No Start pair appears, because the start control was never tapped in this test.
  EXPECT_THAT(Analytics(), ElementsAre("Fail Level_ 7", "design Level Failed:Level3", "Complete Level_ 7",
                                       "design Level Finished:Level3"));
}

TEST_F(ScreensTest, HidingAnAlreadyHiddenTutorialViewChangesNothing) {
  ASSERT_TRUE(TutorialView::instance);
  TutorialView::instance->DisableTutorial();
  // The second call meets a view that is already inactive and has to pass without effect.
  TutorialView::instance->DisableTutorial();
  EXPECT_FALSE(Shown("TutorialView"));
  EXPECT_TRUE(TutorialView::instance) << "a hidden view is still the scene's";
  EventsManager::LevelCleared();
  EXPECT_TRUE(Shown("WinCanvas"));
}

TEST_F(ScreensTest, TheSingletonsReadEmptyOnceTheirSceneIsGone) {
  ASSERT_TRUE(TutorialView::instance);
  // Replacing the scene destroys its components. The instance pointer must then read as empty, and
  // the static events must hold no subscribers from the old scene.
  world->engine().UseEmptyScene();
  EXPECT_FALSE(TutorialView::instance);
  EXPECT_TRUE(EventsManager::OnLevelClear.empty());
  EXPECT_TRUE(EventsManager::OnNextLevelLoad.empty());
}

TEST_F(ScreensTest, TheSwerveTutorialIsShownByItsActivator) {
  rt::SceneObject* hint = world->Object("SwerveHint");
  hint->SetActive(false);
  // The activator gets an active object of its own, because the hint it has to show starts
  // inactive.
  auto* activator = world->Object("Activator")->AddComponent<TutorialActivator>();
  activator->tutorialCanvas = hint;
  ASSERT_EQ(TutorialActivator::instance.get(), activator);
  TutorialActivator::instance->ActivateSwerveTutorial();
  EXPECT_TRUE(hint->activeInHierarchy());
}

struct FillCase {
  int current, maximum;
  float fill;
};

TEST_F(ScreensTest, TheProgressBarFillsByTheShareOfItsValues) {
  // 1 of 3 would come out as 0 in integer division. A maximum of 0 gives an empty bar instead of a
  // division by zero, and 5 of 4, or 1.25, is capped at 1.
  const FillCase cases[] = {{3, 4, 0.75f}, {1, 3, 1.f / 3.f}, {0, 0, 0.f}, {5, 0, 0.f}, {5, 4, 1.f}};
  auto* fill = world->Object("Fill")->AddComponent<rt::UIImage>();
  auto* bar = world->Object("Bar")->AddComponent<ProgressBar>();
  bar->progressBarFill = fill;
  for (const auto& c : cases) {
    bar->currentValue = c.current;
    bar->maximumValue = c.maximum;
    // The bar passes its values on during a frame, so setting the fields alone would not change
    // the image.
    world->Frame();
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill) << c.current << "/" << c.maximum;
  }
}

}  // namespace
}  // namespace game
