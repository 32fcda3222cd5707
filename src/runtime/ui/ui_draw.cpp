#include "runtime/ui/ui_draw.h"

#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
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
  float y = row == 0 ? r.max.y - px * 0.8f : row == 1 ? r.center().y - px * 0.3f : r.min.y + px * 0.25f;
  TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Centre : TextAlign::Right;
  out.Text(t.text, {x, y}, px, t.color, align);
}

}  // namespace

void AppendUIDraws(DrawList& out) {
  for (const UIDrawItem& item : UI::DrawItems()) {
    switch (item.kind) {
      case UIDrawItem::Kind::Image: out.ImageFill(ToRect(item.rect), item.image->color, item.image->fillAmount()); break;
      case UIDrawItem::Kind::Slider:
        out.Rect(ToRect(item.rect), {0.2f, 0.2f, 0.2f, 0.8f});
        out.ImageFill(ToRect(item.rect), {1, 1, 1, 1}, item.slider->normalizedValue());
        break;
      case UIDrawItem::Kind::Text: AppendText(out, *item.text, item.rect, item.scale); break;
    }
  }
}

}  // namespace rt
