#pragma once
// The OpenGL renderer: shadowed, fogged primitives under a sky, lines, then the UI in pixels.
#include <array>
#include <memory>
#include <vector>

#include "runtime/render/gl_api.h"

#include "runtime/render/renderer.h"

namespace rt {

class RenderWindow;
class GlProgram;
class GlyphAtlas;
class RenderTarget;
class EdgeSmoothing;
class ShadowMap;

class GlRenderer final : public Renderer {
 public:
  // Needs the window's GL context current; throws when a shader or buffer cannot be made.
  explicit GlRenderer(RenderWindow& window);
  ~GlRenderer() override;

  void BeginFrame(const FrameDesc& frame) override;
  void EndFrame() override;
  // Before Present when the frame was drawn straight into the window (empty after it, as the swap takes it).
  Image ReadPixels() override;
  bool rendersPixels() const override { return true; }
  // Shows the last frame in the window, scaled to the window's size, and swaps.
  void Present();
  // The sun's shadow map, kept between frames (what it cost: how often and how much of it was repainted).
  const ShadowMap& shadowMap() const { return *shadowMap_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
  };
  struct Matrices;

  void DrawShadows(Matrices& m);  // fills in the light's matrices
  void DrawSky(const Matrices& m);
  void DrawMeshes(const Matrices& m, bool translucent);
  void DrawLines(const Matrices& m);
  void DrawUi();
  void SetAtmosphere(GlProgram& program) const;
  void SetMeshUniforms(GlProgram& program, const Matrices& m) const;
  static int MeshVariant(bool water, bool shadows) { return (water ? 2 : 0) + (shadows ? 1 : 0); }
  const GpuMesh& MeshFor(const MeshDraw& draw, float pixelsPerMetreAtOne) const;

  RenderWindow& window_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<EdgeSmoothing> edgeSmoothing_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::array<std::unique_ptr<GlProgram>, 4> meshPrograms_;  // by MeshVariant
  std::unique_ptr<GlProgram> shadowProgram_, skyProgram_, lineProgram_, uiShapeProgram_, uiGlyphProgram_;
  // Per shape: full detail, then a coarse one for shapes small on screen; water gets a fine grid.
  std::array<std::array<GpuMesh, 2>, 5> meshes_{};
  GpuMesh water_;
  GLuint emptyVao_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  // Texels a side; the map covers a little more than the shadowed slice of the view.
  static constexpr int kShadowTexels = 2048;
  std::unique_ptr<ShadowMap> shadowMap_;
  std::vector<const MeshDraw*> shadowCasters_;  // this frame's, kept so its storage is reused
  bool drawn_ = false;
};

}  // namespace rt
