#pragma once
// Counts of what the runtime holds alive, printed once per scene load by `play --soak`, so a long run
// can show that nothing piles up from level to level.
#include <cstdio>
#include <string>

namespace rt {
class Engine;
}

namespace app {

struct SoakCounts {
  int load = 0;          // scene loads so far
  int buildIndex = -1;   // of the scene just loaded
  long residentKb = 0;   // resident memory of the process
  int objects = 0;       // scene objects, the active scene and the kept-across-loads one
  long pendingCalls = 0;
  long runningSequences = 0;
  int tweens = 0;
  long subscribers = 0;  // over every event
  int bodies = 0, colliders = 0, joints = 0;

  static SoakCounts Take(rt::Engine& engine);
  // One line: "soak load=3 build=2 rss_kb=... objects=... calls=... sequences=... tweens=... subscribers=..."
  std::string Line() const;
};

}  // namespace app
