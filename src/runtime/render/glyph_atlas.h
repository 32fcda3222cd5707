#pragma once
// Glyphs rasterised on demand at their exact pixel size, packed into one GL texture.
#include <cstdint>
#include <unordered_map>

#include "runtime/render/gl_api.h"
#include <glm/glm.hpp>

#include "runtime/render/render_types.h"

namespace rt {

struct AtlasGlyph {
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  glm::ivec2 size{0};    // pixels
  glm::ivec2 offset{0};  // top-left from the pen, y downward
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Null when the atlas is full for this frame.
  const AtlasGlyph* Find(FontStyle style, float pixelSize, char32_t codepoint);
  // Starts over when most of the space is taken, so changing sizes cannot fill it for good.
  void TrimBetweenFrames();
  void Bind(int unit) const;

 private:
  GLuint texture_ = 0;
  int size_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace rt
