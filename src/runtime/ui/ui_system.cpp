#include "runtime/ui/ui_system.h"

#include <algorithm>
#include <utility>

#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/engine_state.h"
#include "runtime/loop/engine_systems.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/layout_record.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"

namespace rt {

// The engine's interface system: while any interface component lives, lays out the canvases and routes the
// pointer and the scripted button presses to them. Named so that the interface can let it route the pointer,
// which only the frame does.
class UISystem : public EngineSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Interface; }
  void LateWork(float) override {
    if (!UI::attached()) return;
    UI::Layout();
    UI::RoutePointer();
  }
};

namespace {

struct LaidOut {
  Ref<SceneObject> object;
  ScreenRect rect;
  float scale = 1;
};

}  // namespace

struct UIState {
  Vec2 screen = UI::defaultScreenSize();
  int retained = 0;  // interface components alive
  UISystem system;
  std::vector<LaidOut> laidOut;  // draw order
  size_t placed = 0;             // entries of laidOut filled by the layout under way
  std::vector<Canvas*> canvases;  // the layout's own list, in draw order, kept to spare an allocation a frame
  // The shown top canvases in the order they were found, each with the sorting order it had, and what they were
  // found from: the scenes' component changes, objects and components switched on or off, and re-parenting.
  std::vector<std::pair<Canvas*, int>> found;
  uint64_t foundActive = 0, foundPersistent = 0, foundActivations = 0, foundParents = 0;
  std::vector<float> scales;      // each canvas's pixels per layout unit
  LayoutRecord record;            // what laidOut was worked out from
  int nextObserver = 1;
  std::vector<std::pair<int, UI::CanvasObserver>> observers;
  // The press in progress: whether it began on the interface, on what, and the slider it drags.
  bool pressActive = false;
  bool pressOnUI = false;
  Ref<SceneObject> pressTarget;
  Ref<Slider> dragged;
};

void MakePart(StatePart<UIState>& part) { part = NewPart<UIState>(); }

EngineSystem& InterfaceSystem(EngineState& state) { return state.ui->system; }

namespace {

UIState& S() { return *EngineState::Current().ui; }

// Fills the next entry of the layout; most frames lay out the same objects as the last, so an entry keeps its
// handle when it names the same object.
void Record(UIState& s, SceneObject& object, const ScreenRect& rect, float scale) {
  if (s.placed == s.laidOut.size()) {
    s.laidOut.push_back(LaidOut{Ref<SceneObject>(&object), rect, scale});
  } else {
    LaidOut& e = s.laidOut[s.placed];
    if (e.object.get() != &object) e.object = Ref<SceneObject>(&object);
    e.rect = rect;
    e.scale = scale;
  }
  ++s.placed;
}

void Visit(UIState& s, SceneObject& object, const ScreenRect& parent, float scale, bool root) {
  if (!root && !object.activeSelf()) return;
  ScreenRect rect = parent;
  if (UIRect* r = object.GetComponent<UIRect>()) {
    if (!root) rect = r->Place(parent, scale);
    r->SetScreenRect(rect);
    s.record.AddRect(*r);
  }
  Record(s, object, rect, scale);
  for (auto& child : object.children()) Visit(s, *child, rect, scale, false);
}

// What the pointer reaches on `object`: a pressable button, a slider, or a blocking image.
bool TakesPointer(const SceneObject& object) {
  if (auto* b = object.GetComponent<Button>(); b && b->CanPress()) return true;
  if (auto* s = object.GetComponent<Slider>(); s && s->interactable && s->isActiveAndEnabled()) return true;
  for (UIImage* i : object.GetComponents<UIImage>())
    if (i->raycastTarget && i->isActiveAndEnabled()) return true;
  return false;
}

void DragTo(Slider& slider, Vec2 pointer) {
  ScreenRect rect;
  for (auto& e : S().laidOut)
    if (e.object.get() == &slider.object()) rect = e.rect;
  float width = rect.size().x;
  slider.SetNormalizedValue(width > 0 ? (pointer.x - rect.min.x) / width : 0.f);
}

SceneObject* FindInScenes(std::string_view path) {
  Engine& engine = Engine::Current();
  if (SceneObject* o = engine.activeScene().Find(path)) return o;
  return engine.persistentScene().Find(path);
}

}  // namespace

