#include "runtime/render/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/render/draw_list.h"
#include "runtime/render/frustum.h"  // BoundingRadius
#include "runtime/render/gl_texture.h"

namespace rt {
namespace {

// The square is a tenth wider than the shadowed slice of the view, so a view that widens a little (a camera
// blending its field of view) keeps the texel size; it is fitted again when the slice outgrows it or shrinks
// well inside it.
constexpr float kMargin = 1.1f;
constexpr float kLoosest = 1.4f;
// Casters this far beyond the covered square towards the sun still throw shadows into it.
constexpr float kCasterReach = 80.0f;
// The depth range reaches this far past the slice both ways, so the view moves that far along the light
// before the map has to be painted whole again.
constexpr float kDepthRoom = 60.0f;
// The lookup's depth bias, as a share of the depths the slice and its casters span.
constexpr float kDepthBias = 0.0005f;
// At most this many patches are repainted a frame; more are joined, two by two, into larger blocks.
constexpr std::size_t kMostPatches = 8;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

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

ShadowMap::TexelRect Intersection(const ShadowMap::TexelRect& a, const ShadowMap::TexelRect& b) {
  return {glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}

long long Area(const ShadowMap::TexelRect& r) {
  return static_cast<long long>(r.hi.x - r.lo.x) * static_cast<long long>(r.hi.y - r.lo.y);
}

// Joins patches that touch where the block around both is no larger than the two, so the texels they share
// are repainted once (a strip along the map's edge and a caster's patch in its middle stay apart); past a few
// patches (each costs a clear and a pass over the casters), the two whose join adds the fewest texels are
// joined until few are left. Patches that still overlap are repainted twice where they do, to the same depths.
void MergePatches(std::vector<ShadowMap::TexelRect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = rects.size(); j-- > i + 1;)
        if (Touch(rects[i], rects[j]) &&
            Area(Union(rects[i], rects[j])) <= Area(rects[i]) + Area(rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  while (rects.size() > kMostPatches) {
    std::size_t bestI = 0, bestJ = 1;
    long long bestAdded = -1;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long long added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (bestAdded < 0 || added < bestAdded) bestI = i, bestJ = j, bestAdded = added;
      }
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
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
  // Sixteen bits hold a depth to 5 mm over the 300-odd metres the map spans, far finer than the lookup's bias.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, texels_, texels_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  SetLinearClampedSampling();
  // The square the map covers wraps round it as the view moves on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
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
  Region& r = region_;
  const float halfWidth = r.texelWorld * static_cast<float>(texels_) * 0.5f;
  const bool sameLight = valid_ && dir == r.lightDirection;
  const bool sameTexels = sameLight && halfWidth >= slice.radius && halfWidth <= kLoosest * slice.radius;
  if (!sameLight) {
    r.lightDirection = dir;
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    r.lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  }
  if (!sameTexels) r.texelWorld = 2.0f * slice.radius * kMargin / static_cast<float>(texels_);
  const glm::vec3 centre = glm::vec3(r.lightView * glm::vec4(slice.centre, 1.0f));
  const float depth = -centre.z;
  const bool sameDepths = sameTexels && std::abs(depth - r.middle) <= kDepthRoom;
  const float half = r.texelWorld * static_cast<float>(texels_) * 0.5f;
  if (!sameDepths) {
    r.middle = depth;
    r.nearest = depth - half - kCasterReach - kDepthRoom;
    r.farthest = depth + half + kDepthRoom;
  }
  // The square follows the slice's centre on whole texels, so shadow edges do not crawl as the view moves.
  r.corner = glm::ivec2(glm::floor(glm::vec2(centre) / r.texelWorld)) - texels_ / 2;
  const glm::vec2 lo = glm::vec2(r.corner) * r.texelWorld, hi = lo + 2.0f * half;
  const float bias = kDepthBias * (2.0f * half + kCasterReach) / (r.farthest - r.nearest);
  const glm::mat4 toSquare = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.5f - bias)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  worldToSquare_ = toSquare * glm::ortho(lo.x, hi.x, lo.y, hi.y, r.nearest, r.farthest) * r.lightView;
  return !sameDepths;
}

glm::vec2 ShadowMap::squareInMap() const {
  const glm::ivec2 wrapped = region_.corner - texels_ * glm::ivec2(FloorDiv(region_.corner.x, texels_),
                                                                   FloorDiv(region_.corner.y, texels_));
  return glm::vec2(wrapped) / static_cast<float>(texels_);
}

ShadowMap::TexelRect ShadowMap::Footprint(const MeshDraw& caster) const {
  const Region& r = region_;
  const float radius = BoundingRadius(caster.shape, caster.model);
  const glm::vec3 centre = glm::vec3(r.lightView * caster.model[3]);
  const float depth = -centre.z;
  if (depth + radius < r.nearest || depth - radius > r.farthest) return {};
  const glm::vec2 at = glm::vec2(centre) / r.texelWorld;
  const float reach = radius / r.texelWorld + 1.0f;  // a texel over for the rasteriser's rounding
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(reach)) return {};  // a broken pose
  // Clamped to the square before it becomes whole numbers, so a caster far outside cannot overflow them.
  const glm::vec2 first(r.corner), last = first + static_cast<float>(texels_);
  const glm::vec2 lo = glm::clamp(glm::floor(at - reach), first, last), hi = glm::clamp(glm::ceil(at + reach), first, last);
  return {glm::ivec2(lo), glm::ivec2(hi)};
}

void ShadowMap::Repaint(const TexelRect& rect, const std::vector<const MeshDraw*>& casters, const Painter& paint) {
  // A piece of the rect in each copy of the map's tiling it crosses; each copy has its own projection.
  auto pieces = [this](int lo, int hi) {
    const int tile = FloorDiv(lo, texels_), seam = (tile + 1) * texels_;
    std::vector<std::pair<int, int>> out{{lo, std::min(hi, seam)}};
    if (hi > seam) out.emplace_back(seam, hi);
    return out;
  };
  const Region& r = region_;
  const float tileWidth = r.texelWorld * static_cast<float>(texels_);
  for (auto [x0, x1] : pieces(rect.lo.x, rect.hi.x))
    for (auto [y0, y1] : pieces(rect.lo.y, rect.hi.y)) {
      const TexelRect piece{{x0, y0}, {x1, y1}};
      const glm::ivec2 tile(FloorDiv(x0, texels_), FloorDiv(y0, texels_));
      const glm::vec2 lo = glm::vec2(tile) * tileWidth;
      const glm::mat4 lightViewProjection =
          glm::ortho(lo.x, lo.x + tileWidth, lo.y, lo.y + tileWidth, r.nearest, r.farthest) * r.lightView;
      const glm::ivec2 at = piece.lo - tile * texels_;
      glScissor(at.x, at.y, x1 - x0, y1 - y0);
      glClear(GL_DEPTH_BUFFER_BIT);
      for (std::size_t i = 0; i < casters.size(); ++i)
        if (!footprints_[i].empty() && Touch(footprints_[i], piece)) paint(*casters[i], lightViewProjection);
      texelsRepainted_ += static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0);
    }
}

void ShadowMap::Update(const FrameDesc& frame, const std::vector<const MeshDraw*>& casters, const Painter& paint) {
  const TexelRect before = Square();
  const bool whole = Fit(frame) || !valid_;
  const TexelRect square = Square();
  const glm::ivec2 moved = square.lo - before.lo;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, texels_, texels_);
  current_.clear();
  footprints_.clear();
  for (const MeshDraw* c : casters) {
    footprints_.push_back(Footprint(*c));
    current_.emplace(CasterKey{c->shape, c->model}, footprints_.back());
  }
  dirty_.clear();
  if (whole || std::abs(moved.x) >= texels_ || std::abs(moved.y) >= texels_) {
    dirty_.push_back(square);
    ++wholePaints_;
  } else {
    // The strips the square's move uncovered: what the map holds there belongs to the far side of the view.
    if (moved.x > 0) dirty_.push_back({{before.hi.x, square.lo.y}, square.hi});
    if (moved.x < 0) dirty_.push_back({square.lo, {before.lo.x, square.hi.y}});
    const int keptLo = std::max(square.lo.x, before.lo.x), keptHi = std::min(square.hi.x, before.hi.x);
    if (moved.y > 0) dirty_.push_back({{keptLo, before.hi.y}, {keptHi, square.hi.y}});
    if (moved.y < 0) dirty_.push_back({{keptLo, square.lo.y}, {keptHi, before.lo.y}});
    // Where a caster is now and was not, and where one was and is no longer.
    for (const auto& [key, rect] : current_)
      if (!rect.empty() && !painted_.contains(key)) dirty_.push_back(rect);
    for (const auto& [key, rect] : painted_)
      if (const TexelRect kept = Intersection(rect, square); !kept.empty() && !current_.contains(key))
        dirty_.push_back(kept);
    MergePatches(dirty_);
  }
  glEnable(GL_SCISSOR_TEST);
  for (const TexelRect& rect : dirty_) Repaint(rect, casters, paint);
  glDisable(GL_SCISSOR_TEST);
  std::swap(painted_, current_);
  valid_ = true;
}

}  // namespace rt
