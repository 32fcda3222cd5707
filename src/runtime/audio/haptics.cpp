/*
 * Sends a haptic pulse along three routes in a fixed order: into the record, to the motor if
 * rumble is enabled, then to the listeners. All state lives in a part of the current engine's
 * state, so it starts fresh with each engine. The controller is looked up on demand through
 * Controller(), which Prepare can run ahead of time and Shutdown undoes. HapticsRecorder is a
 * plain listener that registers for its own lifetime.
 */
#include "runtime/audio/haptics.h"

#include "runtime/core/listeners.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/core/log.h"
#include "runtime/loop/engine_state.h"

namespace rt {
namespace {

struct Rumble {
  Uint16 low, high;  // motor strengths, 0..0xFFFF
  Uint32 ms;
};

Rumble RumbleFor(Haptics::Kind kind) {
  switch (kind) {
    case Haptics::Kind::LightImpact: return {0x3000, 0x5000, 40};
    case Haptics::Kind::MediumImpact: return {0x7000, 0x7000, 70};
    case Haptics::Kind::HeavyImpact: return {0xFFFF, 0xC000, 110};
    case Haptics::Kind::Success: return {0x2000, 0xA000, 130};
    case Haptics::Kind::Failure: return {0xE000, 0x3000, 260};
  }
  // Reached only by a value outside the enum; zero strengths for zero time mean no rumble.
  return {0, 0, 0};
}

}  // namespace

struct HapticsState {
  std::vector<Haptics::Pulse> record;
  Haptics::Clock clock;
  Listeners<const Haptics::Pulse&> listeners;
  bool rumbleEnabled = true;
  bool sdlTried = false;     // SDL's controller subsystem is initialised at most once, on demand
  // Lets Shutdown quit the subsystem only if it was started here, leaving one started elsewhere
  // running.
  bool sdlInitByUs = false;
  SDL_GameController* controller = nullptr;
};

void MakePart(StatePart<HapticsState>& part) { part = NewPart<HapticsState>(); }

namespace {

HapticsState& S() { return *EngineState::Current().haptics; }

SDL_GameController* Controller() {
  HapticsState& s = S();
  if (!s.sdlTried) {
    // Set before the attempt, so a failed start is logged once and not retried on every pulse.
    s.sdlTried = true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        s.sdlInitByUs = true;
      } else {
        Log::Info(std::string("Haptics: no game controller support (") + SDL_GetError() + "); pulses are only recorded");
        return nullptr;
      }
    }
  }
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  // An unplugged controller is closed and forgotten here, and the search below can then pick up
  // another in the same call.
  if (s.controller && !SDL_GameControllerGetAttached(s.controller)) {
    SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
  }
  if (!s.controller) {
    // Takes the first joystick that SDL knows as a game controller and that opens; if one fails to
    // open, the loop tries the next.
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !s.controller; ++i)
      if (SDL_IsGameController(i)) s.controller = SDL_GameControllerOpen(i);
  }
  return s.controller;
}

}  // namespace

const char* HapticsKindName(Haptics::Kind kind) {
  switch (kind) {
    case Haptics::Kind::LightImpact: return "LightImpact";
    case Haptics::Kind::MediumImpact: return "MediumImpact";
    case Haptics::Kind::HeavyImpact: return "HeavyImpact";
    case Haptics::Kind::Success: return "Success";
    case Haptics::Kind::Failure: return "Failure";
  }
  return "LightImpact";
}

void Haptics::Play(Kind kind) {
  HapticsState& s = S();
  Pulse pulse{kind, s.clock ? s.clock() : 0.0};
  // At 4096 entries the oldest 2048 are erased together, leaving 2049 after the push. Erasing in
  // bulk avoids shifting the whole vector on every later pulse.
  if (s.record.size() >= kRecordLimit) s.record.erase(s.record.begin(), s.record.begin() + kRecordLimit / 2);
  s.record.push_back(pulse);
  if (s.rumbleEnabled) {
#if defined(__EMSCRIPTEN__)
    // In the browser the phone's own motor, where the browser offers the vibration call.
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, RumbleFor(kind).ms);
#else
    if (SDL_GameController* c = Controller()) {
      Rumble r = RumbleFor(kind);
      SDL_GameControllerRumble(c, r.low, r.high, r.ms);  // a controller without motors reports -1: nothing to do
    }
#endif
  }
  s.listeners.Notify(pulse);
}

const std::vector<Haptics::Pulse>& Haptics::Recorded() { return S().record; }
void Haptics::ClearRecord() { S().record.clear(); }
void Haptics::SetClock(Clock clock) { S().clock = std::move(clock); }

int Haptics::AddListener(Listener listener) { return S().listeners.Add(std::move(listener)); }

void Haptics::RemoveListener(int id) {
  if (EngineState::Running()) S().listeners.Remove(id);  // else the listeners went with the engine
}

void Haptics::SetRumbleEnabled(bool enabled) { S().rumbleEnabled = enabled; }
bool Haptics::RumbleEnabled() { return S().rumbleEnabled; }
// Only reads the pointer: it neither looks for a controller nor notices that one was unplugged.
bool Haptics::HasRumbleDevice() { return S().controller != nullptr; }

void Haptics::Prepare() {
  if (S().rumbleEnabled) Controller();
}

void Haptics::Shutdown() {
  HapticsState& s = S();
  // The controller is closed before its subsystem quits. Clearing sdlTried afterwards lets a later
  // pulse start the whole lookup again.
  if (s.controller) SDL_GameControllerClose(s.controller);
  s.controller = nullptr;
  if (s.sdlInitByUs) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.sdlInitByUs = false;
  s.sdlTried = false;
}

HapticsRecorder::HapticsRecorder() {
  // The callback holds this object's address, so the destructor must remove it before pulses_ goes
  // away.
  listener_ = Haptics::AddListener([this](const Haptics::Pulse& p) { pulses_.push_back(p); });
}

HapticsRecorder::~HapticsRecorder() { Haptics::RemoveListener(listener_); }

std::vector<Haptics::Kind> HapticsRecorder::kinds() const {
  std::vector<Haptics::Kind> k;
  for (const Haptics::Pulse& p : pulses_) k.push_back(p.kind);
  return k;
}

}  // namespace rt
