#pragma once
// Anti-aliased 2D drawing into an Image on the CPU, in pixels with y up (like the UI pass).
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/font.h"
#include "runtime/render/image.h"

namespace rt {

class Painter {
 public:
  explicit Painter(Image& image);

  void Clear(const glm::vec4& colour);
  void FillRect(glm::vec2 lo, glm::vec2 hi, const glm::vec4& colour, float cornerRadius = 0.0f);
  void Line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& colour);
  void Polyline(const std::vector<glm::vec2>& points, float width, const glm::vec4& colour);
  // Dashes of `dash` pixels with gaps of the same length.
  void DashedLine(glm::vec2 a, glm::vec2 b, float width, float dash, const glm::vec4& colour);
  void FillCircle(glm::vec2 centre, float radius, const glm::vec4& colour);
  // A square on its corner; radius is centre to corner.
  void FillDiamond(glm::vec2 centre, float radius, const glm::vec4& colour);
  // Anchor is the alignment point on the first baseline.
  void Text(std::string_view text, glm::vec2 anchor, float pixelSize, const glm::vec4& colour,
            TextAlign align = TextAlign::Left, FontStyle style = FontStyle::Regular);
  TextMetrics MeasureText(std::string_view text, float pixelSize,
                          FontStyle style = FontStyle::Regular) const;

  // Drawing outside the clip box is dropped; the whole image by default.
  void SetClip(glm::vec2 lo, glm::vec2 hi);
  void ResetClip();

 private:
  // Blends colour over the pixel at (x, y up) with the given coverage 0..1.
  void Blend(int x, int y, const glm::vec4& colour, float coverage);
  glm::ivec4 Bounds(glm::vec2 lo, glm::vec2 hi) const;

  Image& image_;
  glm::vec2 clipLo_{0.0f}, clipHi_{0.0f};
};

}  // namespace rt
