#include "runtime/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "runtime/render/edge_smoothing.h"
#include "runtime/render/frustum.h"
#include "runtime/render/gl_program.h"
#include "runtime/render/gl_shaders.h"
#include "runtime/render/glyph_atlas.h"
#include "runtime/render/primitive_mesh.h"
#include "runtime/render/render_target.h"
#include "runtime/render/render_window.h"
#include "runtime/render/shadow_map.h"

namespace rt {

struct GlRenderer::Matrices {
  glm::mat4 view, projection, viewProjection, worldToShadow{1.0f};
  glm::vec2 shadowInMap{0.0f};     // where the shadowed square starts in the wrapping map
  float shadowTexelWorld = 0.0f;  // metres one shadow texel covers
  float pixelsPerMetre = 1.0f;    // on screen, for a thing one metre from the camera
  bool shadows = false;
};

namespace {

struct LineVertex {
  glm::vec3 position;
  glm::vec4 colour;
};

struct UiVertex {
  glm::vec2 position;
  glm::vec2 local;
  glm::vec4 colour;
  glm::vec4 shape;
};

// Which winding faces the viewer: the unit shapes wind counter-clockwise seen from outside, and a mirroring
// transform (the left-handed world's view, or a negative scale) turns that round.
GLenum FrontFace(const glm::mat4& view, const glm::mat4& model) {
  return glm::determinant(glm::mat3(view) * glm::mat3(model)) < 0.0f ? GL_CW : GL_CCW;
}

GLuint MakeVertexArray(GLuint& vbo) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  return vao;
}

void Attribute(GLuint index, int components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

void AddQuad(std::vector<UiVertex>& out, glm::vec2 lo, glm::vec2 hi, glm::vec2 localLo,
             glm::vec2 localHi, const glm::vec4& colour, const glm::vec4& shape) {
  const UiVertex a{lo, localLo, colour, shape};
  const UiVertex b{{hi.x, lo.y}, {localHi.x, localLo.y}, colour, shape};
  const UiVertex c{hi, localHi, colour, shape};
  const UiVertex d{{lo.x, hi.y}, {localLo.x, localHi.y}, colour, shape};
  out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

GlRenderer::GlRenderer(RenderWindow& window) : window_(window), target_(std::make_unique<RenderTarget>()) {
  window_.MakeCurrent();
  edgeSmoothing_ = std::make_unique<EdgeSmoothing>();
  auto program = [](const char* name, const char* vertex, const char* fragment,
                    std::initializer_list<const char*> defines = {}) {
    return std::make_unique<GlProgram>(name, shaders::Source(vertex, defines).c_str(),
                                       shaders::Source(fragment, defines).c_str());
  };
  for (bool water : {false, true})
    for (bool shadows : {false, true})
      meshPrograms_[MeshVariant(water, shadows)] =
          program(water ? "water" : "mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                  {water ? "WATER" : "", shadows ? "SHADOWS" : ""});
  shadowProgram_ = program("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  skyProgram_ = program("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  lineProgram_ = program("line", shaders::kLineVertex, shaders::kLineFragment);
  uiShapeProgram_ = program("ui", shaders::kUiVertex, shaders::kUiFragment);
  uiGlyphProgram_ = program("ui glyphs", shaders::kUiVertex, shaders::kUiFragment, {"GLYPHS"});
  atlas_ = std::make_unique<GlyphAtlas>();

  auto upload = [](GpuMesh& m, const MeshData& data) {
    m.vao = MakeVertexArray(m.vbo);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(std::uint32_t),
                 data.indices.data(), GL_STATIC_DRAW);
    Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    m.count = static_cast<GLsizei>(data.indices.size());
  };
  for (int i = 0; i < 5; ++i) {
    const auto shape = static_cast<Primitive>(i);
    const bool plane = shape == Primitive::Plane;
    upload(meshes_[i][0], BuildPrimitive(shape, plane ? 1 : 24));
    upload(meshes_[i][1], BuildPrimitive(shape, plane ? 1 : 10));
  }
  upload(water_, BuildPrimitive(Primitive::Plane, 40));  // fine enough for the waves to move
  glGenVertexArrays(1, &emptyVao_);
  lineVao_ = MakeVertexArray(lineVbo_);
  Attribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
  Attribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, colour));
  uiVao_ = MakeVertexArray(uiVbo_);
  Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, local));
  Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
  Attribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, shape));
  glBindVertexArray(0);

  shadowMap_ = std::make_unique<ShadowMap>(kShadowTexels);
}

