#pragma once
// Runs the shipped game headless for the benchmarks: a session on the project's assets, autopilot replays of a
// level with per-frame CPU times and phase split, and the raw Bullet world stepped alongside.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "raw_bullet.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics_world.h"

namespace bench {

constexpr float kFrame = 1.f / 60.f;
constexpr unsigned long long kSeed = 1;

inline int64_t ThreadCpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline std::filesystem::path AssetsDir() { return std::filesystem::path(SLINGSHOT_SOURCE_DIR) / "assets"; }

inline std::string LevelFile(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level);
  return (AssetsDir() / "scenes" / name).string();
}

inline int ShippedLevelCount() {
  int n = 0;
  while (std::filesystem::exists(LevelFile(n + 1))) ++n;
  return n;
}

// A fresh data folder per session, so every replay starts from the same stored settings.
class ScratchFolder {
 public:
  ScratchFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("slingshot-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class Session {
 public:
  Session() {
    app::Options options;
    options.headless = true;
    options.seed = kSeed;
    options.dataDir = data_.path();
    options.assetsDir = AssetsDir().string();
    std::string error;
    if (!session_.Boot(options, "", true, error)) throw std::runtime_error(error);
    rt::Log::SetStderrEnabled(false);
  }
  ~Session() {
    rt::Input::SetSource(nullptr);
    session_.Shutdown();
  }
  rt::Engine& engine() { return session_.engine(); }
  app::GameSession& game() { return session_; }

 private:
  ScratchFolder data_;
  app::GameSession session_;
};

struct FrameSample {
  int64_t cpuNs = 0;     // the whole game frame
  int64_t rawCpuNs = 0;  // raw Bullet stepping the same world the same number of steps
  int steps = 0;
  rt::FrameTimes phases;
};

struct ReplayResult {
  std::vector<FrameSample> frames;
  double gameSeconds = 0;
  int maxBodies = 0, maxObjects = 0, maxConstraints = 0, maxManifolds = 0;
};

// What a replay times. The game and its raw copy are timed in runs of their own: stepping the copy between two
// game frames would evict the game's data from the caches (and the copy's state sync would warm the copy's), so
// each is measured as it runs alone. The split by phase comes from runs of its own too, since timing the phases
// costs the game clock reads it does not pay otherwise. The replay is deterministic, so the runs line up frame
// for frame.
enum class Timed { Game, Raw, Phases };

// Replays one shipped level with the autopilot until the level asks for another scene or `seconds` pass.
inline ReplayResult ReplayLevel(int level, double seconds, Timed timed) {
  Session s;
  app::Autopilot autopilot;
  rt::Input::SetSource(&autopilot);
  s.engine().SetPhaseTiming(timed == Timed::Phases);
  int index = s.game().AddSceneFile(LevelFile(level));
  if (!s.engine().LoadSceneNow(index)) throw std::runtime_error(s.engine().lastLoadError);
  ReplayResult r;
  RawBulletWorld raw;
  const double start = rt::Time::time();
  const long long frames = static_cast<long long>(seconds / kFrame + 0.5);
  r.frames.reserve(static_cast<size_t>(frames));
  for (long long f = 0; f < frames && !s.engine().loadPending(); ++f) {
    const btDiscreteDynamicsWorld* game = rt::PhysicsWorld::Get().bulletWorld();
    if (timed == Timed::Raw && game) raw.SyncFrom(*game);
    FrameSample sample;
    int64_t t0 = ThreadCpuNs();
    s.game().Frame(kFrame);
    int64_t t1 = ThreadCpuNs();
    sample.cpuNs = t1 - t0;
    sample.phases = s.engine().lastFrameTimes();
    sample.steps = sample.phases.fixedSteps;
    if (timed == Timed::Raw && game) {
      int64_t r0 = ThreadCpuNs();
      raw.Step(sample.steps, rt::Time::fixedDeltaTime());
      sample.rawCpuNs = ThreadCpuNs() - r0;
      r.maxObjects = std::max(r.maxObjects, raw.objectCount());
      r.maxConstraints = std::max(r.maxConstraints, raw.constraintCount());
      r.maxManifolds = std::max(r.maxManifolds, raw.manifoldCount());
    }
    r.maxBodies = std::max(r.maxBodies, rt::PhysicsWorld::Get().bodyCount());
    r.frames.push_back(sample);
  }
  r.gameSeconds = rt::Time::time() - start;
  return r;
}

inline double Percentile(std::vector<int64_t> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  double at = p * static_cast<double>(v.size() - 1);
  size_t lo = static_cast<size_t>(std::floor(at));
  size_t hi = std::min(v.size() - 1, lo + 1);
  double frac = at - static_cast<double>(lo);
  return static_cast<double>(v[lo]) * (1 - frac) + static_cast<double>(v[hi]) * frac;
}

// The main of a program whose benchmarks are registered at run time (they depend on the shipped levels).
inline int RunBenchmarks(int argc, char** argv, void (*registerAll)()) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
