#pragma once
// The analytics service's client: progression and design events, appended as JSON lines to an outbox file
// in the data folder and kept in memory for tests and traces. Events sent before Initialize wait for it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class ProgressionStatus { Start, Complete, Fail };

struct AnalyticsEvent {
  enum class Kind { Progression, Design };
  Kind kind = Kind::Design;
  ProgressionStatus status = ProgressionStatus::Start;  // progression events only
  std::string name;      // progression name or design event name
  std::string wallTime;  // UTC, ISO 8601 with milliseconds
  double gameTime = 0;   // unscaled seconds since the engine started
  int64_t sequence = 0;  // 1, 2, ... in the order sent during this run
};

const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsClient {
 public:
  // Starts the client; events sent before it are written now, in their order. Again does nothing.
  static void Initialize();
  static bool initialized();

  static void NewProgressionEvent(ProgressionStatus status, std::string_view progression);
  static void NewDesignEvent(std::string_view eventName);

  // The events sent during this run, in order: all of them, or once more than kKeptEvents have been written
  // to the outbox, at least the latest kKeptEvents / 2.
  static const std::vector<AnalyticsEvent>& events();
  static constexpr size_t kKeptEvents = 256;
  // Events not yet in the outbox (before Initialize, or after a failed write: the next event retries).
  static size_t pendingCount();

  // The outbox file: analytics_outbox.jsonl in the data folder unless set here (empty goes back to it).
  static void SetOutboxPath(const std::filesystem::path& path);
  static std::filesystem::path outboxPath();
  // One JSON object per line: {"seq", "type", "status" (progression only), "name", "time", "gameTime"}.
  static std::string ToJsonLine(const AnalyticsEvent& event);

  // Sees every event as it is sent, e.g. to record a replay trace; the id removes one.
  static int AddObserver(std::function<void(const AnalyticsEvent&)> observer);
  static void RemoveObserver(int id);
};

}  // namespace rt
