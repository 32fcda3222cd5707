/*
 * Gathers the runtime's live counts and the process's resident memory into one SoakCounts, and
 * formats it as a single line. Take reads the engine's two scenes and scheduler plus counters
 * global to the runtime, and changes nothing.
 */
#include "app/soak_probe.h"

#include <unistd.h>

#include <fstream>

#include "runtime/animation/tween.h"
#include "runtime/events/event.h"
#include "runtime/loop/engine.h"
#include "runtime/physics/physics.h"

namespace app {
namespace {

// The second field of statm is the resident size in pages: with 4096-byte pages, 2500 pages give
// 10000 kB. Returns -1 when the file cannot be read.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

SoakCounts SoakCounts::Take(rt::Engine& engine) {
  SoakCounts c;
  c.load = engine.loadCount();
  c.buildIndex = engine.activeScene().buildIndex();
  c.residentKb = ResidentKb();
  c.objects = engine.activeScene().objectCount() + engine.persistentScene().objectCount();
  c.pendingCalls = static_cast<long>(engine.scheduler().pendingCalls());
  c.runningSequences = static_cast<long>(engine.scheduler().runningSequences());
  c.tweens = rt::Tween::LiveCount();
  c.subscribers = rt::EventStats::SubscriberCount();
  c.bodies = rt::Physics::bodyCount();
  c.colliders = rt::Physics::colliderCount();
  c.joints = rt::Physics::jointCount();
  return c;
}

// The format and the arguments must stay in the same order and agree in type, %ld for the long
// fields.
std::string SoakCounts::Line() const {
  char text[320];
  std::snprintf(text, sizeof text,
                "soak load=%d build=%d rss_kb=%ld objects=%d calls=%ld sequences=%ld tweens=%d subscribers=%ld "
                "bodies=%d colliders=%d joints=%d",
                load, buildIndex, residentKb, objects, pendingCalls, runningSequences, tweens, subscribers, bodies,
                colliders, joints);
  return text;
}

}  // namespace app
