#pragma once
// Draws the running game each frame: every shown mesh from the live camera, the ropes, then the shown
// canvases and the store's rating panel over them, anchored to the screen size.
#include <glm/glm.hpp>

#include "runtime/core/math.h"
#include "runtime/loop/engine.h"
#include "runtime/render/renderer.h"

namespace rt {

class Camera;
class MeshRenderer;
struct UIDrawItem;

struct SceneStyle {
  Environment environment;
  glm::vec4 ropeColour{0.24f, 0.17f, 0.11f, 1.0f};
  float ropeWidth = 0.07f;  // metres
  glm::vec4 sliderTrack{0.15f, 0.16f, 0.20f, 0.55f};
  glm::vec4 sliderFill{1.0f, 0.80f, 0.25f, 1.0f};
  glm::vec4 sliderHandle{1.0f, 1.0f, 1.0f, 1.0f};
};

class SceneRenderer : public EngineSystem {
 public:
  // Joins the current engine and draws into `renderer` in its render phase. `screen` is in pixels.
  explicit SceneRenderer(Renderer& renderer, glm::ivec2 screen = {1080, 1920});
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The picture's size; the interface layout and every camera's world-to-screen follow it.
  void SetScreenSize(glm::ivec2 pixels);
  glm::ivec2 screenSize() const { return screen_; }

  // Records this frame's draws into the renderer and renders them; the render phase calls it.
  void DrawFrame();
  int framesDrawn() const { return frames_; }
  Renderer& renderer() { return renderer_; }

  SceneStyle style;

  // Where a mesh renderer's primitive sits in the world: the object's pose, then its offset and size.
  static glm::mat4 ModelMatrix(const MeshRenderer& mesh);
  // The view of the main camera (the brain's live output when it has one); a default view without one.
  static RenderCamera ViewOf(const Camera* camera);
  // The rating panel's rectangle on a screen of `screen` pixels; a press inside it closes the panel.
  static UiRect ReviewPanelRect(glm::ivec2 screen);

  SystemOrder order() const override { return SystemOrder::Renderer; }
  void Render() override { DrawFrame(); }
  void SceneLoaded(Scene& scene) override;

 private:
  void DrawObjects(const SceneObject& object);
  void DrawRopes();
  void DrawInterface();
  void DrawUiItem(const UIDrawItem& item);
  void DrawReviewPanel();
  void ApplyScreenSize(Scene& scene) const;

  Renderer& renderer_;
  glm::ivec2 screen_;
  Engine* engine_ = nullptr;
  int frames_ = 0;
  DrawList scene_;  // kept between frames so its storage is reused
};

}  // namespace rt
