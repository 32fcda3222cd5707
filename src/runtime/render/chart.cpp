/*
 * Draws a 2D chart into an image by mapping data coordinates linearly onto a plot rectangle and
 * handing the resulting pixel shapes to a painter. The constructor fixes the rectangle and both
 * ranges, and everything placed by data value goes through ToPixel. Pixel y grows upwards, so the
 * low corner is bottom left. Later calls paint over earlier ones, and Frame fills the whole area,
 * so it has to run before the rest. Bands, lines, paths and markers clip to the plot and reset the
 * clip when done.
 */
#include "runtime/render/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {
namespace {

// Takes just enough decimals to tell neighbouring ticks apart, at most four: a step of 0.05 gives
// ceil(1.3) = 2, a step of 1 or more gives none. The step must be positive for the logarithm.
std::string TickLabel(float v, float step) {
  char buf[32];
  const int decimals = step >= 1.0f ? 0 : std::min(4, static_cast<int>(std::ceil(-std::log10(step))));
  // Repeated adding of the step can leave a tiny remainder where zero belongs; without the snap it
  // could print as "-0.0".
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::abs(v) < step * 1e-3f ? 0.0f : v);
  return buf;
}

}  // namespace

Chart::Chart(Image& image, glm::vec2 areaLo, glm::vec2 areaHi, ChartRange x, ChartRange y,
             ChartStyle style)
    : painter_(image), areaLo_(areaLo), areaHi_(areaHi), x_(x), y_(y), style_(style) {
  // ToPixel divides by the span, so an empty or reversed range becomes one unit long: both {5, 5}
  // and {5, 2} turn into {5, 6}.
  if (x_.max <= x_.min) x_.max = x_.min + 1.0f;
  if (y_.max <= y_.min) y_.max = y_.min + 1.0f;
  // Room for tick labels and names on the left and below, the title above.
  plotLo_ = areaLo_ + glm::vec2(style_.textSize * 4.2f, style_.textSize * 3.4f);
  plotHi_ = areaHi_ - glm::vec2(style_.textSize * 1.2f, style_.titleSize * 2.2f);
  // In an area smaller than its margins the corners would swap; this keeps the plot at least one
  // pixel in each direction, even if it then leaves the area.
  plotHi_ = glm::max(plotHi_, plotLo_ + 1.0f);
}

// Values outside the range are not clamped: with x from 0 to 10 over pixels 100 to 300, 2.5 lands
// on 150 and 12 on 340. Callers depend on the clip to cut the excess.
glm::vec2 Chart::ToPixel(glm::vec2 d) const {
  const glm::vec2 t((d.x - x_.min) / (x_.max - x_.min), (d.y - y_.min) / (y_.max - y_.min));
  return plotLo_ + t * (plotHi_ - plotLo_);
}

ChartRange Chart::NiceRange(float lo, float hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0.0f, 1.0f};
  if (hi < lo) std::swap(lo, hi);
  // A flat series gets room on both sides: 5 to 5 becomes 4 to 6.
  if (hi - lo < 1e-6f) {
    lo -= 1.0f;
    hi += 1.0f;
  }
  const float step = NiceStep({lo, hi});
  // Rounds outwards so both ends fall on ticks; with a step of 10, 3 to 47 becomes 0 to 50.
  return {std::floor(lo / step) * step, std::ceil(hi / step) * step};
}

// Rounds the raw step up to 1, 2, 5 or 10 times a power of ten. A span of 44 with count 5 gives
// raw 8.8 and power 1, so the result is 10; a span of 100 gives 20. The lower bounds on span and
// count keep the division and logarithm valid.
float Chart::NiceStep(ChartRange r, int count) {
  const float span = std::max(r.max - r.min, 1e-6f);
  const float raw = span / static_cast<float>(std::max(count, 1));
  const float power = std::pow(10.0f, std::floor(std::log10(raw)));
  for (float m : {1.0f, 2.0f, 5.0f})
    if (raw <= m * power) return m * power;
  return 10.0f * power;
}

