#pragma once
// Haptic pulses: five kinds, recorded for tests and traces, told to listeners, and sent as controller rumble
// when a game controller is connected. A device without one only records.
#include <functional>
#include <vector>

namespace rt {

class Haptics {
 public:
  enum class Kind { LightImpact, MediumImpact, HeavyImpact, Success, Failure };

  struct Pulse {
    Kind kind = Kind::LightImpact;
    double time = 0;  // from the clock (s); 0 when no clock is set
  };

  using Clock = std::function<double()>;
  using Listener = std::function<void(const Pulse&)>;

  static void Play(Kind kind);

  // Every pulse since the start or the last ClearRecord, oldest first (the newest kRecordLimit are kept).
  static constexpr std::size_t kRecordLimit = 4096;
  static const std::vector<Pulse>& Recorded();
  static void ClearRecord();

  // Stamps pulses; the engine sets it to game time. Empty: pulses are stamped 0.
  static void SetClock(Clock clock);

  // Called in install order for every pulse; the id removes one.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Rumble on a connected game controller (on by default). Off: pulses are only recorded and told.
  static void SetRumbleEnabled(bool enabled);
  static bool RumbleEnabled();
  // Whether a controller is open for rumble (after the first pulse looked for one).
  static bool HasRumbleDevice();
  // Opens game controller support and looks for a controller now, so the first pulse in play costs what the
  // others do (opening it takes milliseconds). Without it, the first pulse does this.
  static void Prepare();
  // Closes the controller and the SDL subsystem if Haptics opened them.
  static void Shutdown();
};

const char* HapticsKindName(Haptics::Kind kind);

// Collects the pulses sent while alive; for tests.
class HapticsRecorder {
 public:
  HapticsRecorder();
  ~HapticsRecorder();
  HapticsRecorder(const HapticsRecorder&) = delete;
  HapticsRecorder& operator=(const HapticsRecorder&) = delete;

  const std::vector<Haptics::Pulse>& pulses() const { return pulses_; }
  std::vector<Haptics::Kind> kinds() const;
  void Clear() { pulses_.clear(); }

 private:
  std::vector<Haptics::Pulse> pulses_;
  int listener_ = -1;
};

}  // namespace rt
