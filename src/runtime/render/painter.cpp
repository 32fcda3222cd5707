/*
 * Draws shapes and text by working out, for each pixel near the shape, how much of it is covered,
 * then blending the colour in by that amount. Shapes measure the distance from the pixel's centre
 * to their edge, while text takes its coverage from glyph bitmaps. Bounds limits the shape loops
 * to the clip box and Text tests the same box itself. Blend relies on that, because it does no
 * range check of its own.
 */
#include "runtime/render/painter.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Projects p onto the segment and clamps to its ends, which gives lines round caps. A zero-length
// segment skips the division and measures the distance to a.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

}  // namespace

Painter::Painter(Image& image) : image_(image) { ResetClip(); }

// Cutting the box to the image keeps later pixel loops inside it. A box wholly outside leaves lo
// at or beyond hi, so nothing is drawn.
void Painter::SetClip(glm::vec2 lo, glm::vec2 hi) {
  clipLo_ = glm::max(lo, glm::vec2(0.0f));
  clipHi_ = glm::min(hi, glm::vec2(image_.width(), image_.height()));
}

void Painter::ResetClip() {
  clipLo_ = glm::vec2(0.0f);
  clipHi_ = glm::vec2(image_.width(), image_.height());
}

// Returns a half-open pixel range: x, y are the first pixel and z, w one past the last. Unclipped,
// 2.3 to 5.1 becomes 2 to 6, so pixels 2, 3, 4 and 5 are visited.
glm::ivec4 Painter::Bounds(glm::vec2 lo, glm::vec2 hi) const {
  lo = glm::max(glm::floor(lo), clipLo_);
  hi = glm::min(glm::ceil(hi), clipHi_);
  return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x),
          static_cast<int>(hi.y)};
}

void Painter::Blend(int x, int y, const glm::vec4& colour, float coverage) {
  const float a = colour.w * std::clamp(coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  // Drawing counts y from the bottom but the image stores the top row first: at height 100, y 0 is
  // row 99.
  const int row = image_.height() - 1 - y;
  glm::vec4 under = ToColour(image_.At(x, row));
  glm::vec3 rgb = glm::vec3(colour) * a + glm::vec3(under) * (1.0f - a);
  image_.Set(x, row, ToRgba8(glm::vec4(rgb, a + under.w * (1.0f - a))));
}

// Overwrites every pixel, alpha included, and ignores the clip box.
void Painter::Clear(const glm::vec4& colour) {
  const Rgba8 c = ToRgba8(colour);
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x) image_.Set(x, y, c);
}

void Painter::FillRect(glm::vec2 lo, glm::vec2 hi, const glm::vec4& colour, float radius) {
  // The absolute size lets the two corners come in either order.
  const glm::vec2 centre = (lo + hi) * 0.5f, half = glm::abs(hi - lo) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const glm::ivec4 b = Bounds(centre - half - 1.0f, centre + half + 1.0f);
  for (int y = b.y; y < b.w; ++y)
    for (int x = b.x; x < b.z; ++x) {
      // Signed distance to the rounded outline, negative inside. An edge at x = 10.5 passes
      // through the centre of pixel 10, so there d is 0 and coverage is 0.5.
      glm::vec2 q = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - centre) - half + radius;
      float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                radius;
      Blend(x, y, colour, 0.5f - d);
    }
}

void Painter::Line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& colour) {
  // Widths under one pixel are drawn as one. At width 1, a pixel centre 0.25 away from the segment
  // gets coverage 0.75.
  const float half = std::max(width, 1.0f) * 0.5f;
  const glm::ivec4 box = Bounds(glm::min(a, b) - half - 1.0f, glm::max(a, b) + half + 1.0f);
  for (int y = box.y; y < box.w; ++y)
    for (int x = box.x; x < box.z; ++x)
      Blend(x, y, colour, half + 0.5f - SegmentDistance({x + 0.5f, y + 0.5f}, a, b));
}

