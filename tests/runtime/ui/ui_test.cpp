/*
 * Drives the user interface as a running game would: tests build canvases and elements in a test
 * world, feed pointer events or call the UI functions, run frames, and look at presses,
 * rectangles, draw lists and log messages. The UITest fixture holds the world and the helpers that
 * build elements. Input is timed for the next frame, and the frame then lays out and handles it,
 * so a new button needs a frame before it is tapped. The number tests at the end work without a
 * world and restore the formatting locale when done.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>

#include "runtime/assets/registry.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/number_format.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace rt {
namespace {

using testing_support::TestWorld;

// Counts presses; its operation is what buttons bind to by name.
class PressCounter : public Component {
 public:
  int presses = 0;
  void Count() { ++presses; }
};
// Bindings hold the component and operation as strings, so both names must be registered for a
// button to reach Count.
RT_REGISTER_COMPONENT(PressCounter) { type.Operation("Count", &PressCounter::Count); }

class UITest : public ::testing::Test {
 protected:

  SceneObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    SceneObject* o = world.Object(name);
    // Canvases with a higher sorting order are drawn later and get the pointer first.
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  SceneObject* MakeRect(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pivot, Vec2 offset,
                        Vec2 size) {
    SceneObject* o = world.Object(name, parent);
    auto* r = o->AddComponent<UIRect>();
    // The anchor is a fraction of the parent's rectangle, the pivot a fraction of the element's
    // own. The offset leads from the anchor point to the pivot point, in layout units.
    r->SetAnchor(anchor);
    r->SetPivot(pivot);
    r->SetOffset(offset);
    r->SetSize(size);
    return o;
  }
  // A button bound by name to `counter`'s Count, centred at `at` with `size` in layout units.
  Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size, PressCounter* counter) {
    // The anchor is the parent's zero corner and the pivot the middle, so `at` is the centre. At
    // (300, 300) with size (200, 200) and scale 1, the button covers 200 to 400 on both axes.
    SceneObject* o = MakeRect(name, parent, {0, 0}, {0.5f, 0.5f}, at, size);
    auto* b = o->AddComponent<Button>();
    b->onClick.push_back({Ref<SceneObject>(&counter->object()), "PressCounter", "Count"});
    return b;
  }
  void Tap(Vec2 at) {
    // Press and release go into separate frames, so the interface sees the button held for a frame
    // before it is let go.
    world.input().PointerDown(world.nextFrameTime(), at);
    world.Frame();
    world.input().PointerUp(world.nextFrameTime(), at);
    world.Frame();
  }

  // The test framework makes a new fixture for each test, so no objects carry over from one to the
  // next.
  TestWorld world;
};

struct PlacementCase {
  Vec2 screen;
  Vec2 anchor, pivot, offset, size;
  // The expected corners, in screen pixels; the offset and size above are in layout units.
  Vec2 min, max;
};

TEST_F(UITest, RectanglesArePlacedByAnchorPivotOffsetAndCanvasScale) {
  // In the first case the anchor is the screen corner (1080, 1920); the offset puts the pivot,
  // here the upper right corner, at (1070, 1910), and the size leads back to (870, 1810). In the
  // last the scale is 0.5: the offset (20, 40) becomes (10, 20), and the size (100, 50) adds (50,
  // 25) to give (60, 45).
  const PlacementCase cases[] = {
      // top-right corner, 10 units in from both edges
      {{1080, 1920}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810}, {1070, 1910}},
      {{1080, 1920}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910}, {590, 1010}},
      // half the reference resolution: everything at half scale
      {{540, 960}, {0, 0}, {0, 0}, {20, 40}, {100, 50}, {10, 20}, {60, 45}},
  };
  for (const auto& c : cases) {
    UI::SetScreenSize(c.screen);
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* r = MakeRect("Box", canvas, c.anchor, c.pivot, c.offset, c.size);
    UI::Layout();
    const ScreenRect& got = r->GetComponent<UIRect>()->screenRect();
    EXPECT_FLOAT_EQ(got.min.x, c.min.x);
    EXPECT_FLOAT_EQ(got.min.y, c.min.y);
    EXPECT_FLOAT_EQ(got.max.x, c.max.x);
    EXPECT_FLOAT_EQ(got.max.y, c.max.y);
    Destroy(canvas);
    // Destroy takes effect at the frame's end, so the next case starts without the old canvas.
    world.Frame();
  }
}

TEST_F(UITest, ChildRectanglesAnchorToTheirParentAndStretchFillsIt) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 200}, {400, 300});
  // The panel covers (100, 200) to (500, 500). Anchor (1, 0) is its corner (500, 200), and with
  // pivot (1, 0) the child extends 50 to the left and 50 up from there.
  SceneObject* child = MakeRect("Child", panel, {1, 0}, {1, 0}, {0, 0}, {50, 50});
  SceneObject* fill = MakeRect("Fill", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  // Stretching makes the rectangle follow the parent's size; its own size of zero does not count.
  fill->GetComponent<UIRect>()->SetStretch(true);
  UI::Layout();
  ScreenRect c = child->GetComponent<UIRect>()->screenRect();
  EXPECT_EQ(c.min, Vec2(450, 200));
  EXPECT_EQ(c.max, Vec2(500, 250));
  ScreenRect f = fill->GetComponent<UIRect>()->screenRect();
  EXPECT_EQ(f.min, Vec2(100, 200));
  EXPECT_EQ(f.max, Vec2(500, 500));
}

TEST_F(UITest, ATapReachesOnlyTheTopMostShownButton) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  auto* lowCounter = world.Object("LowCounter")->AddComponent<PressCounter>();
  auto* hiddenCounter = world.Object("HiddenCounter")->AddComponent<PressCounter>();
  // The higher sorting order wins although its canvas comes first in the scene.
  SceneObject* top = MakeCanvas("Top", 5);
  SceneObject* low = MakeCanvas("Low", 0);
  SceneObject* hidden = MakeCanvas("Hidden", 9);
  MakeButton("B", top, {300, 300}, {200, 200}, counter);
  MakeButton("B", low, {300, 300}, {200, 200}, lowCounter);
  MakeButton("B", hidden, {300, 300}, {200, 200}, hiddenCounter);
  // This canvas has the highest order of the three, so it would take the tap if hidden canvases
  // were not passed over.
  hidden->SetActive(false);
  world.Frame();

  Tap({300, 300});
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(lowCounter->presses, 0);
  EXPECT_EQ(hiddenCounter->presses, 0);

  // With the top canvas hidden the lower button is reached; a tap beside both reaches none.
  top->SetActive(false);
  Tap({300, 300});
  Tap({700, 700});
  // The counts run on from the first tap: the top button gains nothing, and the lower one has its
  // first press.
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(lowCounter->presses, 1);
}

TEST_F(UITest, AButtonFiresOnlyWhenThePressEndsOverIt) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  SceneObject* canvas = MakeCanvas("Canvas");
  MakeButton("B", canvas, {300, 300}, {200, 200}, counter);
  world.Frame();
  // The drag starts on the button and is released far off it. The run of half a second is longer
  // than the drag, so the release has been handled when the count is read.
  world.input().Drag(world.nextFrameTime(), {300, 300}, {900, 900}, 0.2);
  world.RunFor(0.5);
  EXPECT_EQ(counter->presses, 0);
  // The reverse: released over the button, but the press began elsewhere, so it does not count
  // either.
  world.input().Drag(world.nextFrameTime(), {900, 900}, {300, 300}, 0.2);
  world.RunFor(0.5);
  EXPECT_EQ(counter->presses, 0);
}

TEST_F(UITest, ButtonsArePressedByPathFromCodeAndFromScriptedInput) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  SceneObject* canvas = MakeCanvas("Canvas");
  Button* b = MakeButton("Go", canvas, {300, 300}, {200, 200}, counter);
  int listened = 0;
  // A listener added from code is called along with the bindings from data, not in their place.
  b->AddListener([&] { ++listened; });

  EXPECT_TRUE(UI::PressButton("Canvas/Go"));
  // The direct call above presses at once; this one is queued and takes effect in the next frame.
  world.input().Button(world.nextFrameTime(), "Canvas/Go");
  world.Frame();
  EXPECT_EQ(counter->presses, 2);
  EXPECT_EQ(listened, 2);

  // What a player could not press cannot be pressed by path either; each refusal says why.
  b->interactable = false;
  EXPECT_FALSE(UI::PressButton("Canvas/Go"));
  EXPECT_TRUE(world.log().Contains("not interactable"));
  // Restored first, so that the next refusal can only come from the hidden canvas.
  b->interactable = true;
  canvas->SetActive(false);
  EXPECT_FALSE(UI::PressButton("Canvas/Go"));
  EXPECT_FALSE(UI::PressButton("Canvas/Nothing"));
  EXPECT_TRUE(world.log().Contains("no object at 'Canvas/Nothing'"));
  EXPECT_EQ(counter->presses, 2);
}

TEST_F(UITest, ABindingToAMissingComponentOrObjectWarnsAndCallsTheRest) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  SceneObject* other = world.Object("Other");
  SceneObject* canvas = MakeCanvas("Canvas");
  Button* b = MakeButton("Go", canvas, {300, 300}, {200, 200}, counter);
  // Both broken bindings are put in front of the good one, so the press has to get past them to
  // reach the counter.
  b->onClick.insert(b->onClick.begin(), {Ref<SceneObject>(other), "PressCounter", "Count"});
  SceneObject* doomed = world.Object("Doomed");
  b->onClick.insert(b->onClick.begin(), {Ref<SceneObject>(doomed), "PressCounter", "Count"});
  Destroy(doomed);
  // The frame completes the destruction, which leaves the binding with a reference to an object
  // that no longer exists.
  world.Frame();

  // The press still counts as made, although two of its three bindings could not be called.
  EXPECT_TRUE(UI::PressButton("Canvas/Go"));
  EXPECT_EQ(counter->presses, 1);
  EXPECT_TRUE(world.log().Contains("no PressCounter on 'Other'"));
  EXPECT_TRUE(world.log().Contains("is gone"));
}

TEST_F(UITest, ButtonBindingsReadFromSceneDataAndRejectUnknownOperations) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  const ComponentType* type = Registry::Get().Find("Button");
  ASSERT_NE(type, nullptr);
  FieldContext ctx;
  ctx.resolve = [&](const std::string& path) { return world.scene().Find(path); };
  // The place of the field in the scene file. The reader adds the entry's index to it in error
  // messages, which the check for "/0" below relies on.
  ctx.pointer = "/objects/0/components/0/onClick";
  // A button attached to no object is enough, because the field reads into and writes from the
  // component alone.
  Button button;
  Json good = Json::array({{{"target", "Counter"}, {"component", "PressCounter"}, {"operation", "Count"}}});
  ASSERT_TRUE(type->FindField("onClick")->read(button, good, ctx)) << ctx.error;
  ASSERT_EQ(button.onClick.size(), 1u);
  EXPECT_EQ(button.onClick[0].target.get(), &counter->object());
  // Writing must give back the very data that was read, with the target as its path again.
  EXPECT_EQ(type->FindField("onClick")->write(button), good);

  Json bad = Json::array({{{"target", "Counter"}, {"component", "PressCounter"}, {"operation", "Explode"}}});
  // The operation is looked up while reading, so a misspelt name is reported on loading and not at
  // the first press.
  EXPECT_FALSE(type->FindField("onClick")->read(button, bad, ctx));
  EXPECT_NE(ctx.error.find("/objects/0/components/0/onClick/0"), std::string::npos) << ctx.error;
  EXPECT_NE(ctx.error.find("Explode"), std::string::npos) << ctx.error;
}

TEST_F(UITest, APressThatBeganOnTheInterfaceIsNotTheGamesToTake) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  SceneObject* canvas = MakeCanvas("Canvas");
  MakeButton("B", canvas, {300, 300}, {200, 200}, counter);
  world.Frame();
  // With no press yet, the pointer is not the interface's.
  EXPECT_FALSE(UI::PointerOverUI());

  world.input().PointerDown(world.nextFrameTime(), {300, 300});
  world.Frame();
  EXPECT_TRUE(UI::PointerOverUI());
  // Dragged off the button: still the interface's press, not a game drag.
  world.input().PointerMove(world.nextFrameTime(), {900, 900});
  world.Frame();
  EXPECT_TRUE(UI::PointerOverUI());
  world.input().PointerUp(world.nextFrameTime(), {900, 900});
  world.Frame();

  world.input().PointerDown(world.nextFrameTime(), {900, 900});
  world.Frame();
  EXPECT_FALSE(UI::PointerOverUI());
  // The press began beside the button, so moving onto it does not hand it to the interface.
  // Ownership is settled where the pointer goes down and lasts until it comes up.
  world.input().PointerMove(world.nextFrameTime(), {300, 300});
  world.Frame();
  EXPECT_FALSE(UI::PointerOverUI());
}

TEST_F(UITest, ABlockingImageStopsTheTapFromReachingTheButtonBelow) {
  auto* counter = world.Object("Counter")->AddComponent<PressCounter>();
  SceneObject* canvas = MakeCanvas("Canvas");
  MakeButton("B", canvas, {300, 300}, {200, 200}, counter);
  // Made after the button in the same canvas, so it lies above it, and it is as large as the whole
  // screen.
  SceneObject* cover = MakeRect("Cover", canvas, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
  auto* image = cover->AddComponent<UIImage>();
  world.Frame();
  Tap({300, 300});
  EXPECT_EQ(counter->presses, 1);  // a plain image lets the pointer through
  image->raycastTarget = true;
  Tap({300, 300});
  EXPECT_EQ(counter->presses, 1);
  // Asked after the release: the cover took this tap, so the last frame still counts the pointer
  // as the interface's.
  EXPECT_TRUE(UI::PointerOverUI());
}

TEST_F(UITest, SliderValueRoundTripsThroughCodeSceneDataAndThePointer) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeRect("Slider", canvas, {0, 0}, {0, 0}, {100, 100}, {400, 40});
  auto* slider = o->AddComponent<Slider>();
  slider->minValue = 0.1f;
  slider->maxValue = 2.1f;
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });

  slider->SetValue(0.35f);
  EXPECT_FLOAT_EQ(slider->value(), 0.35f);
  slider->SetValue(0.35f);  // no change, no call
  // Out of range: held to the maximum of 2.1, and the listener hears that value, not 9.
  slider->SetValue(9);
  EXPECT_FLOAT_EQ(slider->value(), 2.1f);
  EXPECT_EQ(heard, (std::vector<float>{0.35f, 2.1f}));

  // Scene data: written and read back into a fresh slider gives the same value.
  const ComponentType* type = Registry::Get().Find("Slider");
  Slider copy;
  FieldContext ctx;
  // Goes through all the registered fields, writing from one slider and reading into the other. A
  // failure stops the test, since the comparison after it would mean nothing.
  for (const auto& f : type->fields) ASSERT_TRUE(f.read(copy, f.write(*slider), ctx)) << f.name << ctx.error;
  EXPECT_FLOAT_EQ(copy.value(), 2.1f);

  // The pointer: a press at a quarter of the width, dragged to three quarters.
  world.Frame();
  // The slider covers x from 100 to 500, so 200 is a quarter of the way: 0.1 + 0.25 * 2 = 0.6. At
  // 400 it is three quarters: 0.1 + 0.75 * 2 = 1.6.
  world.input().Drag(world.nextFrameTime(), {200, 120}, {400, 120}, 0.1, 2);
  world.Frame();
  // After one frame only the press has been handled: the value jumps to the pointer at once,
  // without waiting for a move.
  EXPECT_NEAR(slider->value(), 0.6f, 1e-5);
  world.RunFor(0.3);
  EXPECT_NEAR(slider->value(), 1.6f, 1e-5);
  EXPECT_NEAR(heard.back(), 1.6f, 1e-5);
}

TEST_F(UITest, ImageFillStaysWithinZeroAndOne) {
  UIImage image;
  // Pairs of input and expected fill. NaN is listed because it compares false with both limits, so
  // a plain clamp could let it through; it has to become 0.
  const std::pair<float, float> cases[] = {{0.75f, 0.75f}, {-1, 0}, {2, 1}, {std::nanf(""), 0}};
  for (auto [in, out] : cases) {
    image.SetFillAmount(in);
    EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
  }
}

TEST_F(UITest, EachFrameLaysOutWhatChangedSinceTheLast) {
  // Game code sets the rectangles' fields between frames; each change shows at the next frame.
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 200}, {400, 300});
  SceneObject* child = MakeRect("Child", panel, {1, 0}, {1, 0}, {0, 0}, {50, 50});
  SceneObject* hidden = MakeRect("Hidden", canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  hidden->SetActive(false);
  UIRect* p = panel->GetComponent<UIRect>();
  UIRect* c = child->GetComponent<UIRect>();
  UIRect* h = hidden->GetComponent<UIRect>();
  struct Change {
    const char* what;
    std::function<void()> make;
    // Where the child must be after the frame that follows the change.
    ScreenRect child;
  };
  // The changes add up. With the parent's offset at zero, its right edge is at 400, so the 50 wide
  // child starts at 350, and at 300 once it is 100 wide. Half the screen halves everything, and
  // halving the reference resolution too brings the scale back to 1. A rectangle set by hand lasts
  // only until the next layout. An offset on a stretched child shifts it whole, from 0 to 400 to
  // 10 to 410.
  const Change changes[] = {
      {"nothing", [] {}, {{450, 200}, {500, 250}}},
      {"the parent's offset", [&] { p->SetOffset({0, 0}); }, {{350, 0}, {400, 50}}},
      {"the child's size", [&] { c->SetSize({100, 50}); }, {{300, 0}, {400, 50}}},
      {"the child stretched", [&] { c->SetStretch(true); }, {{0, 0}, {400, 300}}},
      {"the screen", [&] { UI::SetScreenSize({540, 960}); }, {{0, 0}, {200, 150}}},
      {"the canvas's design", [&] { canvas->GetComponent<Canvas>()->referenceResolution = {540, 960}; },
       {{0, 0}, {400, 300}}},
      {"its place set by hand", [&] { c->SetScreenRect({{1, 1}, {2, 2}}); }, {{0, 0}, {400, 300}}},
      // A change outside the layout leaves it as it was, and the next change inside still shows.
      {"a hidden rectangle's size", [&] { h->SetSize({20, 20}); }, {{0, 0}, {400, 300}}},
      {"the child's offset after it", [&] { c->SetOffset({10, 0}); }, {{10, 0}, {410, 300}}},
      {"the same offset again", [&] { c->SetOffset({10, 0}); }, {{10, 0}, {410, 300}}},
      {"the parent's size", [&] { p->SetSize({200, 100}); }, {{10, 0}, {210, 100}}},
  };
  for (const Change& change : changes) {
    change.make();
    // No explicit call to the layout: the frame itself has to notice what changed.
    world.Frame();
    EXPECT_EQ(c->screenRect().min, change.child.min) << change.what;
    EXPECT_EQ(c->screenRect().max, change.child.max) << change.what;
  }
  ScreenRect rect;
  panel->SetActive(false);
  world.Frame();
  EXPECT_FALSE(UI::ScreenRectOf("Canvas/Panel/Child", rect)) << "a hidden panel takes its children with it";
  panel->SetActive(true);
  world.Frame();
  // Shown again, the child is laid out again, without any of its own fields having changed.
  EXPECT_TRUE(UI::ScreenRectOf("Canvas/Panel/Child", rect));
}

TEST_F(UITest, DrawListFollowsCanvasOrderAndSkipsHiddenElements) {
  // The front canvas is created first, so an order by creation would give the wrong result here.
  SceneObject* front = MakeCanvas("Front", 1);
  SceneObject* back = MakeCanvas("Back", 0);
  world.Object("Label", front)->AddComponent<Text>()->text = "Level 3";
  world.Object("Bar", back)->AddComponent<UIImage>();
  SceneObject* gone = world.Object("Gone", back);
  gone->AddComponent<UIImage>();
  gone->SetActive(false);
  UI::Layout();
  auto items = UI::DrawItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].object->name, "Bar");
  // The kind is asserted before the text is read, since only a text item is sure to have one.
  ASSERT_EQ(items[1].kind, UIDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text->text, "Level 3");
}

TEST_F(UITest, EveryLayoutListsWhatIsShownThen) {
  SceneObject* first = MakeCanvas("First");
  SceneObject* second = MakeCanvas("Second");  // the same sorting order: laid out in the order found
  SceneObject* one = world.Object("One", first);
  one->AddComponent<UIImage>();
  SceneObject* two = world.Object("Two", second);
  two->AddComponent<UIImage>();
  // The names of the drawn objects from back to front, taken from the most recent layout.
  auto drawn = [] {
    std::vector<std::string> names;
    for (const UIDrawItem& item : UI::DrawItems()) names.push_back(item.object->name.str());
    return names;
  };
  world.Frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"One", "Two"}));

  // Between two frames one element goes, one is hidden and two come, one of them in the place of the gone one.
  Destroy(one);
  two->SetActive(false);
  // This frame completes the removal of the first element before its successor is added.
  world.Frame();
  world.Object("Three", first)->AddComponent<UIImage>();
  world.Object("Four", second)->AddComponent<UIImage>();
  world.Frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Three", "Four"}));
  // The canvases were equal until now; the lower order moves the second one behind the first.
  second->GetComponent<Canvas>()->sortingOrder = -1;
  world.Frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Four", "Three"}));
  // A canvas moved inside another is laid out as part of it, after its new parent's own elements; switched off, it
  // is gone from the list, and back on its own once it is a root again.
  second->transform.SetParent(&first->transform);
  // Inside another canvas its own order of -1 no longer counts, so its element moves from first
  // back to last.
  world.Frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Three", "Four"}));
  second->GetComponent<Canvas>()->SetEnabled(false);
  // The canvas stays switched off as it becomes a root, so its element is still missing in the
  // next frame.
  second->transform.SetParent(nullptr);
  world.Frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Three"}));
  second->GetComponent<Canvas>()->SetEnabled(true);
  world.Frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Four", "Three"}));
  ScreenRect rect;
  EXPECT_FALSE(UI::ScreenRectOf("First/One", rect)) << "a destroyed element is no longer laid out";
  EXPECT_TRUE(UI::ScreenRectOf("First/Three", rect));
}

TEST_F(UITest, CanvasObserversHearShowAndHide) {
  std::vector<std::pair<std::string, bool>> heard;
  int id = UI::AddCanvasObserver([&](const Canvas& c, bool shown) { heard.emplace_back(c.name(), shown); });
  // Adding the canvas to an active object already counts as showing it, which is the first of the
  // three events expected below.
  SceneObject* win = MakeCanvas("Win");
  win->SetActive(false);
  win->SetActive(true);
  // The observer writes to a local list through a reference, so it has to be removed before the
  // test returns. The last hiding shows that it hears nothing more.
  UI::RemoveCanvasObserver(id);
  win->SetActive(false);
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"Win", true}, {"Win", false}, {"Win", true}}));
}

// A locale that writes numbers the German way, whatever the machine has installed.
struct CommaDecimals : std::numpunct<char> {
  // Only the decimal point is replaced; the other number rules stay as the base class has them.
  char do_decimal_point() const override { return ','; }
};

TEST(NumberFormatTest, TwoDecimalsWithTheLocalesSeparator) {
  NumberFormat::SetLocale(std::locale::classic());
  EXPECT_EQ(NumberFormat::Fixed(0.35), "0.35");
  EXPECT_EQ(NumberFormat::Fixed(2), "2.00");
  // The second argument is the number of decimals, two when it is left out.
  EXPECT_EQ(NumberFormat::Fixed(1.005f, 1), "1.0");
  // The locale takes over the new facet and deletes it with its last copy, so nothing here needs
  // to free it.
  NumberFormat::SetLocale(std::locale(std::locale::classic(), new CommaDecimals));
  EXPECT_EQ(NumberFormat::Fixed(0.35), "0,35");
  // The setting is shared by all callers of NumberFormat, so a comma left in place would show up
  // in later tests.
  NumberFormat::ResetLocale();
}

TEST(NumberFormatTest, AnUnknownLocaleFallsBackToPlainDecimals) {
  // Made before the call, so that it catches the message about the unknown name.
  MemoryLog log;
  EXPECT_FALSE(NumberFormat::SetLocale("xx_NOWHERE.UTF-8"));
  EXPECT_EQ(NumberFormat::Fixed(1.5), "1.50");
  EXPECT_TRUE(log.Contains("xx_NOWHERE"));
  NumberFormat::ResetLocale();
}

}  // namespace
}  // namespace rt
