#include "feedback/screen_icon.h"

#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"

namespace game {

namespace {
bool HasArea(const rt::ScreenRect& r) { return r.size().x > 0 && r.size().y > 0; }

// The rectangle the icon's own rectangle is placed in: the nearest ancestor's, else the whole screen.
rt::ScreenRect ParentRect(const rt::SceneObject& icon) {
  for (const rt::SceneObject* o = icon.parent(); o; o = o->parent())
    if (const auto* r = o->GetComponent<rt::UIRect>()) return r->screenRect();
  return rt::ScreenRect{{0, 0}, rt::UI::screenSize()};
}
}  // namespace

rt::Vec3 IconScreenPosition(const rt::SceneObject& target) {
  const rt::Vec3 position = target.transform.position();
  const auto* rect = target.GetComponent<rt::UIRect>();
  if (!rect || !target.GetComponentInParent<rt::Canvas>()) return position;
  // Before the first layout the rectangle is still empty.
  if (!HasArea(rect->screenRect())) rt::UI::Layout();
  if (!HasArea(rect->screenRect())) return position;
  const rt::Vec2 centre = rect->screenRect().center();
  return {centre.x, centre.y, position.z};
}

void PlaceIcon(rt::SceneObject& icon, rt::Vec3 pixels) {
  icon.transform.SetPosition(pixels);
  auto* rect = icon.GetComponent<rt::UIRect>();
  const auto* canvas = icon.GetComponentInParent<rt::Canvas>();
  if (!rect || !canvas || rect->stretch()) return;
  rt::ScreenRect parent = ParentRect(icon);
  if (!HasArea(parent)) {
    rt::UI::Layout();
    parent = ParentRect(icon);
  }
  const float scale = canvas->ScaleFactor(rt::UI::screenSize());
  if (scale <= 0) return;
  // Inverse of the layout's placement: the rectangle's centre lands on the pixel position.
  const rt::Vec2 anchorAt = parent.min + parent.size() * rect->anchor();
  const rt::Vec2 centreFromAnchor = rect->size() * scale * (rt::Vec2(0.5f, 0.5f) - rect->pivot());
  rect->SetOffset((rt::Vec2(pixels.x, pixels.y) - anchorAt - centreFromAnchor) / scale);
  rect->SetScreenRect(rect->Place(parent, scale));
}

}  // namespace game