void Chart::Frame(const std::string& title, const std::string& xName, const std::string& yName) {
  // Tick labels, names and the title lie outside the plot, so no clip may remain.
  painter_.ResetClip();
  painter_.FillRect(areaLo_, areaHi_, style_.background);
  painter_.FillRect(plotLo_, plotHi_, style_.plotBackground);
  const float ts = style_.textSize;
  const float xStep = NiceStep(x_), yStep = NiceStep(y_, 5);
  // Starts at the first multiple of the step inside the range. The extra thousandth of a step
  // keeps the last tick when rounding has pushed v slightly past the maximum.
  for (float v = std::ceil(x_.min / xStep) * xStep; v <= x_.max + xStep * 1e-3f; v += xStep) {
    const float px = ToPixel({v, y_.min}).x;
    painter_.Line({px, plotLo_.y}, {px, plotHi_.y}, 1.0f, style_.grid);
    painter_.Line({px, plotLo_.y}, {px, plotLo_.y - 5.0f}, 1.0f, style_.axis);
    painter_.Text(TickLabel(v, xStep), {px, plotLo_.y - 6.0f - ts}, ts, style_.text,
                  TextAlign::Centre);
  }
  for (float v = std::ceil(y_.min / yStep) * yStep; v <= y_.max + yStep * 1e-3f; v += yStep) {
    const float py = ToPixel({x_.min, v}).y;
    painter_.Line({plotLo_.x, py}, {plotHi_.x, py}, 1.0f, style_.grid);
    painter_.Line({plotLo_.x - 5.0f, py}, {plotLo_.x, py}, 1.0f, style_.axis);
    painter_.Text(TickLabel(v, yStep), {plotLo_.x - 8.0f, py - ts * 0.35f}, ts, style_.text,
                  TextAlign::Right);
  }
  painter_.Line(plotLo_, {plotHi_.x, plotLo_.y}, 1.5f, style_.axis);
  painter_.Line(plotLo_, {plotLo_.x, plotHi_.y}, 1.5f, style_.axis);
  painter_.Text(xName, {(plotLo_.x + plotHi_.x) * 0.5f, areaLo_.y + ts * 0.5f}, ts, style_.text,
                TextAlign::Centre, FontStyle::Bold);
  // The y axis name sits above the axis: the painter does not turn text.
  painter_.Text(yName, {areaLo_.x + 6.0f, plotHi_.y + ts * 1.1f}, ts, style_.text, TextAlign::Left,
                FontStyle::Bold);
  painter_.Text(title, {(plotLo_.x + plotHi_.x) * 0.5f, areaHi_.y - style_.titleSize * 1.2f},
                style_.titleSize, style_.text, TextAlign::Centre, FontStyle::Bold);
}

void Chart::BandY(float y0, float y1, const glm::vec4& colour, const std::string& label) {
  ClipToPlot();
  const float a = ToPixel({x_.min, std::min(y0, y1)}).y, b = ToPixel({x_.min, std::max(y0, y1)}).y;
  painter_.FillRect({plotLo_.x, a}, {plotHi_.x, b}, colour);
  if (!label.empty()) {
    // Inside a band tall enough to hold it, otherwise just above it.
    const float ts = style_.textSize;
    const float top = std::min(b, plotHi_.y);
    // Measures only the visible part of the band. At text size 10 it must be taller than 16 pixels
    // to hold the label.
    const float y = top - std::max(a, plotLo_.y) > ts * 1.6f ? top - ts * 1.1f : top + 3.0f;
    painter_.Text(label, {plotHi_.x - 6.0f, y}, ts, glm::vec4(glm::vec3(colour) * 0.55f, 1.0f),
                  TextAlign::Right);
  }
  painter_.ResetClip();
}

void Chart::BandX(float x0, float x1, const glm::vec4& colour, const std::string& label) {
  ClipToPlot();
  const float a = ToPixel({std::min(x0, x1), y_.min}).x, b = ToPixel({std::max(x0, x1), y_.min}).x;
  painter_.FillRect({a, plotLo_.y}, {b, plotHi_.y}, colour);
  if (!label.empty())
    painter_.Text(label, {(a + b) * 0.5f, plotLo_.y + style_.textSize * 0.6f}, style_.textSize,
                  glm::vec4(glm::vec3(colour) * 0.55f, 1.0f), TextAlign::Centre);
  painter_.ResetClip();
}