Vec2 UI::screenSize() { return S().screen; }
void UI::SetScreenSize(Vec2 pixels) { S().screen = pixels; }

void UI::Layout() {
  UIState& s = S();
  s.placed = 0;
  if (Engine::HasCurrent()) {
    Engine& engine = Engine::Current();
    std::vector<Canvas*>& canvases = s.canvases;
    Scene& active = engine.activeScene();
    Scene& persistent = engine.persistentScene();
    bool sorted = active.componentChanges() == s.foundActive &&
                  persistent.componentChanges() == s.foundPersistent &&
                  LayoutRecord::activationChanges() == s.foundActivations &&
                  SceneObject::parentChanges() == s.foundParents;
    if (!sorted) {
      s.found.clear();
      for (Scene* scene : {&active, &persistent})
        for (Component* member : scene->ComponentsOfType<Canvas>()) {
          if (member->destroyed()) continue;
          Canvas* c = static_cast<Canvas*>(member);  // the scene's list of canvases holds nothing else
          // A canvas inside another is laid out as part of it.
          SceneObject* parent = c->object().parent();
          if (c->isActiveAndEnabled() && !(parent && parent->GetComponentInParent<Canvas>()))
            s.found.emplace_back(c, c->sortingOrder);
        }
      s.foundActive = active.componentChanges();
      s.foundPersistent = persistent.componentChanges();
      s.foundActivations = LayoutRecord::activationChanges();
      s.foundParents = SceneObject::parentChanges();
    } else {
      // The same canvases: sorted as last frame while their sorting orders (plain fields) are as they were.
      for (auto& [c, order] : s.found)
        if (c->sortingOrder != order) {
          order = c->sortingOrder;
          sorted = false;
        }
    }
    if (!sorted) {
      canvases.clear();
      for (auto& [c, order] : s.found) canvases.push_back(c);
      // By sorting order, keeping the found order among equals (a handful of canvases: no sort buffer needed).
      for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
          std::swap(canvases[j], canvases[j - 1]);
    }
    s.scales.clear();
    for (Canvas* c : canvases) s.scales.push_back(c->ScaleFactor(s.screen));
    // Most frames change nothing the layout reads: the last one stands, every rectangle where it was put.
    if (s.record.Holds(s.screen, canvases, s.scales)) return;
    s.record.Start(s.screen, canvases, s.scales);
    ScreenRect screen{{0, 0}, s.screen};
    for (size_t i = 0; i < canvases.size(); ++i) Visit(s, canvases[i]->object(), screen, s.scales[i], true);
  } else {
    s.record.Forget();
    s.foundActive = 0;
  }
  s.laidOut.erase(s.laidOut.begin() + static_cast<std::ptrdiff_t>(s.placed), s.laidOut.end());
}

std::vector<UIDrawItem> UI::DrawItems() {
  std::vector<UIDrawItem> out;
  for (auto& e : S().laidOut) {
    SceneObject* o = e.object.get();
    if (!o) continue;
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      UIDrawItem item{UIDrawItem::Kind::Image, e.rect, o, nullptr, nullptr, nullptr, e.scale};
      if (auto* i = ComponentCast<UIImage>(c.get())) {
        item.image = i;
      } else if (auto* t = ComponentCast<Text>(c.get())) {
        item.kind = UIDrawItem::Kind::Text;
        item.text = t;
      } else if (auto* sl = ComponentCast<Slider>(c.get())) {
        item.kind = UIDrawItem::Kind::Slider;
        item.slider = sl;
      } else {
        continue;
      }
      out.push_back(item);
    }
  }
  return out;
}

