/*
 * Steps a small test world and inspects what the scene renderer asks to be drawn, without
 * comparing pixels. The fixture holds the world and a NullRenderer; each test puts a SceneRenderer
 * on that renderer, sets up objects and calls Frame or Frames on the world. No test calls a draw
 * method: stepping the world makes the live SceneRenderer fill the draw list and frame description
 * that the checks read. Those reflect the latest frame, so a changed object or screen size needs
 * another step before it can be checked.
 */
#include <gtest/gtest.h>

#include "runtime/camera/camera.h"
#include "runtime/camera/camera_brain.h"
#include "runtime/camera/virtual_camera.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/render/scene_renderer.h"
#include "runtime/rope/rope_solver.h"
#include "runtime/services/review_client.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace rt {
namespace {

using testing_support::TestWorld;

// The fourth column of a model matrix is its translation, which is where the shape's own origin
// lands.
glm::vec3 Centre(const glm::mat4& m) { return glm::vec3(m[3]); }
// The length of each basis column is the scale along that axis; a rotation would not change it.
glm::vec3 AxisLengths(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

class SceneRendererTest : public ::testing::Test {
 protected:

  // Returns the component rather than the object, so tests can set size, colour or offset on it
  // and reach the object through object().
  MeshRenderer* Mesh(const std::string& name, Vec3 at, MeshKind kind = MeshKind::Box, SceneObject* parent = nullptr) {
    SceneObject* o = world.Object(name, parent);
    o->transform.SetPosition(at);
    auto* m = o->AddComponent<MeshRenderer>();
    m->mesh = kind;
    return m;
  }
  // A label anchored in a corner of a full-screen canvas, in layout units of a 1080 x 1920 design.
  Text* Label(const std::string& text, Vec2 anchor, TextAlignment alignment) {
    SceneObject* canvas = world.Object("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = world.Object("Label", canvas);
    auto* r = o->AddComponent<UIRect>();
    // Anchor and pivot are the same point, so the label's own corner sits on the matching corner
    // of the canvas. With {0, 1} the 400 x 100 rectangle hangs from the top left, inside the
    // screen.
    r->SetAnchor(anchor);
    r->SetPivot(anchor);
    r->SetSize({400, 100});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->alignment = alignment;
    return t;
  }

  TestWorld world;
  // SceneRenderers are locals of the test bodies, so they are destroyed before this renderer and
  // the world they work with.
  NullRenderer null;
};

TEST_F(SceneRendererTest, DrawsShownMeshesOnlyWithTheirPoseOffsetAndSize) {
  SceneRenderer scene(null, {800, 600});
  MeshRenderer* box = Mesh("Box", {1, 2, 3});
  box->object().transform.SetLocalScale({2, 1, 1});
  box->size = {1, 3, 1};
  box->offset = {0, 1, 0};
  box->color = {1, 0, 0, 1};
  // Three ways to be hidden follow: an inactive object, a disabled component, and an active object
  // under an inactive parent.
  Mesh("Hidden", {0, 0, 0})->object().SetActive(false);
  Mesh("Off", {0, 0, 0})->SetEnabled(false);
  SceneObject* hiddenParent = world.Object("HiddenParent");
  hiddenParent->SetActive(false);
  Mesh("UnderHidden", {0, 0, 0}, MeshKind::Sphere, hiddenParent);
  world.Frame();

  const DrawList& list = null.drawList();
  ASSERT_EQ(list.meshes.size(), 1u);
  const MeshDraw& d = list.meshes[0];
  EXPECT_EQ(d.shape, Primitive::Box);
  EXPECT_EQ(d.colour, glm::vec4(1, 0, 0, 1));
  // The offset is in the object's local space, so the object's x scale does not touch a y offset.
  EXPECT_NEAR(glm::distance(Centre(d.model), glm::vec3(1, 3, 3)), 0, 1e-5);
  // Object scale and mesh size multiply per axis: (2, 1, 1) times (1, 3, 1) gives (2, 3, 1).
  EXPECT_NEAR(glm::distance(AxisLengths(d.model), glm::vec3(2, 3, 1)), 0, 1e-5);
  EXPECT_EQ(null.frame().size, glm::ivec2(800, 600));
  EXPECT_EQ(scene.framesDrawn(), 1);
}

TEST_F(SceneRendererTest, SizeIsTheExtentOfEveryShape) {
  // The unit shapes differ (capsules stand 2 high, planes are 10 wide); size always means metres.
  struct Case {
    MeshKind kind;
    Primitive shape;
    glm::vec3 scale;
  };
  // The scale is the wanted size divided by the unit shape's extent. For size {2, 4, 6} a capsule
  // gets 4 / 2 = 2 in y, and a plane gets 2 / 10 = 0.2 and 6 / 10 = 0.6, while its flat y axis
  // keeps scale 1.
  const Case cases[] = {{MeshKind::Box, Primitive::Box, {2, 4, 6}},
                        {MeshKind::Sphere, Primitive::Sphere, {2, 4, 6}},
                        {MeshKind::Capsule, Primitive::Capsule, {2, 2, 6}},
                        {MeshKind::Cylinder, Primitive::Cylinder, {2, 2, 6}},
                        {MeshKind::Plane, Primitive::Plane, {0.2f, 1, 0.6f}}};
  SceneRenderer scene(null);
  for (const Case& c : cases) Mesh("M", {0, 0, 0}, c.kind)->size = {2, 4, 6};
  world.Frame();
  // The loop below pairs draws with cases by index, so it relies on meshes being drawn in the
  // order they were created.
  ASSERT_EQ(null.drawList().meshes.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(null.drawList().meshes[i].shape, cases[i].shape) << i;
    EXPECT_NEAR(glm::distance(AxisLengths(null.drawList().meshes[i].model), cases[i].scale), 0, 1e-5) << i;
  }
}

TEST_F(SceneRendererTest, WaterIsAMovingSurfaceOnTopOfItsVolume) {
  SceneRenderer scene(null);
  MeshRenderer* water = Mesh("Water", {0, -20, 50});
  water->water = true;
  water->size = {40, 4, 20};
  world.Frame();
  ASSERT_EQ(null.drawList().meshes.size(), 1u);
  const MeshDraw& d = null.drawList().meshes[0];
  EXPECT_TRUE(d.water);
  EXPECT_FALSE(d.castsShadow);
  EXPECT_EQ(d.shape, Primitive::Plane);
  // The surface lies half the volume's height above its centre: -20 + 4 / 2 = -18.
  EXPECT_NEAR(Centre(d.model).y, -18, 1e-5);
  // Planes are 10 wide, so 40 x 20 metres becomes a scale of 4 and 2.
  EXPECT_NEAR(glm::distance(AxisLengths(d.model), glm::vec3(4, 1, 2)), 0, 1e-5);
}

TEST_F(SceneRendererTest, ViewsFromTheMainCameraAndFromTheBrainsLiveCamera) {
  SceneRenderer scene(null, {640, 480});
  SceneObject* main = world.Object("Main Camera");
  main->SetTag("MainCamera");
  main->transform.SetPosition({0, 5, -10});
  auto* camera = main->AddComponent<Camera>();
  camera->fieldOfView = 50;
  world.Frame();
  EXPECT_EQ(null.frame().camera.position, glm::vec3(0, 5, -10));
  EXPECT_EQ(null.frame().camera.fieldOfView, 50);
  // Cameras follow the picture's size for their world-to-screen conversion.
  EXPECT_EQ(camera->pixelWidth, 640);
  EXPECT_EQ(camera->pixelHeight, 480);

  // A cut has no blend time, so a single frame is enough for the view to arrive at the virtual
  // camera.
  main->AddComponent<CameraBrain>()->defaultBlendStyle = CameraBlendStyle::Cut;
  SceneObject* rig = world.Object("Virtual");
  rig->transform.SetPosition({3, 20, 7});
  rig->AddComponent<VirtualCamera>()->fieldOfView = 35;
  world.Frame();
  EXPECT_NEAR(glm::distance(null.frame().camera.position, glm::vec3(3, 20, 7)), 0, 1e-4);
  EXPECT_NEAR(null.frame().camera.fieldOfView, 35, 1e-4);
}

TEST_F(SceneRendererTest, DrawsEveryRopeAsALine) {
  SceneRenderer scene(null);
  SceneObject* a = world.Object("A");
  SceneObject* b = world.Object("B");
  b->transform.SetPosition({4, 0, 0});
  SceneObject* ropes = world.Object("Ropes");
  ropes->SetActive(false);
  // The rope is described while its object is still inactive, so the solver already has it when
  // the object is switched on.
  ropes->AddComponent<RopeSolver>()->ropeDescs.push_back({Ref<SceneObject>(a), Ref<SceneObject>(b), 6, 0});
  ropes->SetActive(true);
  world.Frame();
  ASSERT_EQ(null.drawList().lines.size(), 1u);
  const LineDraw& line = null.drawList().lines[0];
  ASSERT_EQ(line.points.size(), 7u);
  // The rope's ends stay on their objects: A was left at the origin and B moved to x = 4.
  EXPECT_NEAR(glm::distance(line.points.front(), glm::vec3(0)), 0, 1e-3);
  EXPECT_NEAR(glm::distance(line.points.back(), glm::vec3(4, 0, 0)), 0, 1e-3);
}

TEST_F(SceneRendererTest, LabelsStayInTheirCornerWhenTheWindowResizes) {
  SceneRenderer scene(null, {1080, 1920});
  Label("LEVEL 7", {0, 1}, TextAlignment::TopLeft);
  world.Frame();
  // Searches the list anew on each call, so the checks after the resize see the new frame.
  // ADD_FAILURE does not leave the lambda, hence the static fallback that keeps the returned
  // reference valid.
  auto text = [&]() -> const UiDraw& {
    for (const UiDraw& d : null.drawList().ui)
      if (d.kind == UiDraw::Kind::Text) return d;
    ADD_FAILURE() << "no text drawn";
    static UiDraw none;
    return none;
  };
  EXPECT_EQ(text().text, "LEVEL 7");
  EXPECT_EQ(text().align, TextAlign::Left);
  EXPECT_NEAR(text().rect.position.x, 0, 1e-3);
  // The baseline sits one ascent below the top edge, at the canvas' scale.
  const float top = 1920 - text().rect.position.y;
  EXPECT_GT(top, 20);
  EXPECT_LT(top, 60);

  // Half the design size in both directions, so the canvas scale becomes 0.5 and distances from
  // the corner halve.
  scene.SetScreenSize({540, 960});
  world.Frame();
  EXPECT_NEAR(text().rect.position.x, 0, 1e-3);
  EXPECT_NEAR(960 - text().rect.position.y, top * 0.5f, 2);
  // The label sets no text size of its own; the 36 units expected at full scale come out as 18
  // pixels.
  EXPECT_NEAR(text().pixelSize, 36 * 0.5f, 1e-3);
}

TEST_F(SceneRendererTest, AlignmentPlacesTheTextInsideItsRectangle) {
  struct Case {
    TextAlignment alignment;
    TextAlign align;
    float x;  // of the anchor, in the 400 x 100 rectangle centred on a 1080 x 1920 screen
  };
  // The rectangle spans x from 340 to 740 and y from 910 to 1010, so left, centre and right
  // anchors fall at 340, 540 and 740.
  const Case cases[] = {{TextAlignment::TopLeft, TextAlign::Left, 340},
                        {TextAlignment::Center, TextAlign::Centre, 540},
                        {TextAlignment::BottomRight, TextAlign::Right, 740}};
  SceneRenderer scene(null);
  Text* label = Label("Go", {0.5f, 0.5f}, TextAlignment::Center);
  // Starts above any possible baseline so that the first case passes the downward check.
  float previousY = 1e9f;
  for (const Case& c : cases) {
    label->alignment = c.alignment;
    world.Frame();
    // One label must give one entry in every frame, which also shows that the list is rebuilt and
    // not added to.
    ASSERT_EQ(null.drawList().ui.size(), 1u);
    const UiDraw& d = null.drawList().ui[0];
    EXPECT_EQ(d.align, c.align);
    EXPECT_NEAR(d.rect.position.x, c.x, 1e-3);
    // Top, middle, bottom: the baseline goes down, and stays inside the rectangle.
    EXPECT_LT(d.rect.position.y, previousY);
    EXPECT_GT(d.rect.position.y, 910);
    EXPECT_LT(d.rect.position.y, 1010);
    previousY = d.rect.position.y;
  }
}

TEST_F(SceneRendererTest, HiddenCanvasesDrawNothingAndFillsAndSlidersShowTheirValue) {
  SceneRenderer scene(null);
  SceneObject* canvas = world.Object("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* bar = world.Object("Bar", canvas);
  bar->AddComponent<UIRect>()->SetSize({500, 40});
  auto* fill = bar->AddComponent<UIImage>();
  fill->SetFillAmount(0.25f);
  fill->color = {0, 1, 0, 1};
  SceneObject* sliderObject = world.Object("Slider", canvas);
  sliderObject->AddComponent<UIRect>()->SetSize({600, 60});
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 2;
  slider->SetValue(1.5f);
  world.Frame();

  const auto& ui = null.drawList().ui;
  ASSERT_GE(ui.size(), 4u);  // the bar, then the slider's track, fill and handle
  EXPECT_FLOAT_EQ(ui[0].fillAmount, 0.25f);
  EXPECT_EQ(ui[0].colour, glm::vec4(0, 1, 0, 1));
  // The slider's fill is its value's share of the range: (1.5 - 0) / (2 - 0) = 0.75.
  EXPECT_FLOAT_EQ(ui[2].fillAmount, 0.75f);
  const float handleCentre = ui[3].rect.position.x + ui[3].rect.size.x * 0.5f;
  // The handle is centred at that same share of the track's width, measured from the track's left
  // edge.
  EXPECT_NEAR(handleCentre, ui[1].rect.position.x + ui[1].rect.size.x * 0.75f, 1e-3);

  // Switching off the canvas must hide the bar and the slider beneath it, though both stay active
  // themselves.
  canvas->SetActive(false);
  world.Frame();
  EXPECT_TRUE(null.drawList().ui.empty());
}

TEST_F(SceneRendererTest, RatingPanelShowsWhileTheReviewFlowRuns) {
  SceneRenderer scene(null, {540, 960});
  ReviewClient client;
  // These settings are static and outlive the client, so the test resets them at its end.
  ReviewClient::settings().requestFrames = 1;
  auto request = client.RequestReviewFlow();
  world.Frames(3);
  ASSERT_TRUE(request->isDone());
  client.LaunchReviewFlow(*request->result());
  world.Frame();
  ASSERT_TRUE(ReviewClient::panelVisible());
  // Despite its name this looks for the panel's "Enjoying" text, not for stars.
  auto hasStars = [&] {
    for (const UiDraw& d : null.drawList().ui)
      if (d.kind == UiDraw::Kind::Text && d.text.find("Enjoying") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(hasStars());
  const UiRect panel = SceneRenderer::ReviewPanelRect({540, 960});
  EXPECT_GT(panel.size.x, 200);
  // The panel's right edge must stay within the narrow 540 pixel screen.
  EXPECT_LE(panel.position.x + panel.size.x, 540);

  ReviewClient::ClosePanel();
  // Closing the panel does not alter the list already recorded; the next frame draws without it.
  world.Frame();
  EXPECT_FALSE(hasStars());
  ReviewClient::ResetSettings();
}

}  // namespace
}  // namespace rt
