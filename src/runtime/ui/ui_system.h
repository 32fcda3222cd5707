#pragma once
// The interface layer: lays out the shown canvases, routes the pointer to the top-most button or slider,
// presses buttons named by path, and tells observers when canvases are shown or hidden.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/engine_door.h"
#include "runtime/core/math.h"
#include "runtime/ui/ui_rect.h"

namespace rt {

class Button;
class Canvas;
class UIImage;
class SceneObject;
class Slider;
class Text;

// One thing to draw, in draw order (later ones on top).
struct UIDrawItem {
  enum class Kind { Image, Text, Slider };
  Kind kind = Kind::Image;
  ScreenRect rect;
  const SceneObject* object = nullptr;
  const UIImage* image = nullptr;
  const Text* text = nullptr;
  const Slider* slider = nullptr;
  float scale = 1;  // pixels per layout unit (font sizes are in layout units)
};

class UI {
 public:
  // Screen size in pixels; the window sets it, headless runs keep the default.
  static Vec2 screenSize();
  static void SetScreenSize(Vec2 pixels);
  static Vec2 defaultScreenSize() { return {1080, 1920}; }

  // Places every rectangle of the shown canvases; the engine does it in its late work, queries do it again.
  static void Layout();
  // What the renderer draws, after a layout.
  static std::vector<UIDrawItem> DrawItems();
  // The screen rectangle of the object at `path` after a layout (an object without a rectangle has its parent's).
  static bool ScreenRectOf(std::string_view path, ScreenRect& out);

  // Whether the pointer belongs to the interface: over a button, slider or blocking image now, or in a press
  // that began on one. Game code that reads drags asks this first.
  static bool PointerOverUI();
  // Where a pointer position (on the input's reference screen) falls on this screen, in pixels.
  static Vec2 PointerPixels(Vec2 pointer);
  // The element the pointer would reach at `pixels`, or nullptr.
  static const SceneObject* HitTest(Vec2 pixels);

  // Presses the button on the object at `path` in the active or the kept scene, as a player would.
  static bool PressButton(std::string_view path);

  // Observers of canvases shown (true) and hidden (false), for traces; the id removes one.
  using CanvasObserver = std::function<void(const Canvas& canvas, bool shown)>;
  static int AddCanvasObserver(CanvasObserver observer);
  static void RemoveCanvasObserver(int id);

 private:
  // The interface components keep the system stepped while any of them lives, canvases tell the observers when
  // they are shown or hidden, and the system routes the pointer in its late work. Tests go through their one
  // door.
  friend class UIBehaviour;
  friend class Canvas;
  friend class UISystem;
  friend struct testing_support::EngineDoor;

  static void Retain();
  static void Release();
  static bool attached();
  static void NotifyCanvas(const Canvas& canvas, bool shown);
  // Routes this frame's pointer and scripted button presses.
  static void RoutePointer();
};

}  // namespace rt
