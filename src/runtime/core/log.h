#pragma once
// The runtime log: a message with an optional context object, sent to every installed sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // name of the context object, empty when none
};

using LogSink = std::function<void(const LogEntry&)>;

class Log {
 public:
  static void Info(std::string_view message, const SceneObject* context = nullptr);
  static void Warning(std::string_view message, const SceneObject* context = nullptr);
  static void Error(std::string_view message, const SceneObject* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const SceneObject* context = nullptr);

  // Sinks are kept in install order; the returned id removes one.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);
  // The stderr sink is installed at start; headless tools may silence it.
  static void SetStderrEnabled(bool enabled);
  // The least level the console shows (warnings by default); sinks always get every line.
  static void SetStderrLevel(LogLevel least);
  static LogLevel stderrLevel();
  // The scene module names context objects; the log itself knows no scene types.
  using ContextNamer = std::string (*)(const SceneObject*);
  static void SetContextNamer(ContextNamer namer);
  // A warning said once in this run, keyed by its text (SaidOnce::ThisRun).
  static void WarningOnce(std::string_view message, const SceneObject* context = nullptr);
};

// Collects entries while alive; for tests.
class MemoryLog {
 public:
  MemoryLog();
  ~MemoryLog();
  MemoryLog(const MemoryLog&) = delete;
  MemoryLog& operator=(const MemoryLog&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_ = -1;
};

}  // namespace rt
