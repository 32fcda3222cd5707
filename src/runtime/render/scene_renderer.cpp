/*
 * Turns the running scenes into one recorded frame and has the renderer draw it. Meshes are
 * gathered into a retained list and submitted, then the ropes, the interface and the rating panel
 * are recorded; 2D draws keep their call order, so the panel lands on top. The screen size held
 * here feeds the interface layout, the cameras and the panel, which keeps them in agreement.
 * Construction registers the object with the current engine, which must stay alive while frames
 * are drawn.
 */
#include "runtime/render/scene_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/camera/camera.h"
#include "runtime/camera/camera_brain.h"
#include "runtime/loop/time.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/rope/rope_solver.h"
#include "runtime/services/review_client.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_draw.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_system.h"

namespace rt {
namespace {

Primitive ToPrimitive(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return Primitive::Box;
    case MeshKind::Sphere: return Primitive::Sphere;
    case MeshKind::Capsule: return Primitive::Capsule;
    case MeshKind::Cylinder: return Primitive::Cylinder;
    case MeshKind::Plane: return Primitive::Plane;
  }
  // A value outside the enumerators falls through the switch and is drawn as a box.
  return Primitive::Box;
}

// The scale that gives the unit primitive the mesh renderer's extent.
Vec3 UnitScale(MeshKind kind, const Vec3& size) {
  // A capsule with size.y 3 gets a y scale of 1.5, and a plane 25 wide gets an x scale of 2.5.
  // Boxes and spheres use their size unchanged.
  switch (kind) {
    case MeshKind::Capsule:
    case MeshKind::Cylinder: return {size.x, size.y * 0.5f, size.z};  // the unit one stands 2 high
    case MeshKind::Plane: return {size.x * 0.1f, 1.0f, size.z * 0.1f};  // the unit one is 10 x 10
    default: return size;
  }
}

UiRect ToUiRect(const ScreenRect& r, float cornerRadius = 0.0f) {
  return UiRect{r.min, r.size(), cornerRadius};
}

// The pen position on the first baseline that places a block of text as the alignment asks.
glm::vec2 TextAnchor(const ScreenRect& rect, TextAlignment alignment, const TextMetrics& m, TextAlign& align) {
  // The enumerators must run row by row from the top left: a value of 5 gives column 2 and row 1,
  // which is right and middle.
  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // top, middle, bottom
  align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Centre : TextAlign::Right;
  const float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x : rect.max.x;
  // y grows upward, so the baseline lies below the block's top by the ascent. In the middle row, a
  // centre at 100, a height of 40 and an ascent of 30 give a top of 120 and a baseline of 90.
  const float top = row == 0   ? rect.max.y
                    : row == 1 ? rect.center().y + m.height * 0.5f
                               : rect.min.y + m.height;
  return {x, top - m.ascent};
}

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, glm::ivec2 screen) : renderer_(renderer), screen_(screen) {
  engine_ = &Engine::Current();
  engine_->AddSystem(this);
  // Needs engine_ to be set already, since it visits both of the engine's scenes.
  SetScreenSize(screen);
}

SceneRenderer::~SceneRenderer() {
  // The stored pointer is compared before it is used, so an engine that has gone or been replaced
  // is left alone.
  if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
}

void SceneRenderer::SetScreenSize(glm::ivec2 pixels) {
  // Both sides stay at least one pixel, even for a zero or negative request.
  screen_ = glm::max(pixels, glm::ivec2(1));
  UI::SetScreenSize(Vec2(screen_));
  ApplyScreenSize(engine_->activeScene());
  ApplyScreenSize(engine_->persistentScene());
}

void SceneRenderer::ApplyScreenSize(Scene& scene) const {
  for (Camera* c : scene.FindObjectsOfType<Camera>(true)) c->SetScreenSize(screen_.x, screen_.y);
}

void SceneRenderer::SceneLoaded(Scene& scene) { ApplyScreenSize(scene); }

