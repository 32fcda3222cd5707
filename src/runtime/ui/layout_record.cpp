/*
 * Decides whether the last layout can stand, trying the cheap comparisons first and going through
 * the rectangles only when their change count has moved. A layout calls Start, then AddRect for
 * each rectangle it has placed; later frames ask Holds.
 */
#include "runtime/ui/layout_record.h"

#include "runtime/core/same_bits.h"
#include "runtime/scene/component.h"
#include "runtime/scene/scene_object.h"

namespace rt {

bool LayoutRecord::Same(const RectInputs& was, const UIRect& now) {
  return SameBits(was.anchor, now.anchor()) && SameBits(was.pivot, now.pivot()) && SameBits(was.offset, now.offset()) &&
         SameBits(was.size, now.size()) && was.stretch == now.stretch() && SameBits(was.placed, now.screenRect());
}

bool LayoutRecord::Holds(Vec2 screen, const std::vector<Canvas*>& canvases, const std::vector<float>& scales) {
  if (!valid_ || !SameBits(screen, screen_) || SceneObject::parentChanges() != parentChanges_ ||
      Component::activationChanges() != activationChanges_ || canvases != canvases_ || scales.size() != scales_.size())
    return false;
  for (size_t i = 0; i < scales.size(); ++i)
    if (!SameBits(scales[i], scales_[i])) return false;
  if (UIRect::changes() == rectChanges_) return true;
  // Slots from added_ onwards are left over from a longer earlier layout and are not part of this
  // record.
  for (size_t i = 0; i < added_; ++i) {
    const UIRect* now = rects_[i].rect.get();
    if (!now || !Same(rects_[i], *now)) return false;
  }
  // The change touched no recorded rectangle or was undone, so taking the new count spares the
  // next call this loop.
  rectChanges_ = UIRect::changes();
  return true;
}

void LayoutRecord::Start(Vec2 screen, const std::vector<Canvas*>& canvases, const std::vector<float>& scales) {
  valid_ = true;
  screen_ = screen;
  parentChanges_ = SceneObject::parentChanges();
  activationChanges_ = Component::activationChanges();
  canvases_ = canvases;
  scales_ = scales;
  added_ = 0;
  rectChanges_ = UIRect::changes();
}

// Call it after the rectangle is placed, since its screen rectangle is recorded as the layout's
// result.
void LayoutRecord::AddRect(UIRect& rect) {
  if (added_ == rects_.size()) rects_.emplace_back();
  RectInputs& r = rects_[added_++];
  if (r.rect.get() != &rect) r.rect = Ref<UIRect>(&rect);
  r.anchor = rect.anchor();
  r.pivot = rect.pivot();
  r.offset = rect.offset();
  r.size = rect.size();
  r.stretch = rect.stretch();
  r.placed = rect.screenRect();
  rectChanges_ = UIRect::changes();  // the layout has placed it
}

}  // namespace rt