GlRenderer::~GlRenderer() {
  window_.MakeCurrent();
  auto release = [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  for (auto& levels : meshes_)
    for (GpuMesh& m : levels) release(m);
  release(water_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  shadowMap_.reset();
}

void GlRenderer::BeginFrame(const FrameDesc& frame) {
  Renderer::BeginFrame(frame);
  atlas_->TrimBetweenFrames();
}

void GlRenderer::SetAtmosphere(GlProgram& p) const {
  const Environment& env = frame_.environment;
  p.Set("uSkyHorizon", env.skyHorizon);
  p.Set("uSkyZenith", env.skyZenith);
  p.Set("uFog", glm::vec3(env.fogStart, env.fogEnd, env.fogMax));
  p.Set("uCameraPosition", frame_.camera.position);
}

const GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshDraw& d, float pixelsPerMetre) const {
  if (d.water) return water_;
  const auto& levels = meshes_[static_cast<int>(d.shape)];
  const float size = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                               glm::length(glm::vec3(d.model[2]))});
  const float distance = glm::length(glm::vec3(d.model[3]) - frame_.camera.position);
  // Under about forty pixels across, the coarse mesh looks the same.
  return size * pixelsPerMetre < 40.0f * std::max(distance, 1e-3f) ? levels[1] : levels[0];
}

void GlRenderer::EndFrame() {
  window_.MakeCurrent();
  // Straight into the window's back buffer when the picture fills it, so that Present has nothing to copy.
  target_->Resize(frame_.size, window_.BackBufferTakes(frame_.size));
  Matrices m;
  const float aspect = static_cast<float>(frame_.size.x) / static_cast<float>(frame_.size.y);
  m.view = frame_.camera.View();
  m.projection = frame_.camera.Projection(aspect);
  m.viewProjection = m.projection * m.view;
  m.pixelsPerMetre = static_cast<float>(frame_.size.y) * 0.5f /
                     std::tan(glm::radians(frame_.camera.fieldOfView) * 0.5f);
  m.shadows = frame_.environment.shadows;

  glDisable(GL_CULL_FACE);  // each pass culls only the shapes that can be
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (m.shadows) DrawShadows(m);
  else shadowMap_->Forget();  // casters may change unseen until shadows come back
  // The world is drawn at one sample a pixel (a software rasteriser pays for every sample it tests, writes and
  // blends): opaque things near to far, then the sky only where none of them is, then the ropes and what blends
  // over them all.
  // The edge smoothing turns that into the output, and the interface goes over it.
  target_->BindScene();
  glDepthMask(GL_TRUE);  // a clear obeys the depth mask too
  glClear(GL_DEPTH_BUFFER_BIT);  // every pixel's colour is drawn: by the world or by the sky
  glDisable(GL_BLEND);
  DrawMeshes(m, false);
  DrawSky(m);  // before anything that blends, so nothing blends over last frame's colours
  DrawLines(m);
  DrawMeshes(m, true);
  edgeSmoothing_->Apply(*target_);
  DrawUi();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  drawn_ = true;
}

