/*
 * Passes audio calls to listeners kept in the current engine state, so the listeners live and die
 * with the engine. Removing a listener and notifying do nothing when no engine runs, while adding
 * one goes straight to the engine's table and needs a running engine.
 */
#include "runtime/audio/audio_observer.h"

#include "runtime/core/listeners.h"
#include "runtime/loop/engine_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {
struct AudioCallState {
  Listeners<const AudioCall&> listeners;
};

void MakePart(StatePart<AudioCallState>& part) { part = NewPart<AudioCallState>(); }

namespace {

AudioCallState& Table() { return *EngineState::Current().audioCalls; }

}  // namespace

const char* AudioCallKindName(AudioCallKind kind) {
  switch (kind) {
    case AudioCallKind::Play: return "Play";
    case AudioCallKind::OneShot: return "PlayOneShot";
    case AudioCallKind::Stop: return "Stop";
  }
  return "Play";
}

int AudioObserver::AddListener(AudioListener listener) { return Table().listeners.Add(std::move(listener)); }

void AudioObserver::RemoveListener(int id) {
  if (EngineState::Running()) Table().listeners.Remove(id);  // else the listeners went with the engine
}

void AudioObserver::Notify(const AudioCall& call) {
  if (EngineState::Running()) Table().listeners.Notify(call);  // with no engine there is no listener
}

AudioCallRecorder::AudioCallRecorder() {
  // The listener captures this object's address, which is why the recorder cannot be copied and
  // must unregister when destroyed. It may outlive the engine, as RemoveListener then does
  // nothing.
  listener_ = AudioObserver::AddListener([this](const AudioCall& c) { calls_.push_back(c); });
}

AudioCallRecorder::~AudioCallRecorder() { AudioObserver::RemoveListener(listener_); }

}  // namespace rt
