#pragma once
// An offscreen framebuffer of a chosen size: multisampled drawing, resolved for reading back.
#include "runtime/render/gl_api.h"
#include <glm/glm.hpp>

#include "runtime/render/image.h"

namespace rt {

class RenderTarget {
 public:
  explicit RenderTarget(int samples = 4) : samples_(samples) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Reallocates only when the size changes.
  void Resize(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  void BindForDrawing() const;
  // Resolves the samples into the readable colour buffer and leaves it bound for drawing on: what needs no
  // samples of its own (the sky behind, the interface over) is drawn there, at one sample a pixel.
  void Resolve() const;
  Image Read() const;
  // Copies the resolved picture to the window, scaled to fit.
  void BlitToScreen(glm::ivec2 screen) const;

 private:
  void Release();

  int samples_;
  glm::ivec2 size_{0};
  GLuint drawFbo_ = 0, drawColour_ = 0, drawDepth_ = 0;
  GLuint readFbo_ = 0, readColour_ = 0;
};

}  // namespace rt
