/*
 * Draws a flight log as one picture by running the same drawing routine twice, with height and
 * then with sideways position set against forward distance. Each pass first gathers the range of
 * what it will show, builds a chart from it, then draws zones, reference lines, paths and marks in
 * that order. One projection serves both the range and the drawing, so the two agree. The log is
 * only read.
 */
#include "app/flight_report.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "runtime/render/chart.h"
#include "runtime/render/painter.h"

namespace app {
namespace {

namespace colours = report_colours;

// Besides choosing the projection, axis is the test for the side view: reference lines and mark
// names need it to be 1.
struct View {
  const char* title;
  const char* yName;
  int axis;  // the world axis drawn upward: 1 height, 0 sideways
};

// Forward distance runs along the chart in both views: (2, 5, 30) becomes (30, 5) with axis 1 and
// (30, 2) with axis 0.
glm::vec2 Project(const rt::Vec3& p, int axis) { return {p.z, p[axis]}; }

struct MarkStyle {
  rt::MarkerShape shape;
  glm::vec4 colour;
  const char* name;
};

MarkStyle StyleOf(FlightMarkKind kind) {
  switch (kind) {
    case FlightMarkKind::Launch: return {rt::MarkerShape::Diamond, {0.10f, 0.60f, 0.20f, 1}, "launch"};
    case FlightMarkKind::Boost: return {rt::MarkerShape::Square, {1.00f, 0.55f, 0.00f, 1}, "boost"};
    case FlightMarkKind::Glass: return {rt::MarkerShape::Diamond, {0.20f, 0.75f, 0.90f, 1}, "glass"};
    case FlightMarkKind::Obstacle: return {rt::MarkerShape::Cross, {0.85f, 0.05f, 0.05f, 1}, "obstacle"};
    case FlightMarkKind::Release: return {rt::MarkerShape::Dot, {0.50f, 0.20f, 0.75f, 1}, "release"};
    case FlightMarkKind::Landing: return {rt::MarkerShape::Dot, {0.10f, 0.10f, 0.10f, 1}, "landing"};
  }
  // Reached only by a value outside the listed kinds.
  return {rt::MarkerShape::Dot, {0, 0, 0, 1}, ""};
}

const glm::vec4& BotColour(size_t i) { return colours::bots[i % std::size(colours::bots)]; }

// Works per component, so lo and hi need not come from one point. Starting from an inverted range,
// the first point sets both corners.
void Extend(glm::vec2& lo, glm::vec2& hi, glm::vec2 p) {
  lo = glm::min(lo, p);
  hi = glm::max(hi, p);
}

void DrawView(rt::Image& image, const FlightLog& log, const View& view, glm::vec2 areaLo, glm::vec2 areaHi,
              const std::string& outcome) {
  // The range covers every path, mark and zone, and in the side view both reference heights.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const FlightSample& s : log.vehicle) Extend(lo, hi, Project(s.position, view.axis));
  for (const BotPath& b : log.bots)
    for (const FlightSample& s : b.samples) Extend(lo, hi, Project(s.position, view.axis));
  for (const FlightMark& m : log.marks) Extend(lo, hi, Project(m.position, view.axis));
  for (const FlightZone& z : log.zones) {
    Extend(lo, hi, Project(z.min, view.axis));
    Extend(lo, hi, Project(z.max, view.axis));
  }
  if (view.axis == 1) {
    lo.y = std::min({lo.y, log.releaseHeight, log.lockHeight});
    hi.y = std::max({hi.y, log.releaseHeight, log.lockHeight});
  }
  // With nothing recorded x is still inverted, 1e30 against -1e30. Only x can tell, as the
  // reference heights may already have set y.
  if (lo.x > hi.x) lo = hi = glm::vec2(0);
  rt::Chart chart(image, areaLo, areaHi, rt::Chart::NiceRange(lo.x, hi.x), rt::Chart::NiceRange(lo.y, hi.y));
  chart.Frame(view.title + (log.scene.empty() ? std::string() : " - " + log.scene), "z, forward (m)", view.yName);

  rt::Painter zones(image);
  zones.SetClip(chart.plotLo(), chart.plotHi());
  for (const FlightZone& z : log.zones) {
    // The corners are sorted afterwards, so their order does not matter. With y at 200 and 201 the
    // band runs from 200 to 204.
    const glm::vec2 a = chart.ToPixel(Project(z.min, view.axis)), b = chart.ToPixel(Project(z.max, view.axis));
    // A flat zone still shows as a band a few pixels thick.
    glm::vec2 zlo = glm::min(a, b), zhi = glm::max(glm::max(a, b), glm::min(a, b) + 4.0f);
    const bool water = z.kind == FlightZoneKind::Water;
    zones.FillRect(zlo, zhi, water ? colours::water : colours::landingZone);
    // The label is the zone's colour darkened and made opaque, since the fill's alpha of 0.35
    // would leave text faint.
    zones.Text(water ? "water" : "landing zone", {zlo.x + 4, zhi.y + 4}, 13,
               glm::vec4(glm::vec3(water ? colours::water : colours::landingZone) * 0.7f, 1));
  }
  if (view.axis == 1) {
    // The label drops the fraction: a line at 12.7 reads 12.
    chart.HorizontalLine(log.releaseHeight, colours::releaseLine, "release height " + std::to_string(int(log.releaseHeight)));
    chart.HorizontalLine(log.lockHeight, colours::lockLine, "lock " + std::to_string(int(log.lockHeight)));
  }

  auto path = [&](const std::vector<FlightSample>& samples) {
    std::vector<glm::vec2> points;
    points.reserve(samples.size());
    for (const FlightSample& s : samples) points.push_back(Project(s.position, view.axis));
    return points;
  };
  chart.Path(path(log.vehicle), colours::vehicle, 3.0f);
  chart.LegendEntry("vehicle", colours::vehicle);
  // The index picks the colour here and again for landing marks, which ties a landing to its path.
  for (size_t i = 0; i < log.bots.size(); ++i) {
    chart.Path(path(log.bots[i].samples), BotColour(i), 2.0f);
    chart.LegendEntry(log.bots[i].name, BotColour(i));
  }
  bool landingNamed = false;
  for (const FlightMark& m : log.marks) {
    MarkStyle style = StyleOf(m.kind);
    glm::vec4 colour = style.colour;
    // A landing's label holds the bot's name. Without a match the mark keeps its style colour;
    // among equal names the last bot's colour wins.
    if (m.kind == FlightMarkKind::Landing)
      for (size_t i = 0; i < log.bots.size(); ++i)
        if (log.bots[i].name == m.label) colour = BotColour(i);
    // Names in the side view only, and one "landing" for all the bots' landings.
    const bool named = view.axis == 1 && (m.kind != FlightMarkKind::Landing || !landingNamed);
    // Updated after named is worked out, so the first landing gets the name and later ones do not.
    landingNamed = landingNamed || (named && m.kind == FlightMarkKind::Landing);
    chart.Marker(Project(m.position, view.axis), colour, style.shape, 11.0f, named ? style.name : "");
  }
  if (!outcome.empty()) {
    // Searching backwards from position 0 tests the prefix only: "cleared" at the start gives
    // green, anywhere else red.
    const bool cleared = outcome.rfind("cleared", 0) == 0;
    chart.CornerNote(outcome, cleared ? glm::vec4(0.05f, 0.55f, 0.15f, 1) : glm::vec4(0.80f, 0.10f, 0.10f, 1));
  }
}

}  // namespace

rt::Image DrawFlightReport(const FlightLog& log, FlightReportSize size) {
  rt::Image image(std::max(size.width, 200), std::max(size.height, 200), rt::Rgba8{255, 255, 255, 255});
  const glm::vec2 full(image.width(), image.height());
  // An outcome stored in the log takes precedence over the derived one.
  const std::string outcome = log.outcome.empty() ? log.DerivedOutcome() : log.outcome;
  DrawView(image, log, {"Side view", "height (m)", 1}, {0, full.y * 0.5f}, full, outcome);
  DrawView(image, log, {"Top view", "x, sideways (m)", 0}, {0, 0}, {full.x, full.y * 0.5f}, "");
  return image;
}

// Uses the default size. Exceptions from drawing and from writing both end up in error, which is
// left alone on success.
bool WriteFlightReport(const FlightLog& log, const std::string& path, std::string& error) {
  try {
    DrawFlightReport(log).WritePng(path);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace app