void Chart::HorizontalLine(float y, const glm::vec4& colour, const std::string& label,
                           bool dashed) {
  ClipToPlot();
  const float py = ToPixel({x_.min, y}).y;
  if (dashed) painter_.DashedLine({plotLo_.x, py}, {plotHi_.x, py}, 1.5f, 7.0f, colour);
  else painter_.Line({plotLo_.x, py}, {plotHi_.x, py}, 1.5f, colour);
  if (!label.empty())
    painter_.Text(label, {plotLo_.x + 6.0f, py + 4.0f}, style_.textSize, colour);
  painter_.ResetClip();
}

// Non-finite points are dropped rather than splitting the path, so the points on either side of a
// gap become neighbours in the polyline.
void Chart::Path(const std::vector<glm::vec2>& points, const glm::vec4& colour, float width) {
  std::vector<glm::vec2> pixels;
  pixels.reserve(points.size());
  for (glm::vec2 p : points)
    if (std::isfinite(p.x) && std::isfinite(p.y)) pixels.push_back(ToPixel(p));
  ClipToPlot();
  painter_.Polyline(pixels, width, colour);
  painter_.ResetClip();
}

// Size is in pixels and does not follow the data scale. Filled shapes are drawn twice, the larger
// dark one first, leaving a rim around the colour.
void Chart::Marker(glm::vec2 point, const glm::vec4& colour, MarkerShape shape, float size,
                   const std::string& label) {
  const glm::vec2 c = ToPixel(point);
  const float r = size * 0.5f;
  const glm::vec4 outline(glm::vec3(colour) * 0.45f, colour.w);
  ClipToPlot();
  switch (shape) {
    case MarkerShape::Dot:
      painter_.FillCircle(c, r + 1.0f, outline);
      painter_.FillCircle(c, r, colour);
      break;
    case MarkerShape::Square:
      painter_.FillRect(c - r - 1.0f, c + r + 1.0f, outline);
      painter_.FillRect(c - r, c + r, colour);
      break;
    case MarkerShape::Diamond:
      painter_.FillDiamond(c, r * 1.3f + 1.5f, outline);
      painter_.FillDiamond(c, r * 1.3f, colour);
      break;
    case MarkerShape::Cross:
      painter_.Line(c - r, c + r, 2.5f, colour);
      painter_.Line(c + glm::vec2(-r, r), c + glm::vec2(r, -r), 2.5f, colour);
      break;
  }
  if (!label.empty())
    painter_.Text(label, c + glm::vec2(r + 4.0f, r * 0.2f), style_.textSize, style_.text);
  painter_.ResetClip();
}

void Chart::CornerNote(const std::string& text, const glm::vec4& colour) {
  const float size = style_.textSize * 1.25f;
  const TextMetrics m = painter_.MeasureText(text, size, FontStyle::Bold);
  const glm::vec2 hi = plotHi_ - 8.0f;
  const glm::vec2 lo = hi - glm::vec2(m.width + 16.0f, m.height + 12.0f);
  // The nearly opaque white goes first; the tint alone is too thin to hide grid and curves behind
  // the text.
  painter_.FillRect(lo, hi, glm::vec4(1.0f, 1.0f, 1.0f, 0.88f), 6.0f);
  painter_.FillRect(lo, hi, glm::vec4(glm::vec3(colour), 0.14f), 6.0f);
  painter_.Text(text, {hi.x - 8.0f, hi.y - 6.0f - m.ascent}, size, colour, TextAlign::Right,
                FontStyle::Bold);
}

void Chart::LegendEntry(const std::string& text, const glm::vec4& colour) {
  const float ts = style_.textSize;
  // Each call takes the next row down, in call order: at text size 10 the rows sit 22, 36 and 50
  // pixels below the plot's top.
  const glm::vec2 at = glm::vec2(plotLo_.x + 10.0f, plotHi_.y - 8.0f - ts * 1.4f * (legendEntries_ + 1));
  painter_.FillRect(at - glm::vec2(2.0f, 4.0f), at + glm::vec2(ts * 1.6f + painter_.MeasureText(text, ts).width + 10.0f, ts + 2.0f),
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.75f), 3.0f);
  painter_.Line(at + glm::vec2(0.0f, ts * 0.35f), at + glm::vec2(ts * 1.4f, ts * 0.35f), 3.0f, colour);
  painter_.Text(text, at + glm::vec2(ts * 1.8f, 0.0f), ts, style_.text);
  ++legendEntries_;
}

}  // namespace rt
