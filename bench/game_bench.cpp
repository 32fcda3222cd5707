// The whole game headless against the physical floor: every shipped level replayed by the autopilot with a raw
// Bullet copy of its world stepped beside each of the game's steps, the frame split by phase, scene loads, and
// bots over open ground.
#include <benchmark/benchmark.h>

#include "bots/bot.h"
#include "feedback/sound_set.h"
#include "game_harness.h"
#include "runtime/assets/scene_file.h"
#include "runtime/physics/box_collider.h"

namespace {

constexpr double kReplaySeconds = 30;
constexpr int kReplayRuns = 5;  // of each kind; each frame keeps its cheapest run, which filters out a busy machine

// Deterministic replays repeat frame for frame; each frame keeps the least CPU any run spent on it: the whole
// frame from the runs that time the frame, the game's and the copy's steps from the runs that time the steps
// (each from the same run, so the two are compared under the same conditions), and its phase split from the
// phase-timed run whose frame was cheapest.
bench::ReplayResult CheapestOf(int level, int runs) {
  bench::ReplayResult best = bench::ReplayLevel(level, kReplaySeconds, bench::Timed::Game);
  bench::ReplayResult steps = bench::ReplayLevel(level, kReplaySeconds, bench::Timed::Steps);
  bench::ReplayResult split = bench::ReplayLevel(level, kReplaySeconds, bench::Timed::Phases);
  if (steps.frames.size() != best.frames.size() || split.frames.size() != best.frames.size())
    throw std::runtime_error("the replay is not deterministic");
  for (size_t f = 0; f < best.frames.size(); ++f) {
    best.frames[f].gameStepNs = steps.frames[f].gameStepNs;
    best.frames[f].rawStepNs = steps.frames[f].rawStepNs;
    best.frames[f].phases = split.frames[f].phases;
  }
  best.maxObjects = steps.maxObjects;
  best.maxConstraints = steps.maxConstraints;
  best.maxManifolds = steps.maxManifolds;
  for (int i = 1; i < runs; ++i) {
    for (bench::Timed timed : {bench::Timed::Game, bench::Timed::Steps, bench::Timed::Phases}) {
      bench::ReplayResult again = bench::ReplayLevel(level, kReplaySeconds, timed);
      if (again.frames.size() != best.frames.size()) continue;
      for (size_t f = 0; f < best.frames.size(); ++f) {
        auto& b = best.frames[f];
        const auto& a = again.frames[f];
        if (timed == bench::Timed::Steps) {
          b.gameStepNs = std::min(b.gameStepNs, a.gameStepNs);
          b.rawStepNs = std::min(b.rawStepNs, a.rawStepNs);
        } else if (timed == bench::Timed::Game) {
          b.cpuNs = std::min(b.cpuNs, a.cpuNs);
        } else if (a.phases.total() < b.phases.total()) {
          b.phases = a.phases;
        }
      }
    }
  }
  return best;
}

double Ratio(int64_t over, int64_t under) {
  return static_cast<double>(over) / static_cast<double>(std::max<int64_t>(1, under));
}

void BM_LevelReplay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  bench::ReplayResult r;
  for (auto _ : state) r = CheapestOf(level, kReplayRuns);
  std::vector<int64_t> game, raw, own, physics;
  std::vector<double> frameRatio, stepRatio;  // per frame that steps: frame over raw steps, game steps over raw
  int64_t gameTotal = 0, rawTotal = 0, gameStepTotal = 0, worst = 0;
  rt::FrameTimes phases;
  int steps = 0;
  for (const auto& f : r.frames) {
    game.push_back(f.cpuNs);
    raw.push_back(f.rawStepNs);
    own.push_back(f.ownNs());
    physics.push_back(f.phases[rt::FramePhase::Physics]);
    if (f.steps > 0) {
      frameRatio.push_back(Ratio(f.cpuNs, f.rawStepNs));
      stepRatio.push_back(Ratio(f.gameStepNs, f.rawStepNs));
    }
    gameTotal += f.cpuNs;
    rawTotal += f.rawStepNs;
    gameStepTotal += f.gameStepNs;
    worst = std::max(worst, f.cpuNs);
    steps += f.steps;
    for (int p = 0; p < rt::kFramePhaseCount; ++p) phases.ns[p] += f.phases.ns[p];
  }
  auto& c = state.counters;
  c["frames"] = static_cast<double>(r.frames.size());
  c["steps"] = steps;
  c["bodies"] = r.maxBodies;
  c["objects"] = r.maxObjects;
  c["joints"] = r.maxConstraints;
  c["manifolds"] = r.maxManifolds;
  c["game_median_us"] = bench::Percentile(game, 0.5) / 1e3;
  c["raw_median_us"] = bench::Percentile(raw, 0.5) / 1e3;
  c["own_median_us"] = bench::Percentile(own, 0.5) / 1e3;
  c["physics_median_us"] = bench::Percentile(physics, 0.5) / 1e3;
  c["physics_p99_us"] = bench::Percentile(physics, 0.99) / 1e3;
  c["game_p99_us"] = bench::Percentile(game, 0.99) / 1e3;
  c["raw_p99_us"] = bench::Percentile(raw, 0.99) / 1e3;
  c["ratio_median"] = bench::Percentile(frameRatio, 0.5);
  c["ratio_p99"] = bench::Percentile(frameRatio, 0.99);
  c["step_ratio_median"] = bench::Percentile(stepRatio, 0.5);
  c["step_ratio_p99"] = bench::Percentile(stepRatio, 0.99);
  c["total_ratio"] = Ratio(gameTotal, rawTotal);
  c["step_total_ratio"] = Ratio(gameStepTotal, rawTotal);
  c["worst_frame_ms"] = static_cast<double>(worst) / 1e6;
  c["game_speed"] = r.gameSeconds / (static_cast<double>(gameTotal) / 1e9);
  c["raw_speed"] = r.gameSeconds / (static_cast<double>(rawTotal) / 1e9);
  const double phaseTotal = static_cast<double>(std::max<int64_t>(1, phases.total()));
  for (int p = 0; p < rt::kFramePhaseCount; ++p)
    c[std::string("phase_") + rt::FramePhaseName(static_cast<rt::FramePhase>(p))] =
        100.0 * static_cast<double>(phases.ns[p]) / phaseTotal;
}

