#include "runtime/audio/audio_observer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {
namespace {

struct ListenerTable {
  std::vector<std::pair<int, AudioListener>> listeners;
  int nextId = 1;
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

int AudioObserver::AddListener(AudioListener listener) {
  ListenerTable& table = Table();
  table.listeners.emplace_back(table.nextId, std::move(listener));
  return table.nextId++;
}

void AudioObserver::RemoveListener(int id) {
  auto& l = Table().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](auto& e) { return e.first == id; }), l.end());
}

void AudioObserver::Notify(const AudioCall& call) {
  // A listener may remove itself while being called: walk a copy.
  auto listeners = Table().listeners;
  for (auto& [id, listener] : listeners) listener(call);
}

AudioCallRecorder::AudioCallRecorder() {
  listener_ = AudioObserver::AddListener([this](const AudioCall& c) { calls_.push_back(c); });
}

AudioCallRecorder::~AudioCallRecorder() { AudioObserver::RemoveListener(listener_); }

}  // namespace rt
