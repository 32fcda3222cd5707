/*
 * Allocates the GL objects behind a picture and hands them out stage by stage. Resize has to
 * succeed before anything else is useful; a frame then binds the scene, samples its colour while
 * the output is bound, and finally reads or blits the output. One flag decides whether the output
 * is framebuffer 0 or the offscreen one, and both offscreen framebuffers share a single depth
 * renderbuffer.
 */
#include "runtime/render/render_target.h"

#include <stdexcept>
#include <string>

#include "runtime/render/gl_texture.h"

namespace rt {

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the handles makes a second call do nothing and lets Resize see that no buffers exist.
void RenderTarget::Release() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (outputFbo_) glDeleteFramebuffers(1, &outputFbo_);
  if (sceneColour_) glDeleteTextures(1, &sceneColour_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (outputColour_) glDeleteRenderbuffers(1, &outputColour_);
  sceneFbo_ = outputFbo_ = sceneColour_ = sceneDepth_ = outputColour_ = 0;
}

// The flag is stored before the early return because it can change while the size stays the same.
// The offscreen output is allocated either way, so switching needs no new buffers.
void RenderTarget::Resize(glm::ivec2 size, bool outputToWindow) {
  outputToWindow_ = outputToWindow;
  // Without the handle test, a first call with 0x0 would match the initial size_ and return
  // instead of reaching the range check.
  if (size == size_ && sceneFbo_) return;
  if (size.x <= 0 || size.y <= 0 || size.x > 16384 || size.y > 16384)
    throw std::invalid_argument("render size " + std::to_string(size.x) + "x" +
                                std::to_string(size.y) + " is out of range (1..16384)");
  Release();
  size_ = size;

  glGenTextures(1, &sceneColour_);
  glBindTexture(GL_TEXTURE_2D, sceneColour_);
  // The null pointer reserves storage without uploading pixels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Filtered, so that the edge smoothing blends two pixels in one lookup.
  SetLinearClampedSampling();
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the offscreen framebuffer is incomplete");

  glGenRenderbuffers(1, &outputColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, outputColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &outputFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, outputColour_);
  // The scene's depth is done with once the picture is: the passes into the output use the same buffer.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the readback framebuffer is incomplete");
}

void RenderTarget::BindScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::BindSceneColour(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, sceneColour_);
}

GLuint RenderTarget::OutputFramebuffer() const { return outputToWindow_ ? 0 : outputFbo_; }

void RenderTarget::BindOutput() const {
  glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
  glViewport(0, 0, size_.x, size_.y);
}

// GL returns the bottom row first, so the rows are flipped to match Image's top-first order. The
// read framebuffer stays bound afterwards.
Image RenderTarget::Read() const {
  Image image(size_.x, size_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
  image.FlipRows();
  return image;
}

void RenderTarget::BlitToScreen(glm::ivec2 screen) const {
  if (outputToWindow_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, outputFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  if (screen != size_) {  // the picture covers the whole window only at its own size
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Stretches the full picture over the full window without keeping its proportions: 1280x720
  // shown at 1920x1080 grows 1.5 times each way. Linear filtering is allowed because only colour
  // is copied; a depth blit would require GL_NEAREST.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
}

}  // namespace rt
