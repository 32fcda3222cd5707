/*
 * Owns two framebuffers: a multisampled one with colour and depth for drawing, and a
 * single-sampled colour one for the finished picture. A frame goes through Resize, BindForDrawing,
 * Resolve, and then Read or BlitToScreen, which both take the resolved buffer. The methods change
 * the current framebuffer bindings, and a GL context must be current whenever they touch GL
 * objects.
 */
#include "runtime/render/render_target.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rt {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (readFbo_) glDeleteFramebuffers(1, &readFbo_);
  if (drawColour_) glDeleteRenderbuffers(1, &drawColour_);
  if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
  if (readColour_) glDeleteRenderbuffers(1, &readColour_);
  // Zeroed names make a second call do nothing, so Resize and the destructor can share this.
  drawFbo_ = readFbo_ = drawColour_ = drawDepth_ = readColour_ = 0;
}

void RenderTarget::Resize(glm::ivec2 size) {
  if (size == size_ && drawFbo_) return;
  // The check comes before Release, so a rejected size leaves the existing buffers usable.
  if (size.x <= 0 || size.y <= 0 || size.x > 16384 || size.y > 16384)
    throw std::invalid_argument("render size " + std::to_string(size.x) + "x" +
                                std::to_string(size.y) + " is out of range (1..16384)");
  Release();
  size_ = size;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for more samples than the driver supports is a GL error: 8 wanted with a limit of 4
  // gives 4. Colour and depth must use the same count for the framebuffer to be complete.
  const int samples = std::min(samples_, static_cast<int>(maxSamples));

  glGenRenderbuffers(1, &drawColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &drawDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the offscreen framebuffer is incomplete");

  // This side has no depth buffer, so drawing after Resolve gets no depth test.
  glGenRenderbuffers(1, &readColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, readColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &readFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, readColour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the readback framebuffer is incomplete");
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Resolve() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
  // Resolving samples needs source and destination rectangles of equal size, so any scaling waits
  // for BlitToScreen.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
  glViewport(0, 0, size_.x, size_.y);
}

// Returns what the last Resolve left, plus anything drawn over it since.
Image RenderTarget::Read() const {
  Image image(size_.x, size_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
  // Rows are packed without padding between them.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
  image.FlipRows();
  return image;
}

void RenderTarget::BlitToScreen(glm::ivec2 screen) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  if (screen != size_) {  // the picture covers the whole window only at its own size
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Stretches each axis on its own, so a window of another shape changes the proportions.
  // Framebuffer 0 stays bound for drawing afterwards.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
}

}  // namespace rt
