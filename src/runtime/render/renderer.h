#pragma once
// What the game draws through: begin a frame, record draws, end it. GL or null behind it.
#include <string_view>

#include "runtime/render/draw_list.h"
#include "runtime/render/font.h"
#include "runtime/render/image.h"
#include "runtime/render/render_types.h"

namespace rt {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Starts recording; the previous frame's draws are dropped.
  virtual void BeginFrame(const FrameDesc& frame) {
    frame_ = frame;
    list_.Clear();
  }
  // Renders what was recorded (nothing for the null renderer).
  virtual void EndFrame() = 0;
  // The last rendered frame as RGBA8, top row first; empty when nothing renders.
  virtual Image ReadPixels() = 0;
  virtual bool rendersPixels() const = 0;

  // 3D, in world space.
  void DrawMesh(Primitive shape, const glm::mat4& model, const glm::vec4& colour) {
    list_.Mesh(shape, model, colour);
  }
  void DrawWater(const glm::mat4& model, const glm::vec4& colour) { list_.Water(model, colour); }
  void DrawLine(std::vector<glm::vec3> points, float width, const glm::vec4& colour) {
    list_.Line(std::move(points), width, colour);
  }
  // 2D UI, in pixels with the origin at the bottom-left; drawn in call order over the scene.
  void DrawRect(const UiRect& rect, const glm::vec4& colour) { list_.Rect(rect, colour); }
  void DrawImageFill(const UiRect& rect, const glm::vec4& colour, float fillAmount) {
    list_.ImageFill(rect, colour, fillAmount);
  }
  void DrawText(std::string text, glm::vec2 anchor, float pixelSize, const glm::vec4& colour,
                TextAlign align = TextAlign::Left, FontStyle style = FontStyle::Regular) {
    list_.Text(std::move(text), anchor, pixelSize, colour, align, style);
  }
  // A list built elsewhere (retained between frames) joins this frame's draws.
  void Submit(const DrawList& list) { list_.Append(list); }

  TextMetrics MeasureText(std::string_view text, float pixelSize,
                          FontStyle style = FontStyle::Regular) const {
    return Font::Get(style).Measure(text, pixelSize);
  }

  const FrameDesc& frame() const { return frame_; }
  // This frame's draws so far (after EndFrame: the frame just drawn).
  const DrawList& drawList() const { return list_; }

 protected:
  FrameDesc frame_;
  DrawList list_;
};

// For headless runs: records the draws and renders nothing.
class NullRenderer final : public Renderer {
 public:
  void EndFrame() override {}
  Image ReadPixels() override { return {}; }
  bool rendersPixels() const override { return false; }
};

}  // namespace rt
