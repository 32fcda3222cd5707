/*
 * Plays a time-ordered list of events into input frames. Add and its shorthands insert into the
 * part not yet played, and Sample walks forward from next_, applying what is due and leaving the
 * rest for later frames. Played events stay in the list; next_ alone marks the progress.
 */
#include "runtime/input/scripted_input.h"

#include <algorithm>

namespace rt {

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) {
  for (auto& e : events) Add(std::move(e));
}

void ScriptedInput::Add(InputEvent event) {
  // The search starts at next_, so a late event is played next instead of landing among those
  // already played. With unplayed times 1, 2, 2, 3 a new 2 goes in just before the 3.
  auto at = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), event.time,
                             [](double t, const InputEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

void ScriptedInput::PointerDown(double time, Vec2 p) { Add({time, InputEvent::Kind::PointerDown, p, KeyCode::None, {}}); }
void ScriptedInput::PointerMove(double time, Vec2 p) { Add({time, InputEvent::Kind::PointerMove, p, KeyCode::None, {}}); }
void ScriptedInput::PointerUp(double time, Vec2 p) { Add({time, InputEvent::Kind::PointerUp, p, KeyCode::None, {}}); }
void ScriptedInput::Key(double time, KeyCode key) { Add({time, InputEvent::Kind::Key, {}, key, {}}); }
void ScriptedInput::Button(double time, std::string path) {
  Add({time, InputEvent::Kind::Button, {}, KeyCode::None, std::move(path)});
}

void ScriptedInput::Drag(double start, Vec2 from, Vec2 to, double seconds, int steps) {
  PointerDown(start, from);
  // With start 0, seconds 1 and steps 4, the moves fall at 0.25, 0.5, 0.75 and 1, the last one at
  // `to`.
  for (int i = 1; i <= steps; ++i) PointerMove(start + seconds * i / steps, from + (to - from) * (float(i) / steps));
  PointerUp(start + seconds + 1e-4, to);
}

void ScriptedInput::Sample(const InputFrame&, double now, InputFrame& out) {
  constexpr double kTolerance = 1e-9;
  bool pointerChanged = false;
  // The tolerance lets an event due exactly now play even if rounding left the clock a hair short.
  while (next_ < events_.size() && events_[next_].time <= now + kTolerance) {
    const InputEvent& e = events_[next_];
    // Moves, keys and buttons are not limited. A second transition ends the walk with next_ still
    // on it, so later events wait behind it and the order holds.
    bool isTransition = e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerUp;
    // One press or release per frame, so a quick tap is seen as down, then up on the next frame.
    if (isTransition && pointerChanged) break;
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        out.pointerDown = true;
        out.pointerHeld = true;
        out.pointerPosition = e.position;
        pointerChanged = true;
        break;
      case InputEvent::Kind::PointerUp:
        // `out` arrives with the previous frame's held state, so a release with nothing held
        // reports no pointerUp.
        out.pointerUp = out.pointerHeld;
        out.pointerHeld = false;
        out.pointerPosition = e.position;
        pointerChanged = true;
        break;
      case InputEvent::Kind::PointerMove: out.pointerPosition = e.position; break;
      case InputEvent::Kind::Key: out.keysDown.push_back(e.key); break;
      case InputEvent::Kind::Button: out.buttonPresses.push_back(e.buttonPath); break;
    }
    ++next_;
  }
}

}  // namespace rt
