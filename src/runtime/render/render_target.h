#pragma once
// A picture of a chosen size, in two stages: the scene, drawn at one sample a pixel with depth into a texture, and
// the output it is smoothed into, which the interface is drawn over, read back and shown from. The output is the
// window's own back buffer when the picture fills it exactly, so nothing is left to copy before the swap; otherwise
// it is an offscreen framebuffer sharing the scene's depth buffer (the passes into the output may use that once
// the scene is drawn), copied to the window when shown.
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

  // Reallocates only when the size changes. The window's back buffer may be the output only when it is this size
  // and has a depth buffer of its own for the passes into the output.
  void Resize(glm::ivec2 size, bool outputToWindow);
  glm::ivec2 size() const { return size_; }
  bool outputIsWindow() const { return outputToWindow_; }
  void BindScene() const;
  // The scene's colour as a texture on the given unit, for the pass that turns it into the output.
  void BindSceneColour(int unit) const;
  void BindOutput() const;
  // The output as drawn; when it is the window's back buffer, only until that is swapped.
  Image Read() const;
  // Copies the output to the window, scaled to fit; nothing to do when the output is the window.
  void BlitToScreen(glm::ivec2 screen) const;

 private:
  void Release();
  GLuint OutputFramebuffer() const;  // 0, the window's, when the output is its back buffer

  glm::ivec2 size_{0};
  bool outputToWindow_ = false;
  GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
  GLuint outputFbo_ = 0, outputColour_ = 0;
};

}  // namespace rt
