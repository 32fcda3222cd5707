// Drawing in a window as the player sees it: every shipped level replayed by the autopilot and drawn every frame
// through the scene renderer, at the window's 540 x 960 and at 1080 x 1920, beside a frame that only clears and
// swaps. Each frame is timed from the game's frame to the finished picture on screen: its wall time and the CPU of
// every thread of the process (Mesa's llvmpipe draws on threads of its own; LP_NUM_THREADS sets how many, and
// bench/run runs this program once with two and once with all).
#include <benchmark/benchmark.h>
#include <time.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <epoxy/gl.h>

#include "clear_and_swap.h"
#include "game_harness.h"
#include "runtime/render/gl_renderer.h"
#include "runtime/render/render_window.h"
#include "runtime/render/scene_renderer.h"
#include "runtime/render/shadow_map.h"

namespace {

int64_t ProcessCpuNs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t WallNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The GL threads this run draws with, as the table prints them: LP_NUM_THREADS, or 0 for llvmpipe's default (all).
int GlThreads() {
  const char* n = std::getenv("LP_NUM_THREADS");
  return n && *n ? std::atoi(n) : 0;
}

// Under callgrind (bench/draw_instructions), WINDOW_BENCH_COUNT=FROM:COUNT starts counting instructions at the
// replay's frame FROM and ends the replay COUNT frames later, so the count holds only those frames' drawing.
struct CountedFrames {
  long long from = -1, count = 0;
};

CountedFrames CountedFramesAsked() {
  CountedFrames c;
  const char* asked = std::getenv("WINDOW_BENCH_COUNT");
  if (!asked || std::sscanf(asked, "%lld:%lld", &c.from, &c.count) != 2 || c.from < 0 || c.count <= 0) return {};
  return c;
}

// One window and renderer per picture size, kept to exit: the driver dislikes being torn down early.
struct Screen {
  std::unique_ptr<rt::RenderWindow> window;
  std::unique_ptr<rt::GlRenderer> renderer;
};

Screen& ScreenOf(int width, int height) {
  static auto* screens = new std::map<std::pair<int, int>, Screen>();
  Screen& s = (*screens)[{width, height}];
  if (!s.window) {
    rt::WindowDesc d;
    d.title = "slingshot bench";
    d.width = width;
    d.height = height;
    d.resizable = false;
    s.window = std::make_unique<rt::RenderWindow>(d);
    s.renderer = std::make_unique<rt::GlRenderer>(*s.window);
  }
  return s;
}

void Report(benchmark::State& state, const std::vector<int64_t>& wall, const std::vector<int64_t>& cpu,
            const rt::RenderWindow& window) {
  int64_t wallTotal = 0, cpuTotal = 0;
  for (int64_t w : wall) wallTotal += w;
  for (int64_t c : cpu) cpuTotal += c;
  const double n = static_cast<double>(std::max<size_t>(wall.size(), 1));
  auto& c = state.counters;
  c["frames"] = static_cast<double>(wall.size());
  c["wall_median_ms"] = bench::Percentile(wall, 0.5) / 1e6;
  c["wall_p99_ms"] = bench::Percentile(wall, 0.99) / 1e6;
  c["cpu_median_ms"] = bench::Percentile(cpu, 0.5) / 1e6;
  c["cpu_mean_ms"] = static_cast<double>(cpuTotal) / n / 1e6;
  c["fps"] = n / (static_cast<double>(std::max<int64_t>(wallTotal, 1)) / 1e9);
  c["gl_threads"] = GlThreads();
  c["width"] = window.size().x;
  c["height"] = window.size().y;
  c["offscreen"] = window.offscreen() ? 1 : 0;
}

void BM_ClearOnly(benchmark::State& state) {
  Screen& s = ScreenOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  s.window->MakeCurrent();
  std::vector<int64_t> wall, cpu;
  for (auto _ : state) {
    const int64_t w0 = WallNs(), c0 = ProcessCpuNs();
    bench::ClearAndSwapOnce(*s.window);
    cpu.push_back(ProcessCpuNs() - c0);
    wall.push_back(WallNs() - w0);
  }
  Report(state, wall, cpu, *s.window);
}

// A level replayed by the autopilot until it asks for the next scene, every frame drawn and shown.
void BM_DrawnReplay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Screen& s = ScreenOf(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  std::vector<int64_t> wall, cpu;
  size_t meshes = 0;
  const rt::ShadowMap& shadows = s.renderer->shadowMap();
  const size_t wholePaints = shadows.wholePaints(), texelsRepainted = shadows.texelsRepainted();
  for (auto _ : state) {
    bench::Session session;
    app::Autopilot autopilot;
    rt::Input::SetSource(&autopilot);
    const int index = session.game().AddSceneFile(bench::LevelFile(level));
    if (!session.engine().LoadSceneNow(index)) {
      state.SkipWithError(session.engine().lastLoadError.c_str());
      return;
    }
    s.window->MakeCurrent();
    rt::SceneRenderer scene(*s.renderer, s.window->size());
    const CountedFrames counted = CountedFramesAsked();
    const long long frames = counted.from >= 0 ? counted.from + counted.count : static_cast<long long>(30.0 / bench::kFrame);
    for (long long f = 0; f < frames && !session.engine().loadPending(); ++f) {
      if (f == counted.from) CALLGRIND_START_INSTRUMENTATION;
      const int64_t w0 = WallNs(), c0 = ProcessCpuNs();
      session.game().Frame(bench::kFrame);  // its render phase draws the frame
      s.renderer->Present();
      glFinish();
      cpu.push_back(ProcessCpuNs() - c0);
      wall.push_back(WallNs() - w0);
      meshes = std::max(meshes, s.renderer->drawList().meshes.size());
    }
  }
  Report(state, wall, cpu, *s.window);
  state.counters["meshes"] = static_cast<double>(meshes);
  // The shadow map is painted whole at a scene's start and when the view leaves what it covers.
  state.counters["shadow_whole_paints"] = static_cast<double>(shadows.wholePaints() - wholePaints);
  state.counters["shadow_texels_a_frame"] =
      static_cast<double>(shadows.texelsRepainted() - texelsRepainted) / static_cast<double>(std::max<size_t>(wall.size(), 1));
}

void Register() {
  const int levels = bench::ShippedLevelCount();
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    benchmark::RegisterBenchmark("BM_ClearOnly", BM_ClearOnly)->Args({w, h})->Iterations(300)->Unit(benchmark::kMillisecond);
    for (int l = 1; l <= levels; ++l)
      benchmark::RegisterBenchmark("BM_DrawnReplay", BM_DrawnReplay)->Args({l, w, h})->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Register); }