// The matrices multiply on the right, so a point of the primitive is scaled first, then shifted by
// the offset in the object's local space, then placed by the object's pose.
glm::mat4 SceneRenderer::ModelMatrix(const MeshRenderer& mesh) {
  glm::mat4 world = mesh.transform().localToWorldMatrix();
  if (mesh.water) {
    // The surface lies on the top face of a water volume.
    const float top = mesh.mesh == MeshKind::Plane ? 0.0f : mesh.size.y * 0.5f;
    // A water box with size.y 4 has its surface 2 above its offset centre.
    world = glm::translate(world, mesh.offset + Vec3(0, top, 0));
    return glm::scale(world, UnitScale(MeshKind::Plane, mesh.size));
  }
  world = glm::translate(world, mesh.offset);
  return glm::scale(world, UnitScale(mesh.mesh, mesh.size));
}

RenderCamera SceneRenderer::ViewOf(const Camera* camera) {
  RenderCamera view;
  if (!camera) return view;
  view.position = camera->transform().position();
  view.rotation = camera->transform().rotation();
  view.fieldOfView = camera->fieldOfView;
  // An active brain replaces position, rotation and field of view; the clip planes still come from
  // the camera.
  if (const CameraBrain* brain = camera->object().GetComponent<CameraBrain>(); brain && brain->isActiveAndEnabled()) {
    view.position = brain->output().position;
    view.rotation = brain->output().rotation;
    view.fieldOfView = brain->output().fieldOfView;
  }
  // Planes of 0 and 0 become 0.01 and 1.01, which keeps the near plane positive and the far one
  // beyond it.
  view.nearPlane = std::max(camera->nearClipPlane, 0.01f);
  view.farPlane = std::max(camera->farClipPlane, view.nearPlane + 1.0f);
  return view;
}

// On 1080 by 1920 both caps apply, giving 560 by 190 at x 260, y 711.4. On 500 by 400 the panel
// shrinks to 400 by 120.
UiRect SceneRenderer::ReviewPanelRect(glm::ivec2 screen) {
  const glm::vec2 s(screen);
  const float width = std::min(s.x * 0.8f, 560.0f);
  const float height = std::min(s.y * 0.3f, 190.0f);
  return UiRect{{(s.x - width) * 0.5f, s.y * 0.42f - height * 0.5f}, {width, height}, 18.0f};
}

void SceneRenderer::DrawFrame() {
  // Cameras made since the last load see the picture's size too.
  ApplyScreenSize(engine_->activeScene());
  ApplyScreenSize(engine_->persistentScene());
  FrameDesc frame;
  frame.size = screen_;
  frame.camera = ViewOf(Camera::main());
  frame.environment = style.environment;
  frame.time = static_cast<float>(Time::time());
  renderer_.BeginFrame(frame);
  // BeginFrame empties the renderer's list, not this one; without this clear, last frame's meshes
  // would be submitted again.
  scene_.Clear();
  for (Scene* scene : {&engine_->activeScene(), &engine_->persistentScene()})
    for (const auto& root : scene->roots()) DrawObjects(*root);
  renderer_.Submit(scene_);
  DrawRopes();
  DrawInterface();
  DrawReviewPanel();
  renderer_.EndFrame();
  ++frames_;
}

// Stopping at an inactive object skips its whole subtree, so testing activeSelf on the way down
// from the roots is enough.
void SceneRenderer::DrawObjects(const SceneObject& object) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components()) {
    const auto* mesh = dynamic_cast<const MeshRenderer*>(c.get());
    if (!mesh || !mesh->enabled() || mesh->destroyed()) continue;
    MeshDraw draw;
    // Has to match ModelMatrix, which scales water as a plane whatever its mesh kind.
    draw.shape = mesh->water ? Primitive::Plane : ToPrimitive(mesh->mesh);
    draw.model = ModelMatrix(*mesh);
    draw.colour = mesh->color;
    draw.water = mesh->water;
    draw.castsShadow = mesh->castShadows && !mesh->water;
    scene_.Add(draw);
  }
  for (const auto& child : object.children()) DrawObjects(*child);
}

// DrawLine takes its points by value, so the solver keeps its own. A disabled solver has cleared
// its ropes and adds nothing.
void SceneRenderer::DrawRopes() {
  for (Scene* scene : {&engine_->activeScene(), &engine_->persistentScene()})
    for (const RopeSolver* solver : scene->FindObjectsOfType<RopeSolver>())
      for (const Rope& rope : solver->ropes()) renderer_.DrawLine(rope.points, style.ropeWidth, style.ropeColour);
}

