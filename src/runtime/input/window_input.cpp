/*
 * Turns window events into input frames in two stages. Feed filters the events, maps positions to
 * the reference screen and queues button changes; Sample takes at most one real change from the
 * queue per frame. held_ carries the button state from one sample to the next.
 */
#include "runtime/input/window_input.h"

namespace rt {

KeyCode ToKeyCode(const KeyEvent& key) {
  const char c = key.character;
  if ((c >= 'a' && c <= 'z') || c == ' ') return static_cast<KeyCode>(c);
  if (key.keycode == static_cast<int>(KeyCode::Escape)) return KeyCode::Escape;
  if (key.keycode == static_cast<int>(KeyCode::Return)) return KeyCode::Return;
  return KeyCode::None;
}

void WindowInput::SetWindowSize(glm::ivec2 pixels) {
  // Ignoring an empty size keeps the division in ToReference away from zero.
  if (pixels.x > 0 && pixels.y > 0) windowSize_ = Vec2(pixels);
}

Vec2 WindowInput::ToReference(glm::ivec2 windowPixels) const {
  // In a 540 by 960 window, pixel (270, 480) becomes (540, 960).
  return Vec2(windowPixels) * Input::referenceScreen() / windowSize_;
}

void WindowInput::Feed(const WindowEvents& events) {
  for (const MouseButtonEvent& b : events.mouseButtons) {
    if (b.button != 1) continue;
    if (b.down && filter_ && filter_(Vec2(b.position))) {
      // Remembered in a member because the release may arrive in a later Feed.
      swallowRelease_ = true;
      continue;
    }
    if (!b.down && swallowRelease_) {
      swallowRelease_ = false;
      continue;
    }
    buttons_.push_back({b.down, ToReference(b.position)});
  }
  for (const KeyEvent& k : events.keysDown)
    if (KeyCode code = ToKeyCode(k); code != KeyCode::None && !k.repeat) keys_.push_back(code);
  position_ = ToReference(events.mousePosition);
}

void WindowInput::Sample(const InputFrame&, double, InputFrame& out) {
  // Starts afresh: held_ supplies the held state, not the values carried over by the caller.
  out = InputFrame();
  bool changed = false;
  Vec2 at = position_;
  while (!buttons_.empty()) {
    const ButtonChange& b = buttons_.front();
    if (b.down == held_) {  // a repeat of the state we are in changes nothing
      buttons_.pop_front();
      continue;
    }
    if (changed) break;  // the next change waits for the next frame
    changed = true;
    held_ = b.down;
    (b.down ? out.pointerDown : out.pointerUp) = true;
    at = b.at;
    buttons_.pop_front();
  }
  // While a change is still queued, the pointer stays where this frame's change happened.
  out.pointerPosition = buttons_.empty() ? position_ : at;
  out.pointerHeld = held_;
  out.keysDown = std::move(keys_);
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  keys_.clear();
}

}  // namespace rt
