/*
 * Feeds made-up window events to a WindowInput and checks what the game then reads from Input and
 * what interface buttons do. The fixture installs the WindowInput as the source of Input; a test
 * hands it a batch with Feed, runs a frame and only then asks its questions. Presses, releases and
 * key presses read as new for one frame, while a held button and the pointer position last.
 * Several tests click a start overlay whose listener hides it, which shows that a press got
 * through to the interface.
 */
#include <gtest/gtest.h>

#include "runtime/input/window_input.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace rt {
namespace {

using testing_support::TestWorld;

// Button 1 is the left one and the default. The event wants the button first, the helper takes it
// last.
MouseButtonEvent Mouse(bool down, glm::ivec2 at, int button = 1) { return {button, down, at}; }

// The pointer position is given apart from the button events, so a batch without buttons can still
// move the pointer.
WindowEvents Events(std::vector<MouseButtonEvent> buttons, glm::ivec2 at) {
  WindowEvents e;
  e.mouseButtons = std::move(buttons);
  e.mousePosition = at;
  return e;
}

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::SetSource(&mouse); }

  // A start overlay whose button hides it, as a level's start screen does.
  void MakeStartOverlay() {
    overlay = world.Object("StartOverlay");
    overlay->AddComponent<Canvas>();
    SceneObject* start = world.Object("Start", overlay);
    auto* r = start->AddComponent<UIRect>();
    r->SetAnchor({0.5f, 0.3f});
    r->SetSize({500, 180});
    start->AddComponent<Button>()->AddListener([this] { overlay->SetActive(false); });
    // Laid out at once, so that ButtonCentre can read the button's rectangle before any frame has
    // run.
    UI::Layout();
  }
  glm::ivec2 ButtonCentre() {
    ScreenRect rect;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(UI::ScreenRectOf("StartOverlay/Start", rect));
    return glm::ivec2(rect.center());
  }

  TestWorld world;
  WindowInput mouse;
  SceneObject* overlay = nullptr;
};

TEST_F(WindowInputTest, TheLeftButtonIsTheFingerWithYUp) {
  mouse.Feed(Events({Mouse(true, {100, 700})}, {100, 700}));
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 700));

  // No button event in this batch: the press from the earlier one must still hold while the
  // pointer moves.
  mouse.Feed(Events({}, {100, 500}));
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 500));

  // The right button is not the finger.
  mouse.Feed(Events({Mouse(true, {100, 500}, 3), Mouse(false, {100, 500})}, {100, 500}));
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowInputTest, AClickShorterThanAFrameIsSeenAsPressThenRelease) {
  mouse.Feed(Events({Mouse(true, {50, 60}), Mouse(false, {50, 60})}, {50, 60}));
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Nothing is fed in between: the release from the same batch was held back for this frame, so a
  // game that looks once a frame misses neither.
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowInputTest, KeysReachTheKeyQueriesOnce) {
  WindowEvents e;
  // The last field marks a repeat; only the 'a' entry has it set.
  e.keysDown = {{' ', ' ', false}, {'e', 'e', false}, {'a', 'a', true}, {'b', 'b', false}, {1073741906, 0, false}};
  mouse.Feed(e);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "a held key's repeats are not presses";
  world.Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(WindowInputTest, AClickOnTheStartButtonRemovesTheOverlay) {
  MakeStartOverlay();
  // A click beside the button leaves the overlay.
  mouse.Feed(Events({Mouse(true, {10, 10}), Mouse(false, {10, 10})}, {10, 10}));
  // Press and release came in one batch and are seen on successive frames, so a click needs two
  // frames to run its course.
  world.Frames(2);
  EXPECT_TRUE(overlay->activeSelf());

  const glm::ivec2 at = ButtonCentre();
  mouse.Feed(Events({Mouse(true, at)}, at));
  world.Frame();
  EXPECT_TRUE(overlay->activeSelf()) << "a button fires on release";
  mouse.Feed(Events({Mouse(false, at)}, at));
  world.Frame();
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(WindowInputTest, TheButtonFollowsTheWindowsSize) {
  // Both sizes are set before the overlay is laid out. The anchor (0.5, 0.3) then puts the centre
  // at 540 * 0.5 = 270 and 960 * 0.3 = 288.
  UI::SetScreenSize({540, 960});
  mouse.SetWindowSize({540, 960});
  MakeStartOverlay();
  const glm::ivec2 at = ButtonCentre();
  EXPECT_NEAR(at.x, 270, 1);
  EXPECT_NEAR(at.y, 288, 1);
  mouse.Feed(Events({Mouse(true, at), Mouse(false, at)}, at));
  world.Frames(2);
  EXPECT_FALSE(overlay->activeSelf());
}

// Scenes and input scripts speak of the 1080 x 1920 reference screen; a window of any size maps onto it, so a
// swipe across half the window moves the pointer as far as a scripted swipe across half the reference screen.
TEST_F(WindowInputTest, PositionsAreMappedOntoTheReferenceScreen) {
  struct Case {
    glm::ivec2 window, from, to;
    Vec2 expectedFrom, expectedTo;
  } cases[] = {
      {{540, 960}, {270, 480}, {405, 480}, {540, 960}, {810, 960}},      // half the size: twice the distance
      {{1080, 1920}, {100, 700}, {300, 700}, {100, 700}, {300, 700}},    // the reference itself: unchanged
      {{720, 960}, {0, 0}, {720, 960}, {0, 0}, {1080, 1920}},            // another shape: corner to corner
  };
  // Width and height scale separately: in the 720 x 960 window x grows by 1.5 and y by 2. The
  // release at the end of a round lets the next one begin with a fresh press.
  for (const Case& c : cases) {
    mouse.SetWindowSize(c.window);
    mouse.Feed(Events({Mouse(true, c.from)}, c.from));
    world.Frame();
    EXPECT_EQ(Input::mousePosition(), c.expectedFrom) << c.window.x << "x" << c.window.y;
    mouse.Feed(Events({}, c.to));
    world.Frame();
    EXPECT_EQ(Input::mousePosition(), c.expectedTo) << c.window.x << "x" << c.window.y;
    mouse.Feed(Events({Mouse(false, c.to)}, c.to));
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), c.expectedTo);
  }
}

TEST_F(WindowInputTest, APressTakenByTheFilterNeverReachesTheGame) {
  MakeStartOverlay();
  const glm::ivec2 at = ButtonCentre();
  int taken = 0;
  // Only presses above 1000 are counted. The count ends at 1 although the release is at the same
  // height, so the filter is not asked about releases.
  mouse.SetPressFilter([&](Vec2 p) { return p.y > 1000 && ++taken; });  // a panel over the top half
  mouse.Feed(Events({Mouse(true, {at.x, 1500})}, {at.x, 1500}));
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  mouse.Feed(Events({Mouse(false, {at.x, 1500})}, {at.x, 1500}));
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "its release is swallowed too";
  EXPECT_EQ(taken, 1);

  // Presses elsewhere go on as usual.
  mouse.Feed(Events({Mouse(true, at), Mouse(false, at)}, at));
  world.Frames(2);
  EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
}  // namespace rt
