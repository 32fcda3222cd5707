/*
 * Records draw requests by appending plain structs to three vectors; nothing is drawn here. Calls
 * of one kind keep their order within their vector, but the order between meshes, lines and UI is
 * not recorded. A list grows until Clear empties it, so one reused for each frame must be cleared
 * in between.
 */
#include "runtime/render/draw_list.h"

#include <algorithm>

namespace rt {

void DrawList::Mesh(Primitive shape, const glm::mat4& model, const glm::vec4& colour) {
  meshes.push_back({shape, model, colour, false, true});
}

void DrawList::Water(const glm::mat4& model, const glm::vec4& colour) {
  meshes.push_back({Primitive::Plane, model, colour, true, false});
}

void DrawList::Line(std::vector<glm::vec3> points, float width, const glm::vec4& colour) {
  // A polyline needs two points to have a segment, so shorter ones are dropped silently.
  if (points.size() < 2) return;
  lines.push_back({std::move(points), width, colour});
}

void DrawList::Rect(const UiRect& rect, const glm::vec4& colour) {
  UiDraw d;
  d.rect = rect;
  d.colour = colour;
  ui.push_back(std::move(d));
}

void DrawList::ImageFill(const UiRect& rect, const glm::vec4& colour, float fillAmount) {
  UiDraw d;
  d.rect = rect;
  d.colour = colour;
  // Out-of-range shares are stored as the nearest end: 1.3 becomes 1 and -0.2 becomes 0.
  d.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  ui.push_back(std::move(d));
}

void DrawList::Text(std::string text, glm::vec2 anchor, float pixelSize, const glm::vec4& colour,
                    TextAlign align, FontStyle style) {
  UiDraw d;
  d.kind = UiDraw::Kind::Text;
  d.rect.position = anchor;
  d.colour = colour;
  d.text = std::move(text);
  d.pixelSize = pixelSize;
  d.align = align;
  d.style = style;
  ui.push_back(std::move(d));
}

void DrawList::Append(const DrawList& o) {
  meshes.insert(meshes.end(), o.meshes.begin(), o.meshes.end());
  lines.insert(lines.end(), o.lines.begin(), o.lines.end());
  ui.insert(ui.end(), o.ui.begin(), o.ui.end());
}

void DrawList::Clear() {
  meshes.clear();
  lines.clear();
  ui.clear();
}

}  // namespace rt
