#pragma once
// The window's mouse and keys as the game's input: the left button is the finger.
#include <deque>
#include <functional>
#include <vector>

#include "runtime/input/input.h"
#include "runtime/render/window_events.h"

namespace rt {

class WindowInput : public InputSource {
 public:
  // Queues one poll's events; the next frame's sample turns them into input.
  void Feed(const WindowEvents& events);
  // At most one press or release per frame: a click shorter than a frame is spread over two, so the
  // game sees the press, then the release.
  void Sample(const InputFrame& previous, double unscaledTime, InputFrame& out) override;

  bool held() const { return held_; }

  // The window's size in pixels: positions are mapped from it onto the reference screen.
  void SetWindowSize(glm::ivec2 pixels);

  // Asked at each press (window pixels, y up): a press it takes, and the release that ends it, never reach
  // the game. The window uses it for panels drawn over the game, such as the store's rating panel.
  void SetPressFilter(std::function<bool(Vec2)> filter) { filter_ = std::move(filter); }

 private:
  Vec2 ToReference(glm::ivec2 windowPixels) const;

  struct ButtonChange {
    bool down;
    Vec2 at;  // reference screen
  };
  std::deque<ButtonChange> buttons_;
  std::vector<KeyCode> keys_;
  Vec2 position_{0, 0};  // reference screen
  Vec2 windowSize_ = Input::referenceScreen();
  bool held_ = false;
  std::function<bool(Vec2)> filter_;
  bool swallowRelease_ = false;
};

// The key a window key event stands for; KeyCode::None for keys the game does not read.
KeyCode ToKeyCode(const KeyEvent& key);

}  // namespace rt
