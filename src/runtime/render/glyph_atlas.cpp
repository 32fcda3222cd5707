/*
 * Caches glyph bitmaps in a single-channel texture, filled in rows called shelves from low y
 * upward. A lookup either returns a stored entry or rasterises, places and uploads the glyph.
 * Entry pointers stay valid while glyphs are added, but trimming ends them and reuses their
 * texels, so trim only once the frame's text is drawn. Every call that touches the texture needs
 * the GL context current.
 */
#include "runtime/render/glyph_atlas.h"

#include <cmath>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/render/font.h"

namespace rt {

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Gaps between glyphs must read as zero, because linear filtering blends in neighbouring texels.
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size) * size, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

const AtlasGlyph* GlyphAtlas::Find(FontStyle style, float pixelSize, char32_t codepoint) {
  // Quarter-pixel sizes keep tweened text smooth without a new bitmap every frame.
  const auto quarters = static_cast<std::uint64_t>(std::lround(pixelSize * 4.0f));
  // Style takes bit 63, the size starts at bit 32 and the codepoint fills the low 32 bits. Size
  // 16.1 rounds to 64 quarters and shares the entry for 16.0.
  const std::uint64_t key = (static_cast<std::uint64_t>(style == FontStyle::Bold) << 63) |
                            (quarters << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;

  GlyphBitmap bitmap = Font::Get(style).Rasterize(codepoint, quarters / 4.0f);
  if (bitmap.width + 2 > size_ || bitmap.height + 2 > size_) return nullptr;
  // At size 1024, a glyph 30 wide at x = 1000 would need 1031, so it opens a new shelf below the
  // tallest glyph of this one.
  if (shelfX_ + bitmap.width + 1 > size_) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + bitmap.height + 1 > size_) {
    Log::WarningOnce("text glyph atlas is full for this frame; some letters are not drawn");
    return nullptr;
  }
  AtlasGlyph g;
  g.size = {bitmap.width, bitmap.height};
  g.offset = bitmap.offset;
  // Glyphs without pixels skip the upload but are still cached.
  if (bitmap.width > 0 && bitmap.height > 0) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Bitmap rows are tightly packed; GL's default alignment of 4 would skew widths that aren't
    // multiples of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, bitmap.width, bitmap.height, GL_RED,
                    GL_UNSIGNED_BYTE, bitmap.coverage.data());
  }
  g.uvMin = glm::vec2(shelfX_, shelfY_) / static_cast<float>(size_);
  g.uvMax = glm::vec2(shelfX_ + bitmap.width, shelfY_ + bitmap.height) / static_cast<float>(size_);
  shelfX_ += bitmap.width + 1;
  shelfHeight_ = std::max(shelfHeight_, bitmap.height);
  return &glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::TrimBetweenFrames() {
  if (shelfY_ < size_ * 3 / 4) return;
  glyphs_.clear();
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size_) * size_, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, size_, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
}

void GlyphAtlas::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace rt
