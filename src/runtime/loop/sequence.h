#pragma once
// Timed sequences as coroutines: wait seconds of scaled time, one frame, or until a condition holds.
#include <coroutine>
#include <functional>
#include <utility>

namespace rt {

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Seconds, Frame, Until, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;            // scaled time, for Seconds
    long long resumeFrame = 0;      // for Frame
    std::function<bool()> until;    // for Until
    Handle child;                   // for Child: the sequence being awaited
    Handle parent;                  // set on a child while its parent awaits it

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    // Built without running: a sequence starts when it is handed to a component.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Runs until the next wait; true while the sequence still has steps to run.
  bool Resume();
  // True when the innermost awaited step may go on now.
  bool Ready() const;

  // Awaiting a sequence runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Holds the condition by value: g++ 12 may destroy a co_await temporary twice when the sequence later
// ends with co_return, so the awaitable itself must stay trivially destructible (capture by reference).
template <class F>
struct WaitUntil {
  F condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = Sequence::WaitKind::Until;
    h.promise().until = condition;
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace rt
