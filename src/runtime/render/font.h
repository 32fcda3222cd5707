#pragma once
// A TrueType font on the CPU: measuring, laying out and rasterising text at a pixel size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/render_types.h"

namespace rt {

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  glm::ivec2 offset{0};  // top-left corner from the pen on the baseline, y downward
  std::vector<std::uint8_t> coverage;  // width*height, top row first
};

struct TextMetrics {
  float width = 0.0f;   // pixels, widest line
  float height = 0.0f;  // top of the first line to the bottom of the last
  float ascent = 0.0f;  // above the baseline
  float descent = 0.0f; // below the baseline, positive
  float lineHeight = 0.0f;
  int lines = 0;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  glm::vec2 pen{0.0f};  // pixels on the baseline, y up
};

class Font {
 public:
  // Throws std::runtime_error naming the file when it is missing or not a font.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The shared DejaVu font of a style, loaded on first use.
  static const Font& Get(FontStyle style);
  // Looks the DejaVu file up in the usual font folders; throws listing where it looked.
  static std::string FindFile(FontStyle style);

  const std::string& path() const { return path_; }
  float Scale(float pixelSize) const;  // pixel size is the em size
  TextMetrics Measure(std::string_view utf8, float pixelSize) const;
  // Pen positions for each visible glyph; anchor is the alignment point on the first baseline.
  std::vector<PlacedGlyph> Layout(std::string_view utf8, float pixelSize, glm::vec2 anchor,
                                  TextAlign align) const;
  GlyphBitmap Rasterize(char32_t codepoint, float pixelSize) const;

 private:
  float LineWidth(const std::u32string& line, float scale) const;

  std::string path_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
};

// Invalid sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace rt
