#include "runtime/render/edge_smoothing.h"

#include "runtime/render/gl_program.h"
#include "runtime/render/gl_shaders.h"
#include "runtime/render/render_target.h"

namespace rt {

EdgeSmoothing::EdgeSmoothing()
    : program_(std::make_unique<GlProgram>("edge smoothing",
                                           shaders::Source(shaders::kFullScreenVertex).c_str(),
                                           shaders::Source(shaders::kEdgeSmoothingFragment).c_str())) {
  glGenVertexArrays(1, &emptyVao_);
}

EdgeSmoothing::~EdgeSmoothing() { glDeleteVertexArrays(1, &emptyVao_); }

void EdgeSmoothing::Apply(const RenderTarget& target) {
  // A plain copy first (a software rasteriser copies memory for it); the pass then redraws only edge pixels.
  target.CopySceneToOutput();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  target.BindSceneColour(0);
  program_->Use();
  program_->Set("uScene", 0);
  program_->Set("uTexel", 1.0f / glm::vec2(target.size()));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_BLEND);
}

}  // namespace rt
