#pragma once
// Smooths the steps along the edges of a picture drawn at one sample a pixel: one pass copies the picture and
// marks the pixels that stand out from their neighbours; a second, only over the marks, looks a few pixels along
// the edge to find how far the step runs and blends in the colour across it by where it sits along that run, so
// long, nearly straight edges lose their stairs.
#include <memory>

#include "runtime/render/gl_api.h"

namespace rt {

class GlProgram;
class RenderTarget;

class EdgeSmoothing {
 public:
  EdgeSmoothing();  // needs a current GL context; throws when the program cannot be made
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Draws the target's scene picture, smoothed, into its output, and leaves the output bound for drawing on.
  // Marks in the output's depth buffer (the scene's, or the window's), so the scene's depth may be gone afterwards.
  void Apply(const RenderTarget& target);

 private:
  void Draw(GlProgram& pass, const RenderTarget& target);

  std::unique_ptr<GlProgram> markEdges_, smoothEdges_;
  GLuint emptyVao_ = 0;
};

}  // namespace rt
