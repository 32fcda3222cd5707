#pragma once
// Every play, one-shot and stop made through an AudioPlayer, told to listeners (the replay trace logs sound cues).
#include <functional>
#include <string>
#include <vector>

namespace rt {

enum class AudioCallKind { Play, OneShot, Stop };

struct AudioCall {
  AudioCallKind kind = AudioCallKind::Play;
  std::string player;      // the player's name; may be empty
  std::string clip;        // empty for Stop and for a call without a clip
  float volume = 1.f;      // the player's volume at the call
  float volumeScale = 1.f; // the one-shot's scale; 1 for Play and Stop
  float pitch = 1.f;
  bool loop = false;       // the player's loop flag (applies to Play)
};

const char* AudioCallKindName(AudioCallKind kind);

using AudioListener = std::function<void(const AudioCall&)>;

class AudioObserver {
 public:
  // Listeners are called in install order, synchronously, on the main thread; the id removes one.
  static int AddListener(AudioListener listener);
  static void RemoveListener(int id);
  static void Notify(const AudioCall& call);
};

// Collects calls while alive; for tests.
class AudioCallRecorder {
 public:
  AudioCallRecorder();
  ~AudioCallRecorder();
  AudioCallRecorder(const AudioCallRecorder&) = delete;
  AudioCallRecorder& operator=(const AudioCallRecorder&) = delete;

  const std::vector<AudioCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<AudioCall> calls_;
  int listener_ = -1;
};

}  // namespace rt
