/*
 * Holds the current input frame in the running engine's state and answers queries from it. Sample
 * builds the next frame from the source, stores it, then lets the claim decide who owns a new
 * press. The mouse button queries combine that frame with the claim.
 */
#include "runtime/input/input.h"

#include <algorithm>

#include "runtime/loop/engine_state.h"

namespace rt {

struct InputState {
  InputFrame frame;
  InputSource* source = nullptr;
  Input::PressClaim claim = nullptr;
  bool claimed = false;  // the current (or last) press began on the interface
};

void MakePart(StatePart<InputState>& part) { part = NewPart<InputState>(); }

namespace {
InputState& S() { return *EngineState::Current().input; }
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const InputState& s = S();
  return button == 0 && s.frame.pointerDown && !s.claimed;
}

bool Input::GetMouseButton(int button) {
  const InputState& s = S();
  return button == 0 && s.frame.pointerHeld && !s.claimed;
}

bool Input::GetMouseButtonUp(int button) {
  const InputState& s = S();
  return button == 0 && s.frame.pointerUp && !s.claimed;
}

const InputFrame& Input::frame() { return S().frame; }

bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = S().frame.keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::SetSource(InputSource* source) {
  // Clearing without a running engine returns here, because S() goes through the current engine's
  // state.
  if (!source && !EngineState::Running()) return;
  S().source = source;
}

InputSource* Input::source() { return S().source; }

void Input::SetPressClaim(PressClaim claim) {
  if (!claim && !EngineState::Running()) return;
  S().claim = claim;
}

void Input::Sample(double unscaledTime) {
  InputState& s = S();
  InputFrame next;
  // Position and held state carry over, so a quiet source leaves a held pointer held; the
  // one-frame flags and lists start empty.
  next.pointerPosition = s.frame.pointerPosition;
  next.pointerHeld = s.frame.pointerHeld;
  if (s.source) s.source->Sample(s.frame, unscaledTime, next);
  s.frame = std::move(next);
  // Asked on the press alone, so the answer stands through the drag and the release.
  if (s.frame.pointerDown) s.claimed = s.claim && s.claim(s.frame.pointerPosition);
}

}  // namespace rt
