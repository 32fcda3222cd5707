/*
 * Turns the items of the last layout into draw list calls, in the order UI::DrawItems gives them.
 * Images become a picture's shapes or one filled rectangle, sliders a bar with a fill, and labels
 * a line of text placed by its baseline.
 */
#include "runtime/ui/ui_draw.h"

#include <algorithm>

#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_picture.h"
#include "runtime/ui/ui_system.h"

namespace rt {
namespace {

UiRect ToRect(const ScreenRect& r) { return UiRect{r.min, r.size()}; }

// The renderer places text by its baseline; this puts the line inside the rectangle as aligned.
void AppendText(DrawList& out, const Text& t, const ScreenRect& r, float scale) {
  float px = t.fontSize * scale;
  int a = static_cast<int>(t.alignment);
  int column = a % 3, row = a / 3;  // TopLeft .. BottomRight, row by row
  float x = column == 0 ? r.min.x : column == 1 ? r.center().x : r.max.x;
  // For a 20 pixel font the baseline lies 16 below the top edge, 6 below the centre or 5 above the
  // bottom edge.
  float y = row == 0 ? r.max.y - px * 0.8f : row == 1 ? r.center().y - px * 0.3f : r.min.y + px * 0.25f;
  TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Centre : TextAlign::Right;
  out.Text(t.text, {x, y}, px, t.color, align);
}

void AppendImage(DrawList& out, const UIImage& image, const ScreenRect& r) {
  if (const Picture* picture = PictureOf(image)) {
    // Each shape keeps its own colour, tinted by the image's.
    for (const PictureShape& s : picture->shapes) out.Rect(PictureShapeRect(s, r), s.color * image.color);
    return;
  }
  // The fill amount applies only here, to an image drawn without a picture.
  out.ImageFill(ToRect(r), image.color, image.fillAmount());
}

}  // namespace

UiRect PictureShapeRect(const PictureShape& shape, const ScreenRect& rect) {
  const Vec2 size = rect.size();
  // In a 200 by 100 rectangle, min (0.5, 0.5) and size (0.25, 0.25) give a 50 by 25 shape at (100,
  // 50); corner 0.5 then means a radius of 12.5.
  UiRect out{rect.min + shape.min * size, shape.size * size};
  out.cornerRadius = shape.corner * std::min(out.size.x, out.size.y);
  return out;
}

const Picture* PictureOf(const UIImage& image) { return image.picture.empty() ? nullptr : FindPicture(image.picture); }

void AppendUIDraws(DrawList& out) {
  for (const UIDrawItem& item : UI::DrawItems()) {
    switch (item.kind) {
      case UIDrawItem::Kind::Image: AppendImage(out, *item.image, item.rect); break;
      case UIDrawItem::Kind::Slider:
        out.Rect(ToRect(item.rect), {0.2f, 0.2f, 0.2f, 0.8f});
        // The white fill goes over the dark bar: a value of 4 between 0 and 10 covers 0.4 of it.
        out.ImageFill(ToRect(item.rect), {1, 1, 1, 1}, item.slider->normalizedValue());
        break;
      case UIDrawItem::Kind::Text: AppendText(out, *item.text, item.rect, item.scale); break;
    }
  }
}

}  // namespace rt
