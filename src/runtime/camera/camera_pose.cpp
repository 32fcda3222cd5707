/*
 * Mixes two camera poses field by field; the clamped weight keeps overshoot from extrapolating.
 */
#include "runtime/camera/camera_pose.h"

namespace rt {

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
  t = Clamp01(t);
  return {Lerp(a.position, b.position, t), Slerp(a.rotation, b.rotation, t), Lerp(a.fieldOfView, b.fieldOfView, t)};
}

}  // namespace rt
