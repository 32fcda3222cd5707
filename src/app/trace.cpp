/*
 * Records what happens during a run as JSON lines, kept in memory and also sent to a file or
 * stdout when one is given. Attach registers callbacks with the runtime; each turns its event into
 * a few fields and hands them to Write, which adds the frame, time and kind. The destructor runs
 * Detach before it closes the file, so no event can reach a closed file. The time scale callback
 * finds its trace through g_active, so it reports to whichever trace attached last.
 */
#include "app/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "runtime/audio/audio_observer.h"
#include "runtime/audio/haptics.h"
#include "runtime/core/log.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"
#include "runtime/storage/key_value_store.h"

namespace app {
namespace {

Trace* g_active = nullptr;

// Times to the microsecond keep the trace byte-identical across runs of the same build.
double Rounded(double v) { return std::round(v * 1e6) / 1e6; }

const char* LevelName(rt::LogLevel level) {
  switch (level) {
    case rt::LogLevel::Info: return "info";
    case rt::LogLevel::Warning: return "warning";
    case rt::LogLevel::Error: return "error";
  }
  return "info";
}

const char* HapticName(rt::Haptics::Kind k) {
  switch (k) {
    case rt::Haptics::Kind::LightImpact: return "light impact";
    case rt::Haptics::Kind::MediumImpact: return "medium impact";
    case rt::Haptics::Kind::HeavyImpact: return "heavy impact";
    case rt::Haptics::Kind::Success: return "success";
    case rt::Haptics::Kind::Failure: return "failure";
  }
  return "?";
}

}  // namespace

// A file that can't be opened leaves out_ null and ok_ false, yet Write still works and keeps its
// lines in memory.
Trace::Trace(const std::string& path) {
  if (path == "-") {
    out_ = stdout;
  } else if (!path.empty()) {
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    if (!out_) {
      ok_ = false;
      error_ = path + ": cannot be written (" + std::strerror(errno) + ")";
    }
  }
}

Trace::~Trace() {
  Detach();
  // Only a file opened here is closed; stdout belongs to the process and is just flushed.
  if (ownsFile_) std::fclose(out_);
  else if (out_) std::fflush(out_);
}

void Trace::Write(const std::string& kind, nlohmann::json fields) {
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = rt::Time::frameCount();
  line["time"] = Rounded(rt::Time::time());
  line["kind"] = kind;
  // Copied last, so a field called frame, time or kind would replace the standard one.
  for (auto& [k, v] : fields.items()) line[k] = v;
  // Newlines inside strings are escaped, so a record stays on one line. Bytes that are not valid
  // UTF-8 are replaced, where the default handler would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (out_) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
  }
  lines_.push_back(std::move(text));
}

void Trace::Attach() {
  // A second call would register the callbacks twice and double their lines.
  if (attached_) return;
  attached_ = true;
  g_active = this;
  logSinks_.push_back(rt::Log::AddSink([this](const rt::LogEntry& e) {
    nlohmann::json f{{"level", LevelName(e.level)}, {"message", e.message}};
    if (!e.context.empty()) f["context"] = e.context;
    Write("log", f);
  }));
  audioListeners_.push_back(rt::AudioObserver::AddListener([this](const rt::AudioCall& c) {
    // The volume written is the product: 0.5 with a scale of 0.5 gives 0.25.
    Write("sound", {{"call", rt::AudioCallKindName(c.kind)},
                    {"source", c.player},
                    {"clip", c.clip},
                    {"volume", Rounded(c.volume * c.volumeScale)},
                    {"pitch", Rounded(c.pitch)}});
  }));
  hapticListeners_.push_back(rt::Haptics::AddListener([this](const rt::Haptics::Pulse& p) {
    Write("haptic", {{"pulse", HapticName(p.kind)}});
  }));
  storeObservers_.push_back(rt::KeyValueStore::AddObserver([this](const rt::StoreEvent& e) {
    switch (e.kind) {
      case rt::StoreEvent::Kind::SetInt: Write("store", {{"set", e.key}, {"int", e.intValue}}); break;
      case rt::StoreEvent::Kind::SetFloat: Write("store", {{"set", e.key}, {"float", Rounded(e.floatValue)}}); break;
      case rt::StoreEvent::Kind::DeleteKey: Write("store", {{"delete", e.key}}); break;
      case rt::StoreEvent::Kind::DeleteAll: Write("store", {{"deleteAll", true}}); break;
      case rt::StoreEvent::Kind::Save: Write("store", {{"flush", e.saved ? "ok" : "failed"}}); break;
    }
  }));
  rt::Time::SetScaleObserver([](float from, float to) {
    if (g_active) g_active->Write("timeScale", {{"from", Rounded(from)}, {"to", Rounded(to)}});
  });
  rt::Engine::Current().onSceneLoaded = [this](const rt::Scene& s) {
    Write("sceneLoaded", {{"buildIndex", s.buildIndex()}, {"name", s.name()}});
  };
}

void Trace::Detach() {
  if (!attached_) return;
  attached_ = false;
  for (int id : logSinks_) rt::Log::RemoveSink(id);
  for (int id : audioListeners_) rt::AudioObserver::RemoveListener(id);
  for (int id : hapticListeners_) rt::Haptics::RemoveListener(id);
  for (int id : storeObservers_) rt::KeyValueStore::RemoveObserver(id);
  rt::Time::SetScaleObserver(nullptr);
  // The engine may already be gone when the trace is destroyed, so this is checked first.
  if (rt::Engine::HasCurrent()) rt::Engine::Current().onSceneLoaded = nullptr;
  g_active = nullptr;
}

}  // namespace app
