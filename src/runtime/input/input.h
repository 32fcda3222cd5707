#pragma once
// Pointer and key input, sampled once at the start of a frame and held for the whole frame.
#include <string>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

// Letters and space use their lower-case character codes.
enum class KeyCode : int {
  None = 0,
  Space = ' ',
  A = 'a', B = 'b', C = 'c', D = 'd', E = 'e', F = 'f', G = 'g', H = 'h', I = 'i', J = 'j', K = 'k', L = 'l',
  M = 'm', N = 'n', O = 'o', P = 'p', Q = 'q', R = 'r', S = 's', T = 't', U = 'u', V = 'v', W = 'w', X = 'x',
  Y = 'y', Z = 'z',
  Escape = 27,
  Return = 13,
};

struct InputFrame {
  bool pointerDown = false;  // went down this frame
  bool pointerHeld = false;
  bool pointerUp = false;    // went up this frame
  Vec2 pointerPosition{0, 0};  // pixels of the reference screen (Input::referenceScreen), y grows upward
  std::vector<KeyCode> keysDown;
  std::vector<std::string> buttonPresses;  // object paths of buttons pressed this frame (scripts, tests)
};

// Something that produces the frame's input: a script, the window, the autopilot.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // `previous` is last frame's state; `unscaledTime` the wall-clock game time at this frame.
  virtual void Sample(const InputFrame& previous, double unscaledTime, InputFrame& out) = 0;
};

class Input {
 public:
  // The game's view of the pointer: a press that began on the interface (a button, a blocking image) is the
  // interface's alone, down to its release, so a tap on PLAY or a drag on a screen's shade moves nothing behind.
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vec2 mousePosition() { return frame().pointerPosition; }
  // The screen pointer positions are given on, whatever the window's size: scenes and input scripts use it,
  // so a gesture moves the same distance in a window and in a replay.
  static Vec2 referenceScreen() { return {1080, 1920}; }
  static bool GetKeyDown(KeyCode key);
  static const InputFrame& frame();

  // The running engine's source; not owned, nullptr means no input. Clearing it after the engine is gone is
  // allowed (there is nothing left to clear).
  static void SetSource(InputSource* source);
  static InputSource* source();
  static void Sample(double unscaledTime);
  // Asked at each press with its position: true when the interface takes the press (set by the UI module).
  using PressClaim = bool (*)(Vec2 pixels);
  static void SetPressClaim(PressClaim claim);
};

}  // namespace rt