void GlRenderer::DrawShadows(Matrices& m) {
  shadowCasters_.clear();
  for (const MeshDraw& d : list_.meshes)
    if (d.castsShadow && !d.water && d.colour.w >= 0.5f) shadowCasters_.push_back(&d);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram_->Use();
  const GLint lightModel = shadowProgram_->Location("uLightModel");
  // A closed shape's faces turned from the light lie behind its lit ones: only the lit ones are drawn.
  // Planes are seen from both sides, so they keep both.
  glCullFace(GL_BACK);
  shadowMap_->Update(frame_, shadowCasters_, [&](const MeshDraw& d, const glm::mat4& lightViewProjection) {
    const glm::mat4 toLight = lightViewProjection * d.model;
    glFrontFace(FrontFace(shadowMap_->lightView(), d.model));
    if (d.shape != Primitive::Plane) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(lightModel, 1, GL_FALSE, &toLight[0][0]);
    const GpuMesh& g = meshes_[static_cast<int>(d.shape)][1];
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  });
  m.worldToShadow = shadowMap_->worldToSquare();
  m.shadowInMap = shadowMap_->squareInMap();
  m.shadowTexelWorld = shadowMap_->texelWorld();
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawSky(const Matrices& m) {
  // At the far plane, behind everything: the depth test leaves out every pixel the world already covers, so
  // those are never shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  skyProgram_->Use();
  SetAtmosphere(*skyProgram_);
  skyProgram_->Set("uInverseViewProjection", glm::inverse(m.viewProjection));
  skyProgram_->Set("uLightDirection", glm::normalize(frame_.environment.lightDirection));
  skyProgram_->Set("uLightColour", frame_.environment.lightColour);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::SetMeshUniforms(GlProgram& p, const Matrices& m) const {
  const Environment& env = frame_.environment;
  p.Use();
  SetAtmosphere(p);
  p.Set("uViewProjection", m.viewProjection);
  p.Set("uLightDirection", glm::normalize(env.lightDirection));
  // In linear light (gamma 2, as the shaders take it), once per frame rather than per pixel.
  const glm::vec3 light = env.lightColour * env.lightIntensity;
  p.Set("uLightColour", light * light);
  p.Set("uAmbientSky", env.ambientSky * env.ambientSky);
  p.Set("uAmbientGround", env.ambientGround * env.ambientGround);
  p.Set("uTime", frame_.time);
  if (!m.shadows) return;
  p.Set("uWorldToShadow", m.worldToShadow);
  p.Set("uShadowInMap", m.shadowInMap);
  p.Set("uNormalOffset", m.shadowTexelWorld * 1.5f);
  p.Set("uShadowMap", 1);
}

void GlRenderer::DrawMeshes(const Matrices& m, bool translucent) {
  const glm::vec3 eye = frame_.camera.position;
  const Frustum view(m.viewProjection);
  struct Sorted {
    const MeshDraw* draw;
    float distance;  // of its centre from the eye
    bool eyeOutside;
  };
  std::vector<Sorted> draws;
  for (const MeshDraw& d : list_.meshes) {
    if ((d.water || d.colour.w < 0.999f) != translucent || d.colour.w <= 0.0f) continue;
    const glm::vec3 centre(d.model[3]);
    // Waves rise a little above the surface.
    const float radius = BoundingRadius(d.shape, d.model) + (d.water ? 0.2f : 0.0f);
    if (!view.Sees(centre, radius)) continue;
    const float distance = glm::length(centre - eye);
    draws.push_back({&d, distance, distance > radius});
  }
  if (draws.empty()) return;
  // Translucent shapes go far to near, so nearer glass and water blend over what is behind. Opaque ones go near
  // to far, so hidden pixels fail the depth test before they are shaded; they pass only when strictly nearer, and
  // among shapes at one distance the later in the scene goes first, so where two surfaces meet in one plane the
  // later one still shows, as designers place them.
  if (translucent) {
    std::stable_sort(draws.begin(), draws.end(),
                     [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
  } else {
    std::reverse(draws.begin(), draws.end());
    std::stable_sort(draws.begin(), draws.end(),
                     [](const Sorted& a, const Sorted& b) { return a.distance < b.distance; });
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(translucent ? GL_LEQUAL : GL_LESS);
  glDepthMask(translucent ? GL_FALSE : GL_TRUE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
  GlProgram* p = nullptr;
  GLint model = -1, normal = -1, colour = -1;
  for (const Sorted& s : draws) {
    const MeshDraw& d = *s.draw;
    const glm::mat3 linear(d.model);
    if (std::abs(glm::determinant(linear)) < 1e-12f) continue;  // flattened to nothing
    GlProgram* wanted = meshPrograms_[MeshVariant(d.water, m.shadows)].get();
    if (wanted != p) {
      p = wanted;
      SetMeshUniforms(*p, m);
      model = p->Location("uModel");
      normal = p->Location("uNormalMatrix");
      colour = p->Location("uColour");
    }
    // An opaque closed shape seen from outside hides its back faces behind its front ones: skipping them
    // saves shading pixels that would be covered. Glass shows its far side, and planes have no back.
    const bool cull = !translucent && d.shape != Primitive::Plane && s.eyeOutside;
    if (cull) {
      glEnable(GL_CULL_FACE);
      glFrontFace(FrontFace(m.view, d.model));
    } else {
      glDisable(GL_CULL_FACE);
    }
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    glUniformMatrix4fv(model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(normal, 1, GL_FALSE, &normalMatrix[0][0]);
    const glm::vec4 surface(glm::vec3(d.colour) * glm::vec3(d.colour), d.colour.w);  // in linear light
    glUniform4fv(colour, 1, &surface.x);
    const GpuMesh& g = MeshFor(d, m.pixelsPerMetre);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawLines(const Matrices& m) {
  if (list_.lines.empty()) return;
  const RenderCamera& cam = frame_.camera;
  // A line never gets thinner than about a pixel and a half, so far ropes stay visible.
  const float pixelAngle = 2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f) /
                           static_cast<float>(frame_.size.y);
  std::vector<LineVertex> vertices;
  for (const LineDraw& line : list_.lines) {
    std::vector<glm::vec3> pts;
    for (const glm::vec3& p : line.points)
      if (pts.empty() || glm::length(p - pts.back()) > 1e-5f) pts.push_back(p);
    if (pts.size() < 2) continue;
    std::vector<glm::vec3> left, right;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      glm::vec3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
      glm::vec3 toEye = cam.position - pts[i];
      glm::vec3 side = glm::cross(tangent, toEye);
      if (glm::length(side) < 1e-8f) side = glm::cross(tangent, glm::vec3(0, 1, 0));
      if (glm::length(side) < 1e-8f) side = glm::vec3(1, 0, 0);
      const float half =
          std::max(line.width * 0.5f, glm::length(toEye) * pixelAngle * 0.75f);
      side = glm::normalize(side) * half;
      left.push_back(pts[i] - side);
      right.push_back(pts[i] + side);
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const glm::vec4& c = line.colour;
      vertices.insert(vertices.end(), {{left[i], c}, {right[i], c}, {right[i + 1], c},
                                       {left[i], c}, {right[i + 1], c}, {left[i + 1], c}});
    }
  }
  if (vertices.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  lineProgram_->Use();
  SetAtmosphere(*lineProgram_);
  lineProgram_->Set("uViewProjection", m.viewProjection);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(LineVertex), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void GlRenderer::DrawUi() {
  std::vector<UiVertex> vertices;
  for (const UiDraw& d : list_.ui) {
    // A quad with no colour left would still be shaded and blended over every pixel it spans.
    if (d.colour.w <= 0.0f) continue;
    if (d.kind == UiDraw::Kind::Rect) {
      const glm::vec2 half = d.rect.size * 0.5f;
      if (half.x <= 0.0f || half.y <= 0.0f || d.fillAmount <= 0.0f) continue;
      const glm::vec2 centre = d.rect.position + half;
      const float radius = std::clamp(d.rect.cornerRadius, 0.0f, std::min(half.x, half.y));
      const glm::vec4 shape(half, radius, 0.0f);
      // One spare pixel all round lets the edge smoothing show; the fill edge stays sharp.
      glm::vec2 lo = d.rect.position - 1.0f;
      glm::vec2 hi = d.rect.position + d.rect.size + 1.0f;
      if (d.fillAmount < 1.0f) hi.x = d.rect.position.x + d.rect.size.x * d.fillAmount;
      AddQuad(vertices, lo, hi, lo - centre, hi - centre, d.colour, shape);
      continue;
    }
    const Font& font = Font::Get(d.style);
    for (const PlacedGlyph& g : font.Layout(d.text, d.pixelSize, d.rect.position, d.align)) {
      const AtlasGlyph* a = atlas_->Find(d.style, d.pixelSize, g.codepoint);
      if (!a || a->size.x == 0) continue;
      const glm::vec2 pen(std::round(g.pen.x), std::round(g.pen.y));
      const glm::vec2 lo(pen.x + a->offset.x, pen.y - a->offset.y - a->size.y);
      const glm::vec2 hi = lo + glm::vec2(a->size);
      AddQuad(vertices, lo, hi, {a->uvMin.x, a->uvMax.y}, {a->uvMax.x, a->uvMin.y}, d.colour,
              glm::vec4(0, 0, 0, 1));
    }
  }
  if (vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  for (GlProgram* p : {uiShapeProgram_.get(), uiGlyphProgram_.get()}) {
    p->Use();
    p->Set("uScreen", glm::vec2(frame_.size));
  }
  uiGlyphProgram_->Set("uAtlas", 0);
  atlas_->Bind(0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(UiVertex), vertices.data(),
               GL_STREAM_DRAW);
  // In the order they were asked for (text over its button), one draw for each run of shapes or of glyphs.
  constexpr std::size_t kQuad = 6;
  for (std::size_t begin = 0; begin < vertices.size();) {
    const bool glyphs = vertices[begin].shape.w > 0.5f;
    std::size_t end = begin + kQuad;
    while (end < vertices.size() && (vertices[end].shape.w > 0.5f) == glyphs) end += kQuad;
    (glyphs ? uiGlyphProgram_ : uiShapeProgram_)->Use();
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(begin), static_cast<GLsizei>(end - begin));
    begin = end;
  }
  glDepthMask(GL_TRUE);
}

Image GlRenderer::ReadPixels() {
  if (!drawn_) return {};
  window_.MakeCurrent();
  return target_->Read();
}

void GlRenderer::Present() {
  window_.MakeCurrent();
  if (drawn_) target_->BlitToScreen(window_.size());
  window_.Swap();
  // A picture drawn into the back buffer goes with the swap: what the buffer holds now is undefined.
  if (target_->outputIsWindow()) drawn_ = false;
}

}  // namespace rt
