#pragma once
// Runs the shipped game headless for the benchmarks: a session on the project's assets, autopilot replays of a
// level with per-frame CPU times and phase split, and the raw Bullet world stepped beside each of the game's steps.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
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
  int64_t cpuNs = 0;        // the whole game frame
  int64_t gameStepNs = 0;   // the game's own Bullet steps in the frame
  int64_t rawStepNs = 0;    // the raw copy's steps, each from the game's state right before the game's step
  int steps = 0;
  rt::FrameTimes phases;
  int64_t ownNs() const { return cpuNs - gameStepNs; }  // the game's own work: the frame less Bullet's steps
};

struct ReplayResult {
  std::vector<FrameSample> frames;
  double gameSeconds = 0;
  int maxBodies = 0, maxObjects = 0, maxConstraints = 0, maxManifolds = 0;
};

// What a replay times. The whole frame is timed in runs of its own, with nothing watching the steps. The steps
// are timed in runs of their own: right before each of the game's Bullet steps, once every pose is pushed, the
// raw copy takes the game's state (untimed), then the game's step and the copy's step are timed one after the
// other, the copy first on odd steps and second on even ones, so neither always runs on the caches the other
// left. The split by phase comes from runs of its own too, since timing the phases costs the game clock reads
// it does not pay otherwise. The replay is deterministic, so the runs line up frame for frame.
enum class Timed { Game, Steps, Phases };

// Watches the game's steps for a replay that times them: the raw copy synced and stepped at each.
class StepTimer : public rt::StepObserver {
 public:
  void BeforeBulletStep(const btDiscreteDynamicsWorld& world, float dt) override {
    raw_.SyncFrom(world);
    dt_ = dt;
    if (steps_ % 2 == 1) StepRaw();
    stepStart_ = ThreadCpuNs();
  }
  void AfterBulletStep(const btDiscreteDynamicsWorld&) override {
    gameNs_ += ThreadCpuNs() - stepStart_;
    if (steps_ % 2 == 0) StepRaw();
    ++steps_;
    maxObjects = std::max(maxObjects, raw_.objectCount());
    maxConstraints = std::max(maxConstraints, raw_.constraintCount());
    maxManifolds = std::max(maxManifolds, raw_.manifoldCount());
  }
  // The step times since the last call, then zero.
  void TakeFrame(FrameSample& sample) {
    sample.gameStepNs = std::exchange(gameNs_, 0);
    sample.rawStepNs = std::exchange(rawNs_, 0);
  }
  int maxObjects = 0, maxConstraints = 0, maxManifolds = 0;

 private:
  void StepRaw() {
    int64_t r0 = ThreadCpuNs();
    raw_.Step(1, dt_);
    rawNs_ += ThreadCpuNs() - r0;
  }
  RawBulletWorld raw_;
  float dt_ = 0;
  int64_t steps_ = 0, stepStart_ = 0, gameNs_ = 0, rawNs_ = 0;
};

// Stops watching when the replay ends, however it ends.
class WatchedSteps {
 public:
  explicit WatchedSteps(rt::StepObserver* observer) { rt::PhysicsWorld::Get().SetStepObserver(observer); }
  ~WatchedSteps() { rt::PhysicsWorld::Get().SetStepObserver(nullptr); }
  WatchedSteps(const WatchedSteps&) = delete;
  WatchedSteps& operator=(const WatchedSteps&) = delete;
};

// Replays one shipped level with the autopilot until the level asks for another scene or `seconds` pass.
// `watcher`, when given, watches the steps in place of the step timer; `aroundFrame` is told right before each
// game frame (true) and right after it (false).
inline ReplayResult ReplayLevel(int level, double seconds, Timed timed, rt::StepObserver* watcher = nullptr,
                                void (*aroundFrame)(bool starting) = nullptr) {
  Session s;
  app::Autopilot autopilot;
  rt::Input::SetSource(&autopilot);
  s.engine().SetPhaseTiming(timed == Timed::Phases);
  int index = s.game().AddSceneFile(LevelFile(level));
  if (!s.engine().LoadSceneNow(index)) throw std::runtime_error(s.engine().lastLoadError);
  ReplayResult r;
  StepTimer timer;
  if (timed == Timed::Steps && !watcher) watcher = &timer;
  WatchedSteps watched(watcher);
  const double start = rt::Time::time();
  const long long frames = static_cast<long long>(seconds / kFrame + 0.5);
  r.frames.reserve(static_cast<size_t>(frames));
  for (long long f = 0; f < frames && !s.engine().loadPending(); ++f) {
    FrameSample sample;
    int64_t t0 = ThreadCpuNs();
    if (aroundFrame) aroundFrame(true);
    s.game().Frame(kFrame);
    if (aroundFrame) aroundFrame(false);
    int64_t t1 = ThreadCpuNs();
    sample.cpuNs = t1 - t0;
    sample.phases = s.engine().lastFrameTimes();
    sample.steps = sample.phases.fixedSteps;
    timer.TakeFrame(sample);
    r.maxBodies = std::max(r.maxBodies, rt::PhysicsWorld::Get().bodyCount());
    r.frames.push_back(sample);
  }
  r.maxObjects = timer.maxObjects;
  r.maxConstraints = timer.maxConstraints;
  r.maxManifolds = timer.maxManifolds;
  r.gameSeconds = rt::Time::time() - start;
  return r;
}

template <typename T>
double Percentile(std::vector<T> v, double p) {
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
