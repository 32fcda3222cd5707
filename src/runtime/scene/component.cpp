/*
 * Runs the lifecycle steps of a component and forwards its delayed calls and sequences to the
 * engine's scheduler. Flags guard the steps: awake, start and destroy happen at most once, while
 * enable and disable alternate, and enabling requires a prior awake.
 */
#include "runtime/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"

namespace rt {

Component::Component(const Component& other)
    : Trackable(other), enabled_(other.enabled_), overrideMask_(other.overrideMask_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Counted before the early returns, so a change on an unbound or inactive component is noted
  // too.
  NoteActivationChange();
  if (!object_ || destroyed_) return;
  // While the scene is being built, just the flag changes and no step runs.
  if (object_->scene() && object_->scene()->building()) return;
  if (!object_->activeInHierarchy()) return;
  if (enabled) {
    // RunEnable refuses a component that has not awoken; for one that has, this does nothing.
    RunAwake();
    RunEnable();
  } else {
    RunDisable();
  }
}

void Component::RunAwake() {
  if (awoken_ || destroyed_) return;
  // Set before the call, so Awake cannot be entered again from within itself.
  awoken_ = true;
  Awake();
}

void Component::RunEnable() {
  if (enableCalled_ || destroyed_ || !awoken_) return;
  enableCalled_ = true;
  OnEnable();
}

void Component::RunDisable() {
  if (!enableCalled_) return;
  enableCalled_ = false;
  OnDisable();
}

void Component::RunStart() {
  if (started_ || destroyed_) return;
  started_ = true;
  Start();
}

void Component::RunDestroy() {
  if (destroyed_) return;
  // OnDisable runs while destroyed_ is still false, and before OnDestroy. A component that never
  // awoke gets no OnDestroy.
  RunDisable();
  destroyed_ = true;
  if (awoken_) OnDestroy();
}

void Component::ScheduleCall(const OperationKey& key, std::function<void()> fn, float delay) {
  Engine::Current().scheduler().Schedule(this, key, std::move(fn), Time::time() + static_cast<double>(delay));
}

void Component::InvokeLambda(std::function<void()> fn, float delay) {
  // The key's bytes stay zero, so a component's lambda calls all share one key.
  OperationKey key{this, typeid(std::function<void()>)};
  ScheduleCall(key, std::move(fn), delay);
}

void Component::CancelCalls(const OperationKey& key) { Engine::Current().scheduler().Cancel(key); }
bool Component::HasCall(const OperationKey& key) const { return Engine::Current().scheduler().Has(key); }
void Component::CancelInvoke() { Engine::Current().scheduler().CancelAll(this); }

void Component::StartSequence(Sequence sequence) { Engine::Current().scheduler().Start(this, std::move(sequence)); }
void Component::StopAllSequences() { Engine::Current().scheduler().StopAll(this); }

std::string Component::TypeName() const {
  // Names are the class names; the registry uses the same.
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc, so it is freed here once copied; freeing null
  // is harmless.
  std::free(demangled);
  // "rt::RopeSolver" becomes "RopeSolver".
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace rt
