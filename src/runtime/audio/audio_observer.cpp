#include "runtime/audio/audio_observer.h"

#include "runtime/core/listeners.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {
namespace {

struct ListenerTable {
  Listeners<const AudioCall&> listeners;
};

ListenerTable& Table() {
  static ListenerTable table;
  return table;
}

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

void AudioObserver::RemoveListener(int id) { Table().listeners.Remove(id); }

void AudioObserver::Notify(const AudioCall& call) { Table().listeners.Notify(call); }

AudioCallRecorder::AudioCallRecorder() {
  listener_ = AudioObserver::AddListener([this](const AudioCall& c) { calls_.push_back(c); });
}

AudioCallRecorder::~AudioCallRecorder() { AudioObserver::RemoveListener(listener_); }

}  // namespace rt
