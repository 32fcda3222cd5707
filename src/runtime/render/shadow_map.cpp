#include "runtime/render/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/render/draw_list.h"
#include "runtime/render/frustum.h"
#include "runtime/render/gl_texture.h"

namespace rt {
namespace {

// The map covers a little more than the shadowed slice of the view, so the view moves that far before the
// map has to be painted whole again.
constexpr float kMargin = 1.25f;
// Casters this far beyond the covered square towards the sun still throw shadows into it.
constexpr float kCasterReach = 80.0f;
// More separate patches than this are repainted as the one block around them all.
constexpr std::size_t kMostPatches = 8;

struct Sphere {
  glm::vec3 centre;
  float radius;
};

// The sphere around the slice of the view that receives shadows: on the axis, equidistant from the slice's
// near and far corners.
Sphere ShadowedSlice(const FrameDesc& f) {
  const RenderCamera& cam = f.camera;
  const float aspect = static_cast<float>(f.size.x) / std::max(f.size.y, 1);
  const float depth = std::min(f.environment.shadowDistance, cam.farPlane);
  const float tanY = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  const float tanX = tanY * aspect;
  const float far2 = depth * depth * (1.0f + tanX * tanX + tanY * tanY);
  const float n = cam.nearPlane;
  const float near2 = n * n * (1.0f + tanX * tanX + tanY * tanY);
  const float centreDistance = std::clamp((far2 - near2) / (2.0f * (depth - n)), n, depth);
  const float radius = std::sqrt(far2 - 2.0f * centreDistance * depth + centreDistance * centreDistance);
  return {cam.position + cam.rotation * glm::vec3(0, 0, 1) * centreDistance, radius};
}

bool Touch(const ShadowMap::TexelRect& a, const ShadowMap::TexelRect& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

ShadowMap::TexelRect Union(const ShadowMap::TexelRect& a, const ShadowMap::TexelRect& b) {
  return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}

// Joins patches that touch, so a texel is repainted once however many changed casters cover it; past a few
// patches, one block holds them all (each patch costs a clear and a pass over the casters).
void MergeTouching(std::vector<ShadowMap::TexelRect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = rects.size(); j-- > i + 1;)
        if (Touch(rects[i], rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  if (rects.size() <= kMostPatches) return;
  ShadowMap::TexelRect all = rects.front();
  for (const ShadowMap::TexelRect& r : rects) all = Union(all, r);
  rects.assign(1, all);
}

}  // namespace

bool ShadowMap::CasterKey::operator==(const CasterKey& other) const {
  // Bit for bit: an unmoved caster's matrix is worked out from the same numbers each frame.
  return shape == other.shape && std::memcmp(&model, &other.model, sizeof(model)) == 0;
}

std::size_t ShadowMap::CasterKeyHash::operator()(const CasterKey& key) const {
  std::uint32_t words[16];
  std::memcpy(words, &key.model, sizeof(words));
  std::size_t h = static_cast<std::size_t>(key.shape) * 0x9e3779b97f4a7c15ull;
  for (std::uint32_t w : words) h = (h ^ w) * 0x100000001b3ull;
  return h;
}

ShadowMap::ShadowMap(int texels) : texels_(texels) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels_, texels_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  SetLinearClampedSampling();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    throw std::runtime_error("the shadow map framebuffer is incomplete");
  }
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

bool ShadowMap::Fit(const FrameDesc& frame) {
  const Sphere slice = ShadowedSlice(frame);
  const glm::vec3 dir = glm::normalize(frame.environment.lightDirection);
  if (valid_ && dir == region_.lightDirection) {
    const glm::vec3 offset = glm::abs(glm::vec3(region_.lightView * glm::vec4(slice.centre, 1.0f)) - region_.centre);
    const float room = region_.halfWidth - slice.radius;
    // Kept while the slice lies inside it and it is not far larger than the slice (a narrower view).
    if (std::max({offset.x, offset.y, offset.z}) <= room && region_.halfWidth <= 2.0f * kMargin * slice.radius)
      return false;
  }
  Region& r = region_;
  r.lightDirection = dir;
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  r.lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  r.halfWidth = slice.radius * kMargin;
  r.texelWorld = 2.0f * r.halfWidth / static_cast<float>(texels_);
  // On whole texels, so shadow edges fall on the same texels whichever view placed the square.
  glm::vec3 c = glm::vec3(r.lightView * glm::vec4(slice.centre, 1.0f));
  c.x = std::floor(c.x / r.texelWorld) * r.texelWorld;
  c.y = std::floor(c.y / r.texelWorld) * r.texelWorld;
  r.centre = c;
  const float h = r.halfWidth;
  r.lightViewProjection =
      glm::ortho(c.x - h, c.x + h, c.y - h, c.y + h, -c.z - h - kCasterReach, -c.z + h) * r.lightView;
  return true;
}

ShadowMap::TexelRect ShadowMap::Footprint(const MeshDraw& caster, const Frustum& light) const {
  const glm::vec3 centre(caster.model[3]);
  const float radius = BoundingRadius(caster.shape, caster.model);
  if (!light.Sees(centre, radius)) return {};
  const glm::vec4 clip = region_.lightViewProjection * glm::vec4(centre, 1.0f);
  const glm::vec2 at = (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(texels_);
  const float reach = radius / region_.texelWorld + 1.0f;  // a texel over for the rasteriser's rounding
  const glm::ivec2 lo(glm::floor(at - reach)), hi(glm::ceil(at + reach));
  return {glm::clamp(lo, 0, texels_), glm::clamp(hi, 0, texels_)};
}

void ShadowMap::Repaint(const TexelRect& rect, const std::vector<const MeshDraw*>& casters,
                        const std::function<void(const MeshDraw&)>& paint) {
  glScissor(rect.lo.x, rect.lo.y, rect.hi.x - rect.lo.x, rect.hi.y - rect.lo.y);
  glClear(GL_DEPTH_BUFFER_BIT);
  for (std::size_t i = 0; i < casters.size(); ++i)
    if (!footprints_[i].empty() && Touch(footprints_[i], rect)) paint(*casters[i]);
  texelsRepainted_ += static_cast<std::size_t>(rect.hi.x - rect.lo.x) * static_cast<std::size_t>(rect.hi.y - rect.lo.y);
}

void ShadowMap::Update(const FrameDesc& frame, const std::vector<const MeshDraw*>& casters,
                       const std::function<void(const MeshDraw&)>& paint) {
  const bool whole = Fit(frame) || !valid_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, texels_, texels_);
  current_.clear();
  footprints_.clear();
  const Frustum light(region_.lightViewProjection);
  for (const MeshDraw* c : casters) {
    footprints_.push_back(Footprint(*c, light));
    current_.emplace(CasterKey{c->shape, c->model}, footprints_.back());
  }
  dirty_.clear();
  if (whole) {
    dirty_.push_back({glm::ivec2(0), glm::ivec2(texels_)});
    ++wholePaints_;
  } else {
    // Where a caster is now and was not, and where one was and is no longer.
    for (const auto& [key, rect] : current_)
      if (!rect.empty() && !painted_.contains(key)) dirty_.push_back(rect);
    for (const auto& [key, rect] : painted_)
      if (!rect.empty() && !current_.contains(key)) dirty_.push_back(rect);
    MergeTouching(dirty_);
  }
  glEnable(GL_SCISSOR_TEST);
  for (const TexelRect& rect : dirty_) Repaint(rect, casters, paint);
  glDisable(GL_SCISSOR_TEST);
  std::swap(painted_, current_);
  valid_ = true;
}

}  // namespace rt
