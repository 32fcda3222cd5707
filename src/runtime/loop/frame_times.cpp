/*
 * Turns a phase into a label by its place in the enum, so the labels must keep FramePhase's order.
 */
#include "runtime/loop/frame_times.h"

namespace rt {

const char* FramePhaseName(FramePhase phase) {
  static const char* const names[kFramePhaseCount] = {
      "scene change", "input", "first-frame steps", "fixed-step callbacks", "physics", "contact dispatch",
      "per-frame steps", "delayed calls and sequences", "tweens", "late work", "render", "cleanup"};
  // Count itself, 12, falls outside the table and gives "?".
  int i = static_cast<int>(phase);
  return i >= 0 && i < kFramePhaseCount ? names[i] : "?";
}

}  // namespace rt
