#pragma once
// What the window reported during one frame, in pixels with y growing upward.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rt {

struct MouseButtonEvent {
  int button = 1;          // 1 left, 2 middle, 3 right (SDL numbering)
  bool down = true;        // false: released
  glm::ivec2 position{0};  // pixels, origin bottom-left
};

struct KeyEvent {
  std::int32_t keycode = 0;  // SDL keycode
  char character = 0;        // lower-case letter, digit or ' '; 0 for other keys
  bool repeat = false;       // held-key auto repeat
};

struct WindowEvents {
  bool closeRequested = false;
  bool resized = false;
  glm::ivec2 size{0};           // drawable size in pixels after this frame's events
  glm::ivec2 mousePosition{0};  // last known pointer position, pixels, y up
  bool mouseMoved = false;
  std::vector<MouseButtonEvent> mouseButtons;  // in the order they happened
  std::vector<KeyEvent> keysDown;

  bool KeyPressed(char character) const {
    for (const KeyEvent& k : keysDown)
      if (k.character == character && !k.repeat) return true;
    return false;
  }
};

}  // namespace rt