bool UI::ScreenRectOf(std::string_view path, ScreenRect& out) {
  for (auto& e : S().laidOut)
    if (SceneObject* o = e.object.get(); o && o->Path() == path) {
      out = e.rect;
      return true;
    }
  return false;
}

const SceneObject* UI::HitTest(Vec2 pixels) {
  Layout();
  auto& laidOut = S().laidOut;
  for (auto it = laidOut.rbegin(); it != laidOut.rend(); ++it) {
    SceneObject* o = it->object.get();
    if (o && it->rect.Contains(pixels) && TakesPointer(*o)) return o;
  }
  return nullptr;
}

Vec2 UI::PointerPixels(Vec2 pointer) { return pointer * S().screen / Input::referenceScreen(); }

bool UI::PointerOverUI() {
  if (S().pressActive) return S().pressOnUI;
  return HitTest(PointerPixels(Input::mousePosition())) != nullptr;
}

bool UI::PressButton(std::string_view path) {
  SceneObject* o = Engine::HasCurrent() ? FindInScenes(path) : nullptr;
  if (!o) {
    Log::Warning("No button to press: no object at '" + std::string(path) + "'");
    return false;
  }
  Button* b = o->GetComponent<Button>();
  if (!b) {
    Log::Warning("No button to press: '" + std::string(path) + "' has no Button", o);
    return false;
  }
  return b->Press();
}

void UI::RoutePointer() {
  UIState& s = S();
  const InputFrame& f = Input::frame();
  for (const std::string& path : f.buttonPresses) PressButton(path);
  Vec2 at = PointerPixels(f.pointerPosition);
  if (f.pointerDown) {
    const SceneObject* hit = HitTest(at);
    s.pressActive = true;
    s.pressOnUI = hit != nullptr;
    s.pressTarget = Ref<SceneObject>(const_cast<SceneObject*>(hit));
    Slider* slider = hit ? hit->GetComponent<Slider>() : nullptr;
    s.dragged = Ref<Slider>(slider && slider->interactable ? slider : nullptr);
  }
  if (Slider* slider = s.dragged.get(); slider && (f.pointerHeld || f.pointerDown || f.pointerUp)) DragTo(*slider, at);
  bool ended = f.pointerUp || !f.pointerHeld;  // a source that stops reporting the pointer ends the press too
  if (ended && s.pressActive) {
    SceneObject* target = s.pressTarget.get();
    // A button fires when the press ends over the button it began on.
    if (f.pointerUp && target && HitTest(at) == target)
      if (Button* b = target->GetComponent<Button>()) b->Press();
    s.pressActive = false;
    s.pressOnUI = false;
    s.pressTarget.reset();
    s.dragged.reset();
  }
}

int UI::AddCanvasObserver(CanvasObserver observer) {
  S().observers.emplace_back(S().nextObserver, std::move(observer));
  return S().nextObserver++;
}

void UI::RemoveCanvasObserver(int id) {
  if (!EngineState::Running()) return;  // the observers went with the engine
  std::erase_if(S().observers, [id](auto& o) { return o.first == id; });
}

void UI::NotifyCanvas(const Canvas& canvas, bool shown) {
  auto observers = S().observers;
  for (auto& [id, fn] : observers) fn(canvas, shown);
}

void UI::Retain() {
  UIState& s = S();
  if (s.retained++ > 0) return;
  Input::SetPressClaim([](Vec2 pixels) { return HitTest(pixels) != nullptr; });
}

void UI::Release() {
  UIState& s = S();
  if (s.retained == 0 || --s.retained > 0) return;
  Input::SetPressClaim(nullptr);
  s.laidOut.clear();
  s.record.Forget();
  s.found.clear();
  s.foundActive = 0;
  s.pressActive = s.pressOnUI = false;
  s.pressTarget.reset();
  s.dragged.reset();
}

bool UI::attached() { return S().retained > 0; }

}  // namespace rt
