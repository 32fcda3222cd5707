// Counts the instructions of the game's own work, frame by frame, in an autopilot replay of one shipped level:
// everything a frame runs except Bullet's steps. Run under callgrind, which counts the same on a busy machine as
// on an idle one (bench/instructions does that and prints the figures):
//   valgrind --tool=callgrind --collect-atstart=no own_work_instructions <level> [seconds]
// Each frame is one dump of callgrind's counts; collection is on only in the frame and off inside Bullet's steps.
// With OWN_WORK_PROFILE=1 in the environment the frames are not dumped one by one: callgrind writes one profile of
// the whole replay's own work at exit, for callgrind_annotate.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "game_harness.h"

namespace {

class BulletStepsUncounted : public rt::StepObserver {
 public:
  void BeforeBulletStep(const btDiscreteDynamicsWorld&, float) override { CALLGRIND_TOGGLE_COLLECT; }
  void AfterBulletStep(const btDiscreteDynamicsWorld&) override { CALLGRIND_TOGGLE_COLLECT; }
};

bool dumpEachFrame = true;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <level> [seconds]\n", argv[0]);
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const double seconds = argc > 2 ? std::atof(argv[2]) : 30;
  if (level < 1 || level > bench::ShippedLevelCount() || seconds <= 0) {
    std::fprintf(stderr, "%s: level must be 1..%d and seconds above 0\n", argv[0], bench::ShippedLevelCount());
    return 2;
  }
  try {
    BulletStepsUncounted uncounted;
    const char* profile = std::getenv("OWN_WORK_PROFILE");
    dumpEachFrame = !profile || std::string(profile) != "1";
    bench::ReplayLevel(level, seconds, bench::Timed::Game, &uncounted, [](bool starting) {
      CALLGRIND_TOGGLE_COLLECT;
      if (!starting && dumpEachFrame) CALLGRIND_DUMP_STATS;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
