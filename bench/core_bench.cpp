// Costs of the runtime core: event raises, per-frame dispatch and resuming timed sequences.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/events/event.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/sequence.h"

namespace {

struct Counter : rt::Component {
  long hits = 0;
  void Hit() { ++hits; }
};

rt::Event<> g_event;

void BM_EventRaise(benchmark::State& state) {
  rt::Engine engine;
  std::vector<Counter*> counters;
  for (int i = 0; i < state.range(0); ++i) {
    auto* c = engine.activeScene().CreateObject("c")->AddComponent<Counter>();
    g_event.Subscribe(c, &Counter::Hit);
    counters.push_back(c);
  }
  for (auto _ : state) g_event.Raise();
  benchmark::DoNotOptimize(counters[0]->hits);
  // g_event outlives this engine, and the function is entered again for each argument and trial
  // run, so clearing leaves the next run only the subscribers it adds itself.
  g_event.Clear();
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

// The floor the event is measured against: a plain loop over std::function.
void BM_FunctionLoop(benchmark::State& state) {
  // Sized once and never grown: each callable holds a reference to its element, which a
  // reallocation would leave dangling.
  std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
  std::vector<std::function<void()>> calls;
  for (auto& c : counters) calls.push_back([&c] { c.Hit(); });
  for (auto _ : state)
    for (auto& f : calls) f();
  benchmark::DoNotOptimize(counters[0].hits);
}
BENCHMARK(BM_FunctionLoop)->Arg(1)->Arg(10)->Arg(100);

struct Empty : rt::Component {
  void Update() override {}
};

void BM_PerFrameDispatch(benchmark::State& state) {
  rt::Log::SetStderrEnabled(false);
  rt::Engine engine;
  const int n = 10000;
  for (int i = 0; i < n; ++i) engine.activeScene().CreateObject("e")->AddComponent<Empty>();
  // One untimed frame keeps work done only for newly added components out of the measured loop.
  engine.RunFrame(1.f / 60);
  for (auto _ : state) engine.RunFrame(1.f / 60);
  // Rate and invert together give time per component, in seconds: frames of 100 microseconds over
  // 10000 components come to 1e-8, which the console prints as 10n.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PerFrameDispatch)->Unit(benchmark::kMicrosecond);

struct Looper : rt::Component {
  long steps = 0;
  rt::Sequence Loop() {
    // Endless, so the sequence can be resumed for however many iterations the library picks; each
    // resume from a WaitFrame adds one step.
    for (;;) {
      ++steps;
      co_await rt::WaitFrame{};
    }
  }
};

void BM_SequenceResume(benchmark::State& state) {
  rt::Engine engine;
  auto* l = engine.activeScene().CreateObject("l")->AddComponent<Looper>();
  rt::Sequence seq = l->Loop();
  seq.Resume();
  for (auto _ : state) seq.Resume();
  benchmark::DoNotOptimize(l->steps);
}
BENCHMARK(BM_SequenceResume);

}  // namespace

BENCHMARK_MAIN();
