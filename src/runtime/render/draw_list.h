#pragma once
// One frame's draws as plain data: 3D meshes and lines, then the 2D UI in submission order.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/render_types.h"

namespace rt {

struct MeshDraw {
  Primitive shape = Primitive::Box;
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};  // alpha below 1 draws it translucent
  bool water = false;      // moving surface, translucent
  bool castsShadow = true;
};

struct LineDraw {
  std::vector<glm::vec3> points;  // a polyline in world space
  float width = 0.05f;            // metres
  glm::vec4 colour{1.0f};
};

struct UiRect {
  glm::vec2 position{0.0f};  // pixels, bottom-left corner, y up
  glm::vec2 size{0.0f};
  float cornerRadius = 0.0f;  // pixels
};

struct UiDraw {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  UiRect rect;             // for text, position is the anchor on the baseline
  glm::vec4 colour{1.0f};
  float fillAmount = 1.0f;  // share of the rect's width shown, from the left
  std::string text;
  float pixelSize = 16.0f;
  TextAlign align = TextAlign::Left;
  FontStyle style = FontStyle::Regular;
};

class DrawList {
 public:
  void Mesh(Primitive shape, const glm::mat4& model, const glm::vec4& colour);
  void Water(const glm::mat4& model, const glm::vec4& colour);
  void Add(const MeshDraw& draw) { meshes.push_back(draw); }
  void Line(std::vector<glm::vec3> points, float width, const glm::vec4& colour);
  void Rect(const UiRect& rect, const glm::vec4& colour);
  void ImageFill(const UiRect& rect, const glm::vec4& colour, float fillAmount);
  void Text(std::string text, glm::vec2 anchor, float pixelSize, const glm::vec4& colour,
            TextAlign align = TextAlign::Left, FontStyle style = FontStyle::Regular);
  // Appends another list's draws after this one's.
  void Append(const DrawList& other);
  void Clear();

  std::vector<MeshDraw> meshes;
  std::vector<LineDraw> lines;
  std::vector<UiDraw> ui;
};

}  // namespace rt
