#pragma once
// A timeline of pointer, key and button events: the input of tests and replays.
#include <string>
#include <vector>

#include "runtime/input/input.h"

namespace rt {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Button };
  double time = 0;  // seconds of unscaled game time
  Kind kind = Kind::PointerMove;
  Vec2 position{0, 0};
  KeyCode key = KeyCode::None;
  std::string buttonPath;
};

class ScriptedInput : public InputSource {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<InputEvent> events);

  void Add(InputEvent event);  // kept in time order, stable for equal times
  void PointerDown(double time, Vec2 position);
  void PointerMove(double time, Vec2 position);
  void PointerUp(double time, Vec2 position);
  void Key(double time, KeyCode key);
  void Button(double time, std::string path);
  // A drag from `from` to `to` over `seconds`, in `steps` moves, released at the end.
  void Drag(double start, Vec2 from, Vec2 to, double seconds, int steps = 10);

  void Sample(const InputFrame& previous, double unscaledTime, InputFrame& out) override;
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

}  // namespace rt
