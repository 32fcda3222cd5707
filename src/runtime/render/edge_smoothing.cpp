#include "runtime/render/edge_smoothing.h"

#include "runtime/render/gl_program.h"
#include "runtime/render/gl_shaders.h"
#include "runtime/render/render_target.h"

namespace rt {
namespace {

std::unique_ptr<GlProgram> Pass(const char* name, std::initializer_list<const char*> defines) {
  return std::make_unique<GlProgram>(name, shaders::Source(shaders::kFullScreenVertex).c_str(),
                                     shaders::Source(shaders::kEdgeSmoothingFragment, defines).c_str());
}

}  // namespace

EdgeSmoothing::EdgeSmoothing()
    : markEdges_(Pass("edge finding", {"MARK_EDGES"})), smoothEdges_(Pass("edge smoothing", {})) {
  glGenVertexArrays(1, &emptyVao_);
}

EdgeSmoothing::~EdgeSmoothing() { glDeleteVertexArrays(1, &emptyVao_); }

void EdgeSmoothing::Apply(const RenderTarget& target) {
  target.BindOutput();
  target.BindSceneColour(0);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glEnable(GL_DEPTH_TEST);
  // Every pixel copied, and the edges marked in depth: 0 on an edge, 1 elsewhere.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  Draw(*markEdges_, target);
  // The triangle lies at depth one half, so it passes only over the marks.
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  Draw(*smoothEdges_, target);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
}

void EdgeSmoothing::Draw(GlProgram& pass, const RenderTarget& target) {
  pass.Use();
  pass.Set("uScene", 0);
  pass.Set("uTexel", 1.0f / glm::vec2(target.size()));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace rt
