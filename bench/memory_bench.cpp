// Memory: peak resident size of a headless play of every shipped level, and the heap the runtime keeps per scene
// object of a loaded level (Bullet allocates through its own allocator, so its memory is not counted here).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game_harness.h"

extern char** environ;

namespace {
std::atomic<long long> g_liveBytes{0};
}

// Counts live bytes of every allocation made through operator new.
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  g_liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept {
  if (!p) return;
  g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }

namespace {

std::filesystem::path GameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "slingshot";
}

// The game played headless by its autopilot through every shipped level, in a child process of its own.
void BM_PeakResidentPlay(benchmark::State& state) {
  const int levels = bench::ShippedLevelCount();
  long peakKb = 0;
  int status = 0;
  for (auto _ : state) {
    bench::ScratchFolder data;
    std::string binary = GameBinary().string(), count = std::to_string(levels), dir = data.path();
    std::vector<char*> argv{binary.data(), const_cast<char*>("play"), const_cast<char*>("--headless"),
                            const_cast<char*>("--levels"), count.data(), const_cast<char*>("--data-dir"),
                            dir.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game binary");
      return;
    }
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the headless play failed");
  state.counters["levels"] = levels;
  state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}

// Heap held by a loaded level after its first frame, per scene object; process-wide caches made beforehand.
void BM_BytesPerObject(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  bench::Session s;
  int index = s.game().AddSceneFile(bench::LevelFile(level));
  s.engine().LoadSceneNow(index);
  s.game().Frame(bench::kFrame);
  long long bytes = 0;
  int objects = 0, components = 0;
  for (auto _ : state) {
    s.engine().UseEmptyScene();
    s.game().Frame(bench::kFrame);
    long long before = g_liveBytes.load();
    s.engine().LoadSceneNow(index);
    s.game().Frame(bench::kFrame);
    bytes = g_liveBytes.load() - before;
    objects = s.engine().activeScene().objectCount();
    components = static_cast<int>(s.engine().activeScene().components().size());
  }
  state.counters["objects"] = objects;
  state.counters["components"] = components;
  state.counters["bytes_per_object"] = static_cast<double>(bytes) / std::max(1, objects);
}

void Register() {
  benchmark::RegisterBenchmark("BM_PeakResidentPlay", BM_PeakResidentPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
  for (int l = 1; l <= bench::ShippedLevelCount(); ++l)
    benchmark::RegisterBenchmark("BM_BytesPerObject", BM_BytesPerObject)->Arg(l)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Register); }
