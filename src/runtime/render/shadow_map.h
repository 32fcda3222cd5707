#pragma once
// The sun's shadow map: the depth, seen from the light, of every shadow caster around the view. It is kept
// between frames and repainted only where a caster moved, appeared or went away; it is painted whole when the
// view leaves the square of the light's view it covers, the light turns or the map was forgotten.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/gl_api.h"
#include "runtime/render/render_types.h"

namespace rt {

struct MeshDraw;
class Frustum;

class ShadowMap {
 public:
  // Whole texels from lo up to, not including, hi.
  struct TexelRect {
    glm::ivec2 lo{0}, hi{0};
    bool empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
  };

  // Needs a current GL context; throws when the map's framebuffer cannot be made.
  explicit ShadowMap(int texels);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Brings the map up to date with this frame's casters, calling `paint` for each caster to draw into it
  // (the light's matrices below are this frame's by then). Leaves the map's framebuffer bound; the caller
  // sets the depth state the casters are drawn with.
  void Update(const FrameDesc& frame, const std::vector<const MeshDraw*>& casters,
              const std::function<void(const MeshDraw&)>& paint);
  // The next update paints the map whole: casters changed while nobody watched (a frame without shadows).
  void Forget() { painted_.clear(); valid_ = false; }

  GLuint texture() const { return texture_; }
  const glm::mat4& lightView() const { return region_.lightView; }
  const glm::mat4& lightViewProjection() const { return region_.lightViewProjection; }
  float texelWorld() const { return region_.texelWorld; }  // metres a texel covers
  // How many times the map was painted whole, and how many texels were repainted in all: what it cost.
  std::size_t wholePaints() const { return wholePaints_; }
  std::size_t texelsRepainted() const { return texelsRepainted_; }

 private:
  // The square of the light's view the map covers, and the depths it holds.
  struct Region {
    glm::vec3 lightDirection{0.0f};
    glm::vec3 centre{0.0f};  // in the light's view
    float halfWidth = 0.0f;  // metres
    float texelWorld = 0.0f;
    glm::mat4 lightView{1.0f}, lightViewProjection{1.0f};
  };
  // A caster as the map holds it: the same shape under the same matrix paints the same texels.
  struct CasterKey {
    Primitive shape;
    glm::mat4 model;
    bool operator==(const CasterKey& other) const;
  };
  struct CasterKeyHash {
    std::size_t operator()(const CasterKey& key) const;
  };
  using Painted = std::unordered_map<CasterKey, TexelRect, CasterKeyHash>;

  // True when the region moved (or was made), so nothing painted before still holds.
  bool Fit(const FrameDesc& frame);
  // The texels a caster can cover, empty when it lies outside what the map holds.
  TexelRect Footprint(const MeshDraw& caster, const Frustum& light) const;
  void Repaint(const TexelRect& rect, const std::vector<const MeshDraw*>& casters,
               const std::function<void(const MeshDraw&)>& paint);

  int texels_;
  GLuint framebuffer_ = 0, texture_ = 0;
  Region region_;
  bool valid_ = false;
  Painted painted_, current_;  // swapped each update, so their storage is reused
  std::vector<TexelRect> footprints_, dirty_;
  std::size_t wholePaints_ = 0, texelsRepainted_ = 0;
};

}  // namespace rt
