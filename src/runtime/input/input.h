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
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && frame_.pointerDown && !claimed_; }
  static bool GetMouseButton(int button = 0) { return button == 0 && frame_.pointerHeld && !claimed_; }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && frame_.pointerUp && !claimed_; }
  static Vec2 mousePosition() { return frame_.pointerPosition; }
  // The screen pointer positions are given on, whatever the window's size: scenes and input scripts use it,
  // so a gesture moves the same distance in a window and in a replay.
  static Vec2 referenceScreen() { return {1080, 1920}; }
  static bool GetKeyDown(KeyCode key);
  static const InputFrame& frame() { return frame_; }

  // The source is not owned; nullptr means no input.
  static void SetSource(InputSource* source) { source_ = source; }
  static InputSource* source() { return source_; }
  static void Sample(double unscaledTime);
  static void Reset() {
    frame_ = InputFrame();
    claimed_ = false;
  }
  // Asked at each press with its position: true when the interface takes the press (set by the UI module).
  using PressClaim = bool (*)(Vec2 pixels);
  static void SetPressClaim(PressClaim claim) { claim_ = claim; }

 private:
  static inline InputFrame frame_;
  static inline InputSource* source_ = nullptr;
  static inline PressClaim claim_ = nullptr;
  static inline bool claimed_ = false;  // the current (or last) press began on the interface
};

}  // namespace rt
