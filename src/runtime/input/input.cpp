#include "runtime/input/input.h"

#include <algorithm>

namespace rt {

bool Input::GetKeyDown(KeyCode key) {
  return std::find(frame_.keysDown.begin(), frame_.keysDown.end(), key) != frame_.keysDown.end();
}

void Input::Sample(double unscaledTime) {
  InputFrame next;
  next.pointerPosition = frame_.pointerPosition;
  next.pointerHeld = frame_.pointerHeld;
  if (source_) source_->Sample(frame_, unscaledTime, next);
  frame_ = std::move(next);
  if (frame_.pointerDown) claimed_ = claim_ && claim_(frame_.pointerPosition);
}

}  // namespace rt
