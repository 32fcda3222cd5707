#pragma once
// A plot drawn on the CPU into part of an Image: axes, zones, reference lines, paths, markers.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/painter.h"

namespace rt {

struct ChartRange {
  float min = 0.0f;
  float max = 1.0f;
};

enum class MarkerShape { Dot, Square, Diamond, Cross };

struct ChartStyle {
  glm::vec4 background{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 plotBackground{0.97f, 0.98f, 1.0f, 1.0f};
  glm::vec4 axis{0.20f, 0.22f, 0.26f, 1.0f};
  glm::vec4 grid{0.86f, 0.88f, 0.92f, 1.0f};
  glm::vec4 text{0.15f, 0.16f, 0.20f, 1.0f};
  float textSize = 13.0f;
  float titleSize = 17.0f;
};

class Chart {
 public:
  // area: the chart's box in the image, pixels with y up; the plot sits inside its margins.
  Chart(Image& image, glm::vec2 areaLo, glm::vec2 areaHi, ChartRange x, ChartRange y,
        ChartStyle style = {});

  // Background, grid, axes with numbered ticks, axis names and the title.
  void Frame(const std::string& title, const std::string& xName, const std::string& yName);
  // A shaded zone across the plot between two heights, or between two x values.
  void BandY(float y0, float y1, const glm::vec4& colour, const std::string& label = "");
  void BandX(float x0, float x1, const glm::vec4& colour, const std::string& label = "");
  void HorizontalLine(float y, const glm::vec4& colour, const std::string& label = "",
                      bool dashed = true);
  void Path(const std::vector<glm::vec2>& points, const glm::vec4& colour, float width = 2.0f);
  void Marker(glm::vec2 point, const glm::vec4& colour, MarkerShape shape = MarkerShape::Dot,
              float size = 9.0f, const std::string& label = "");
  // Text boxed in the plot's top-right corner (the run's outcome, say).
  void CornerNote(const std::string& text, const glm::vec4& colour);
  // A small legend line under the plot's top-left corner; entries stack downwards.
  void LegendEntry(const std::string& text, const glm::vec4& colour);

  glm::vec2 ToPixel(glm::vec2 data) const;
  glm::vec2 plotLo() const { return plotLo_; }
  glm::vec2 plotHi() const { return plotHi_; }

  // A range padded to round tick values around the data; equal ends are widened.
  static ChartRange NiceRange(float lo, float hi);
  // A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks.
  static float NiceStep(ChartRange range, int count = 6);

 private:
  void ClipToPlot() { painter_.SetClip(plotLo_, plotHi_); }

  Painter painter_;
  glm::vec2 areaLo_, areaHi_, plotLo_, plotHi_;
  ChartRange x_, y_;
  ChartStyle style_;
  int legendEntries_ = 0;
};

}  // namespace rt
