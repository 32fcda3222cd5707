#include "runtime/services/analytics_client.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/engine_state.h"
#include "runtime/loop/time.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/set_aside.h"
#include "runtime/storage/write_all.h"

namespace rt {
struct AnalyticsState {
  bool initialized = false;
  std::vector<AnalyticsEvent> events;
  size_t written = 0;  // events[0, written) are in the outbox
  int64_t forgotten = 0;  // written events no longer kept in memory
  std::filesystem::path outbox;
  bool failureReported = false;
  int nextObserver = 1;
  std::vector<std::pair<int, std::function<void(const AnalyticsEvent&)>>> observers;
};

void MakePart(StatePart<AnalyticsState>& part) { part = NewPart<AnalyticsState>(); }

namespace {

AnalyticsState& S() { return *EngineState::Current().analytics; }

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

// The length of the outbox up to its last whole line: a game killed in the middle of an append, or an append
// that could not be cut back, leaves a part of a line at the end.
off_t WholeLinesEnd(int fd, off_t size) {
  char buffer[4096];
  off_t end = size;
  while (end > 0) {
    const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof buffer));
    const ssize_t got = ::pread(fd, buffer, static_cast<size_t>(end - start), start);
    if (got <= 0) return size;  // unreadable: leave it
    for (ssize_t i = got - 1; i >= 0; --i)
      if (buffer[i] == '\n') return start + i + 1;
    end = start;
  }
  return 0;
}

// Appends whole lines or nothing: a failed append is cut back off, so the retry writes each event once.
bool AppendLines(const std::filesystem::path& path, const std::string& lines) {
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return false;
  }
  off_t before = info.st_size;
  if (const off_t whole = WholeLinesEnd(fd, before); whole != before && ::ftruncate(fd, whole) == 0) {
    Log::Warning("Analytics outbox '" + path.string() + "' ended in a line cut short (" +
                 std::to_string(before - whole) + " bytes); that part line was removed");
    before = whole;
  }
  if (!WriteAll(fd, lines)) {
    const int code = errno;
    // Should the cut fail too, the next append finds the part line and cuts it then.
    const bool cut = ::ftruncate(fd, before) == 0;
    (void)cut;
    ::close(fd);
    errno = code;
    return false;
  }
  return ::close(fd) == 0;
}

// Appends what is not yet in the outbox; on failure keeps it for the next try.
void Flush() {
  AnalyticsState& s = S();
  if (!s.initialized || s.written == s.events.size()) return;
  std::filesystem::path path = AnalyticsClient::outboxPath();
  if (const std::optional<std::filesystem::path> target = LinkLeavingFolder(path)) {
    std::string error;
    const std::optional<std::filesystem::path> aside = MoveAside(path, "link", error);
    if (aside)
      Log::Error("Analytics outbox '" + path.string() + "' is a link to '" + target->string() +
                 "', outside its folder, which the game does not write through; the link was kept as '" +
                 aside->string() + "' and a new outbox is started");
    else if (!s.failureReported)
      Log::Error("Analytics outbox '" + path.string() + "' is a link to '" + target->string() +
                 "', outside its folder, and cannot be moved aside (" + error + "); events are kept and retried");
    if (!aside) {
      s.failureReported = true;
      return;
    }
  }
  std::string lines;
  for (size_t i = s.written; i < s.events.size(); ++i) lines += AnalyticsClient::ToJsonLine(s.events[i]) + "\n";
  if (!AppendLines(path, lines)) {
    if (!s.failureReported)
      Log::Error("Analytics outbox '" + path.string() + "' cannot be written (" + std::strerror(errno) +
                 "); events are kept and retried");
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
  AnalyticsState& s = S();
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
  if (!EngineState::Running()) return;  // the observers went with the engine
  std::erase_if(S().observers, [id](auto& o) { return o.first == id; });
}

}  // namespace rt