void Painter::Polyline(const std::vector<glm::vec2>& points, float width, const glm::vec4& colour) {
  if (points.size() == 1) FillCircle(points[0], std::max(width, 1.0f) * 0.5f, colour);
  if (points.size() < 2) return;
  // Coverage is the nearest segment's, so joints are not blended twice.
  const float half = std::max(width, 1.0f) * 0.5f;
  glm::vec2 lo = points[0], hi = points[0];
  for (glm::vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::ivec4 box = Bounds(lo - half - 1.0f, hi + half + 1.0f);
  // An empty box must stop here, before its negative or zero sides are used to size the buffer.
  if (box.z <= box.x || box.w <= box.y) return;
  const int w = box.z - box.x;
  // One distance per pixel of the clipped box. The huge start value turns into zero coverage where
  // no segment comes near.
  std::vector<float> nearest(static_cast<std::size_t>(w) * (box.w - box.y), 1e30f);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // Each segment's range lies within the box of the whole line, so the buffer index stays in
    // range.
    const glm::ivec4 s = Bounds(glm::min(points[i], points[i + 1]) - half - 1.0f,
                                glm::max(points[i], points[i + 1]) + half + 1.0f);
    for (int y = s.y; y < s.w; ++y)
      for (int x = s.x; x < s.z; ++x) {
        float& n = nearest[(y - box.y) * w + (x - box.x)];
        n = std::min(n, SegmentDistance({x + 0.5f, y + 0.5f}, points[i], points[i + 1]));
      }
  }
  for (int y = box.y; y < box.w; ++y)
    for (int x = box.x; x < box.z; ++x)
      Blend(x, y, colour, half + 0.5f - nearest[(y - box.y) * w + (x - box.x)]);
}

void Painter::DashedLine(glm::vec2 a, glm::vec2 b, float width, float dash,
                         const glm::vec4& colour) {
  const float length = glm::length(b - a);
  // A dash of zero would never advance the loop below.
  if (length <= 0.0f || dash <= 0.0f) return;
  const glm::vec2 dir = (b - a) / length;
  // Each step covers a dash and its gap, and the last dash is cut at b: length 8 with dash 3 gives
  // 0 to 3 and 6 to 8.
  for (float t = 0.0f; t < length; t += 2.0f * dash)
    Line(a + dir * t, a + dir * std::min(t + dash, length), width, colour);
}

void Painter::FillCircle(glm::vec2 c, float r, const glm::vec4& colour) {
  const glm::ivec4 b = Bounds(c - r - 1.0f, c + r + 1.0f);
  for (int y = b.y; y < b.w; ++y)
    for (int x = b.x; x < b.z; ++x)
      Blend(x, y, colour, r + 0.5f - glm::length(glm::vec2(x + 0.5f, y + 0.5f) - c));
}

void Painter::FillDiamond(glm::vec2 c, float r, const glm::vec4& colour) {
  const glm::ivec4 b = Bounds(c - r - 1.0f, c + r + 1.0f);
  for (int y = b.y; y < b.w; ++y)
    for (int x = b.x; x < b.z; ++x) {
      glm::vec2 d = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - c);
      // The edge is where d.x + d.y equals r. Scaling by 1/sqrt(2) turns the difference into the
      // perpendicular distance to that slanted edge.
      Blend(x, y, colour, (r - d.x - d.y) * 0.7071f + 0.5f);
    }
}

void Painter::Text(std::string_view text, glm::vec2 anchor, float size, const glm::vec4& colour,
                   TextAlign align, FontStyle style) {
  const Font& font = Font::Get(style);
  for (const PlacedGlyph& g : font.Layout(text, size, anchor, align)) {
    GlyphBitmap bitmap = font.Rasterize(g.codepoint, size);
    // Pens snap to whole pixels. Bitmap rows run downward: with the pen at y 20 and offset -8, row
    // 0 lands on y 27 and row 7 on y 20.
    const int left = static_cast<int>(std::lround(g.pen.x)) + bitmap.offset.x;
    const int top = static_cast<int>(std::lround(g.pen.y)) - bitmap.offset.y - 1;
    for (int row = 0; row < bitmap.height; ++row)
      for (int col = 0; col < bitmap.width; ++col) {
        const int x = left + col, y = top - row;
        if (x < clipLo_.x || y < clipLo_.y || x >= clipHi_.x || y >= clipHi_.y) continue;
        Blend(x, y, colour, bitmap.coverage[row * bitmap.width + col] / 255.0f);
      }
  }
}

TextMetrics Painter::MeasureText(std::string_view text, float size, FontStyle style) const {
  return Font::Get(style).Measure(text, size);
}

}  // namespace rt
