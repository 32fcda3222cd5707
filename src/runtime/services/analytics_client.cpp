#include "runtime/services/analytics_client.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <utility>

#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"
#include "runtime/storage/data_folder.h"

namespace rt {
namespace {

struct State {
  bool initialized = false;
  std::vector<AnalyticsEvent> events;
  size_t written = 0;  // events[0, written) are in the outbox
  int64_t forgotten = 0;  // written events no longer kept in memory
  std::filesystem::path outbox;
  bool failureReported = false;
  int nextObserver = 1;
  std::vector<std::pair<int, std::function<void(const AnalyticsEvent&)>>> observers;
};

State& S() {
  static State state;
  return state;
}

std::string WallClockNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
  return out;
}

// Appends what is not yet in the outbox; on failure keeps it for the next try.
void Flush() {
  State& s = S();
  if (!s.initialized || s.written == s.events.size()) return;
  std::filesystem::path path = AnalyticsClient::outboxPath();
  std::string lines;
  for (size_t i = s.written; i < s.events.size(); ++i) lines += AnalyticsClient::ToJsonLine(s.events[i]) + "\n";
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << lines << std::flush;
  if (!out) {
    if (!s.failureReported)
      Log::Error("Analytics outbox '" + path.string() + "' cannot be written; events are kept and retried");
    s.failureReported = true;
    return;
  }
  s.failureReported = false;
  s.written = s.events.size();
  // A long session sends events without end: memory keeps only the latest of those already written.
  if (s.written > AnalyticsClient::kKeptEvents) {
    const size_t drop = s.written - AnalyticsClient::kKeptEvents / 2;
    s.events.erase(s.events.begin(), s.events.begin() + static_cast<std::ptrdiff_t>(drop));
    s.written -= drop;
    s.forgotten += static_cast<int64_t>(drop);
  }
}

void Send(AnalyticsEvent event) {
  State& s = S();
  event.wallTime = WallClockNow();
  event.gameTime = Engine::HasCurrent() ? Time::unscaledTime() : 0;
  event.sequence = s.forgotten + static_cast<int64_t>(s.events.size()) + 1;
  s.events.push_back(event);
  auto observers = s.observers;
  for (auto& [id, fn] : observers) fn(event);
  Flush();
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "?";
}

void AnalyticsClient::Initialize() {
  if (S().initialized) return;
  S().initialized = true;
  Flush();
}

bool AnalyticsClient::initialized() { return S().initialized; }

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::Progression;
  e.status = status;
  e.name = std::string(progression);
  Send(std::move(e));
}

void AnalyticsClient::NewDesignEvent(std::string_view eventName) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::Design;
  e.name = std::string(eventName);
  Send(std::move(e));
}

const std::vector<AnalyticsEvent>& AnalyticsClient::events() { return S().events; }
size_t AnalyticsClient::pendingCount() { return S().events.size() - S().written; }

void AnalyticsClient::SetOutboxPath(const std::filesystem::path& path) { S().outbox = path; }

std::filesystem::path AnalyticsClient::outboxPath() {
  return S().outbox.empty() ? DataFolder::File("analytics_outbox.jsonl") : S().outbox;
}

std::string AnalyticsClient::ToJsonLine(const AnalyticsEvent& e) {
  nlohmann::ordered_json j;
  j["seq"] = e.sequence;
  j["type"] = e.kind == AnalyticsEvent::Kind::Progression ? "progression" : "design";
  if (e.kind == AnalyticsEvent::Kind::Progression) j["status"] = ProgressionStatusName(e.status);
  j["name"] = e.name;
  j["time"] = e.wallTime;
  j["gameTime"] = e.gameTime;
  // Replacement keeps a line even for names that are not valid UTF-8.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int AnalyticsClient::AddObserver(std::function<void(const AnalyticsEvent&)> observer) {
  S().observers.emplace_back(S().nextObserver, std::move(observer));
  return S().nextObserver++;
}

void AnalyticsClient::RemoveObserver(int id) {
  std::erase_if(S().observers, [id](auto& o) { return o.first == id; });
}

void AnalyticsClient::Reset() { S() = State(); }

}  // namespace rt
