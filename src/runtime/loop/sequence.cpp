/*
 * Steps a coroutine from wait to wait when the caller asks. Each awaitable records in the promise
 * what it waits for; Ready reads that record, and Resume clears it and runs on. When one sequence
 * awaits another, child and parent handles link them, and both methods work on the innermost one.
 */
#include "runtime/loop/sequence.h"

#include <exception>
#include <string>

#include "runtime/core/log.h"
#include "runtime/loop/time.h"

namespace rt {

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrown to learn its type; once this handler returns, the coroutine reaches its final
    // suspend and counts as done.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed sequence stopped on an error: ") + e.what());
  } catch (...) {
    Log::Error("A timed sequence stopped on an unknown error");
  }
}

static Sequence::Handle Innermost(Sequence::Handle h) {
  while (h.promise().wait == Sequence::WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}

bool Sequence::Ready() const {
  if (done()) return false;
  const promise_type& p = Innermost(handle_).promise();
  switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::Seconds: return Time::time() >= p.resumeAt - 1e-6;
    case WaitKind::Frame: return Time::frameCount() >= p.resumeFrame;
    case WaitKind::Until: return !p.until || p.until();
    case WaitKind::Child: return true;
  }
  return true;
}

bool Sequence::Resume() {
  if (done()) return false;
  Handle inner = Innermost(handle_);
  inner.promise().wait = WaitKind::None;
  inner.resume();
  // A finished child hands control back to the sequence that awaited it.
  while (inner.done() && inner.promise().parent) {
    // Climbs on while parents finish too, so a child's end and its parent's next step fall in the
    // same Resume.
    Handle parent = inner.promise().parent;
    parent.promise().wait = WaitKind::None;
    parent.promise().child = {};
    parent.resume();  // destroys the child's frame as its awaiting expression ends
    inner = parent;
    if (!inner.done()) break;
  }
  return !done();
}

bool Sequence::await_suspend(Handle awaiting) noexcept {
  handle_.promise().parent = awaiting;
  handle_.resume();
  // Returning false lets the awaiting sequence go on straight away, with no child link recorded.
  if (Innermost(handle_).done() && handle_.done()) return false;  // ran to its end at once
  awaiting.promise().wait = WaitKind::Child;
  awaiting.promise().child = handle_;
  return true;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().wait = Sequence::WaitKind::Seconds;
  h.promise().resumeAt = Time::time() + seconds;
}

void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().wait = Sequence::WaitKind::Frame;
  h.promise().resumeFrame = Time::frameCount() + 1;
}


}  // namespace rt