// Loading a level scene from its files until its first frame can run; the process-wide sound set already made.
void BM_SceneLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  bench::Session s;
  int index = s.game().AddSceneFile(bench::LevelFile(level));
  s.engine().LoadSceneNow(index);  // warms the sound set and the file cache
  std::vector<int64_t> cpu, wall;
  for (auto _ : state) {
    s.engine().UseEmptyScene();  // the old scene's unload is not part of the load
    int64_t w0 = rt::PhaseClockNow(), c0 = bench::ThreadCpuNs();
    bool ok = s.engine().LoadSceneNow(index);
    cpu.push_back(bench::ThreadCpuNs() - c0);
    wall.push_back(rt::PhaseClockNow() - w0);
    if (!ok) state.SkipWithError(s.engine().lastLoadError.c_str());
  }
  state.counters["load_ms"] = bench::Percentile(wall, 0.5) / 1e6;
  state.counters["load_cpu_ms"] = bench::Percentile(cpu, 0.5) / 1e6;
  state.counters["load_worst_ms"] = bench::Percentile(wall, 1.0) / 1e6;
  state.counters["objects"] = s.engine().activeScene().objectCount();
}

// The sound set is synthesised once per process, on the first scene that plays sounds.
void BM_SoundSet(benchmark::State& state) {
  for (auto _ : state) {
    game::SoundSet clips;
    benchmark::DoNotOptimize(clips.All().data());
  }
}

// N bots released as ragdolls over open ground: cost per fixed step.
void BM_BotsOverGround(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int64_t cpu = 0;
  int steps = 0;
  for (auto _ : state) {
    bench::Session s;
    rt::Scene& scene = s.engine().UseEmptyScene("Open Ground");
    rt::SceneObject* ground = scene.CreateObject("Ground");
    ground->SetTag("Ground");
    ground->transform.SetPosition({0, -1, 0});
    ground->AddComponent<rt::BoxCollider>()->SetSize({400, 2, 400});
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<game::Bot*> bots;
    for (int i = 0; i < n; ++i) {
      rt::LoadResult result;
      rt::SceneObject* bot = rt::InstantiatePrefab("bot", scene, nullptr, result);
      if (!bot) {
        state.SkipWithError(result.error.c_str());
        return;
      }
      bot->transform.SetPosition({static_cast<float>(i % side) * 3.f, 2.f, static_cast<float>(i / side) * 3.f});
      bots.push_back(bot->GetComponent<game::Bot>());
    }
    s.game().Frame(bench::kFrame);
    for (game::Bot* b : bots) b->RagdollBot();
    // The fall, the landing and the tumble: three seconds of game time.
    int64_t c0 = bench::ThreadCpuNs();
    int64_t s0 = rt::PhysicsWorld::Get().stepCount();
    for (int f = 0; f < 180; ++f) s.game().Frame(bench::kFrame);
    cpu += bench::ThreadCpuNs() - c0;
    steps += static_cast<int>(rt::PhysicsWorld::Get().stepCount() - s0);
  }
  state.counters["bots"] = n;
  state.counters["us_per_step"] = static_cast<double>(cpu) / 1e3 / std::max(1, steps);
}

void Register() {
  const int levels = bench::ShippedLevelCount();
  for (int l = 1; l <= levels; ++l)
    benchmark::RegisterBenchmark("BM_LevelReplay", BM_LevelReplay)->Arg(l)->Iterations(1)->Unit(benchmark::kMillisecond);
  for (int l = 1; l <= levels; ++l)
    benchmark::RegisterBenchmark("BM_SceneLoad", BM_SceneLoad)->Arg(l)->Iterations(9)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SoundSet", BM_SoundSet)->Iterations(1)->Unit(benchmark::kMillisecond);
  for (int n : {1, 2, 4, 8, 16, 32, 64})
    benchmark::RegisterBenchmark("BM_BotsOverGround", BM_BotsOverGround)->Arg(n)->Iterations(2)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Register); }
