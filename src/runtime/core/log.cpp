/*
 * Sends each log line to stderr and to the installed sinks. The static calls share one table of
 * settings and sinks; Write checks whether anyone will read the line, builds a single entry,
 * prints it, then notifies the sinks. MemoryLog is itself such a sink, installed for its own
 * lifetime.
 */
#include "runtime/core/log.h"

#include "runtime/core/listeners.h"
#include "runtime/loop/said_once.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>


namespace rt {
namespace {

struct SinkTable {
  Listeners<const LogEntry&> sinks;
  bool stderrEnabled = true;
  LogLevel stderrLevel = LogLevel::Warning;
  Log::ContextNamer namer = nullptr;
};

SinkTable& Table() {
  // Built on first use, so logging already works during the static initialisation of other files.
  static SinkTable table;
  return table;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message, const SceneObject* context) {
  SinkTable& table = Table();
  // Relies on the levels being declared in rising severity: at the default threshold Info stays
  // off the console while Warning and Error show.
  const bool toStderr = table.stderrEnabled && level >= table.stderrLevel;
  if (!toStderr && table.sinks.empty()) return;  // nobody reads it: the line is not even made
  LogEntry entry{level, std::string(message), context && table.namer ? table.namer(context) : std::string()};
  if (toStderr) {
    if (entry.context.empty())
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.message.c_str(), entry.context.c_str());
  }
  // The entry lives only for this call, so a sink that keeps it must copy it, as MemoryLog does.
  table.sinks.Notify(entry);
}

void Log::Info(std::string_view message, const SceneObject* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const SceneObject* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const SceneObject* context) { Write(LogLevel::Error, message, context); }

void Log::WarningOnce(std::string_view message, const SceneObject* context) {
  if (SaidOnce::ThisRun(message)) Warning(message, context);
}

int Log::AddSink(LogSink sink) { return Table().sinks.Add(std::move(sink)); }

void Log::RemoveSink(int id) { Table().sinks.Remove(id); }

void Log::SetContextNamer(ContextNamer namer) { Table().namer = namer; }

void Log::SetStderrEnabled(bool enabled) { Table().stderrEnabled = enabled; }

void Log::SetStderrLevel(LogLevel least) { Table().stderrLevel = least; }

LogLevel Log::stderrLevel() { return Table().stderrLevel; }

MemoryLog::MemoryLog() {
  // The callback holds this object's address, which is why the class cannot be copied and the
  // destructor must remove the sink.
  sink_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

MemoryLog::~MemoryLog() { Log::RemoveSink(sink_); }

bool MemoryLog::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching entries, not occurrences, and looks only at the message, not the context. An
// empty text matches each entry.
int MemoryLog::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  }));
}

}  // namespace rt