void SceneRenderer::DrawInterface() {
  UI::Layout();
  for (const UIDrawItem& item : UI::DrawItems()) DrawUiItem(item);
}

void SceneRenderer::DrawUiItem(const UIDrawItem& item) {
  switch (item.kind) {
    case UIDrawItem::Kind::Image: {
      const UIImage& image = *item.image;
      // A picture is drawn shape by shape, each tinted by the image's colour; fillAmount plays no
      // part in this branch.
      if (const Picture* picture = PictureOf(image)) {
        for (const PictureShape& s : picture->shapes)
          renderer_.DrawRect(PictureShapeRect(s, item.rect), s.color * image.color);
        break;
      }
      if (image.fillAmount() < 1.0f)
        renderer_.DrawImageFill(ToUiRect(item.rect), image.color, image.fillAmount());
      else
        renderer_.DrawRect(ToUiRect(item.rect), image.color);
      break;
    }
    case UIDrawItem::Kind::Text: {
      const Text& text = *item.text;
      if (text.text.empty() || text.fontSize <= 0) break;
      const float pixels = text.fontSize * item.scale;
      TextAlign align = TextAlign::Left;
      // Measured in the regular style, which is also DrawText's default, so the anchor fits the
      // text that is drawn. The call also sets align.
      const glm::vec2 anchor = TextAnchor(item.rect, text.alignment, renderer_.MeasureText(text.text, pixels), align);
      renderer_.DrawText(text.text, anchor, pixels, text.color, align);
      break;
    }
    case UIDrawItem::Kind::Slider: {
      const Slider& slider = *item.slider;
      const ScreenRect& r = item.rect;
      // A rectangle 60 high gets a track of 18 and a knob of 48. One 10 high gets the minimum
      // track of 4 and a knob of 10.
      const float trackHeight = std::max(4.0f, r.size().y * 0.3f);
      const UiRect track{{r.min.x, r.center().y - trackHeight * 0.5f}, {r.size().x, trackHeight}, trackHeight * 0.5f};
      renderer_.DrawRect(track, style.sliderTrack);
      const float t = slider.normalizedValue();
      renderer_.DrawImageFill(track, style.sliderFill, t);
      const float knob = std::max(trackHeight * 2.0f, std::min(r.size().y, 48.0f));
      // At 0 or 1 the knob is centred on the end of the track, so half of it reaches past.
      const glm::vec2 centre{r.min.x + r.size().x * t, r.center().y};
      renderer_.DrawRect(UiRect{centre - knob * 0.5f, glm::vec2(knob), knob * 0.5f}, style.sliderHandle);
      break;
    }
  }
}

void SceneRenderer::DrawReviewPanel() {
  if (!ReviewClient::panelVisible()) return;
  renderer_.DrawRect(UiRect{{0, 0}, glm::vec2(screen_), 0}, {0, 0, 0, 0.35f});
  const UiRect panel = ReviewPanelRect(screen_);
  renderer_.DrawRect(panel, {0.98f, 0.98f, 1.0f, 0.97f});
  const glm::vec2 centre = panel.position + panel.size * 0.5f;
  // 190 is the height cap in ReviewPanelRect, so unit is 1 at full size. A screen 400 high gives a
  // panel of 120 and a unit of about 0.63, which takes the title from 30 to about 19 pixels.
  const float unit = panel.size.y / 190.0f;
  const glm::vec4 ink{0.14f, 0.15f, 0.20f, 1};
  renderer_.DrawText("Enjoying the game?", {centre.x, panel.position.y + panel.size.y - 48 * unit}, 30 * unit, ink,
                     TextAlign::Centre, FontStyle::Bold);
  renderer_.DrawText("\u2605 \u2605 \u2605 \u2605 \u2605", {centre.x, centre.y - 18 * unit}, 40 * unit,
                     {1.0f, 0.74f, 0.10f, 1}, TextAlign::Centre);
  renderer_.DrawText("Tap to rate", {centre.x, panel.position.y + 20 * unit}, 20 * unit, {0.4f, 0.42f, 0.48f, 1},
                     TextAlign::Centre);
}

}  // namespace rt
