#pragma once
// The sun's shadow map: the depth, seen from the light, of every shadow caster around the view. It is kept
// between frames and repainted only where a caster moved, appeared or went away, and where the view's move
// uncovers new ground: the map wraps round, so the square it covers follows the view texel by texel and what
// it already holds stays where it is. It is painted whole only when the light turns, the view's reach changes,
// or the map was forgotten.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/gl_api.h"
#include "runtime/render/render_types.h"

namespace rt {

struct MeshDraw;

class ShadowMap {
 public:
  // Whole texels of the light's view from lo up to, not including, hi, counted from the light's axis (not
  // from a corner of the map).
  struct TexelRect {
    glm::ivec2 lo{0}, hi{0};
    bool empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
  };
  // Draws one caster into the map under the light's view-projection it is given.
  using Painter = std::function<void(const MeshDraw& caster, const glm::mat4& lightViewProjection)>;

  // Needs a current GL context; throws when the map's framebuffer cannot be made.
  explicit ShadowMap(int texels);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Brings the map up to date with this frame's casters. Leaves the map's framebuffer bound; the caller sets
  // the depth state the casters are drawn with.
  void Update(const FrameDesc& frame, const std::vector<const MeshDraw*>& casters, const Painter& paint);
  // The next update paints the map whole: casters changed while nobody watched (a frame without shadows).
  void Forget() { valid_ = false; }

  GLuint texture() const { return texture_; }
  const glm::mat4& lightView() const { return region_.lightView; }
  // From the world to the covered square's coordinates (0 to 1 across it) and the biased depth to compare.
  const glm::mat4& worldToSquare() const { return worldToSquare_; }
  // Where the covered square starts in the wrapping map: added to its coordinates to look the map up.
  glm::vec2 squareInMap() const;
  float texelWorld() const { return region_.texelWorld; }  // metres a texel covers
  // How many times the map was painted whole, and how many texels were repainted in all: what it cost.
  std::size_t wholePaints() const { return wholePaints_; }
  std::size_t texelsRepainted() const { return texelsRepainted_; }

 private:
  // What the map covers: a square of the light's view on whole texels, and the depths along the light.
  struct Region {
    glm::vec3 lightDirection{0.0f};
    glm::mat4 lightView{1.0f};
    float texelWorld = 0.0f;
    glm::ivec2 corner{0};  // the square's first texel
    float nearest = 0.0f, farthest = 0.0f;  // along the light from the light view's origin
    float middle = 0.0f;                     // the depth the range was centred on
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

  // Follows the view; true when nothing painted before still holds (the light or the texel size changed).
  bool Fit(const FrameDesc& frame);
  TexelRect Square() const { return {region_.corner, region_.corner + texels_}; }
  // The texels of the square a caster can cover, empty when it lies outside what the map holds.
  TexelRect Footprint(const MeshDraw& caster) const;
  // Clears and redraws a block of the square, in the one to four pieces the map's wrap cuts it into.
  void Repaint(const TexelRect& rect, const std::vector<const MeshDraw*>& casters, const Painter& paint);

  int texels_;
  GLuint framebuffer_ = 0, texture_ = 0;
  Region region_;
  glm::mat4 worldToSquare_{1.0f};
  bool valid_ = false;
  Painted painted_, current_;  // swapped each update, so their storage is reused
  std::vector<TexelRect> footprints_, dirty_;
  std::size_t wholePaints_ = 0, texelsRepainted_ = 0;
};

}  // namespace rt
