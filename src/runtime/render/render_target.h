#pragma once
// An offscreen picture of a chosen size, in two stages: the scene, drawn at one sample a pixel with depth into a
// texture, and the output it is smoothed into, which the interface is drawn over, read back and shown from. The two
// share one depth buffer: the passes into the output may use it once the scene is drawn.
#include "runtime/render/gl_api.h"
#include <glm/glm.hpp>

#include "runtime/render/image.h"

namespace rt {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Reallocates only when the size changes.
  void Resize(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  void BindScene() const;
  // The scene's colour as a texture on the given unit, for the pass that turns it into the output.
  void BindSceneColour(int unit) const;
  void BindOutput() const;
  Image Read() const;
  // Copies the output to the window, scaled to fit.
  void BlitToScreen(glm::ivec2 screen) const;

 private:
  void Release();

  glm::ivec2 size_{0};
  GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
  GLuint outputFbo_ = 0, outputColour_ = 0;
};

}  // namespace rt
