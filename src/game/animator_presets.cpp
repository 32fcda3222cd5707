/*
 * Builds three animator controllers in code and registers them under the preset names. The bot's
 * controller takes its states from the pose library, while the other two each drive one named
 * curve through states made by a shared helper.
 */
#include "game/animator_presets.h"

#include <string>
#include <utility>

#include "runtime/animation/animator_controller.h"
#include "runtime/animation/pose_library.h"

namespace game {
namespace {

using rt::AnimationCurve;
using rt::AnimatorController;
using rt::AnimatorState;
using rt::PoseClip;
using rt::PoseLibrary;

AnimatorController BotRig() {
  AnimatorController c;
  c.preset = "BotRig";
  c.defaultState = "Idle";
  // One state per clip the library holds at this moment; a pose registered later would get no
  // state.
  for (const auto& name : PoseLibrary::ClipNames()) {
    const PoseClip* clip = PoseLibrary::Find(name);
    AnimatorState s;
    s.name = name;
    s.length = clip->length;
    s.loop = clip->loop;
    // Of the bot's states, only these two are given one to go on to.
    if (s.name == "Getting Up 2" || s.name == "Jumping") s.next = "Idle";
    if (s.name == "Getting Up Slowly") s.variant = "randomAnimationID";
    if (s.name == "Surprise") s.cycleOffset = "offset";
    c.SetState(s);
  }
  return c;
}

AnimatorState CurveState(const std::string& name, float length, bool loop, const std::string& curve,
                         AnimationCurve values, const std::string& next = "") {
  // The curves passed in have keys from 0 to 1 while the lengths range from 0.3 to 1.2, so a
  // change of length leaves the keys alone.
  AnimatorState s;
  s.name = name;
  s.length = length;
  s.loop = loop;
  s.next = next;
  s.curves[curve] = std::move(values);
  return s;
}

// Field-of-view kicks in degrees, added to the camera's own field of view.
AnimatorController CameraFieldOfView() {
  AnimatorController c;
  c.preset = "CameraFieldOfView";
  c.defaultState = "Idle";
  c.blendTime = 0.1f;
  c.SetState(CurveState("Idle", 1, true, "fieldOfView", AnimationCurve::Constant(0, 1, 0)));
  // Both kicks begin and end at 0, the constant value of Idle, so the return to Idle makes no
  // jump. This one peaks at 12 degrees; the longer one peaks at 8 and passes 6 on its way down.
  c.SetState(CurveState("ShakeCamFOV", 0.6f, false, "fieldOfView",
                                AnimationCurve({{0, 0, 0, 0}, {0.15f, 12, 0, 0}, {1, 0, 0, 0}}), "Idle"));
  c.SetState(CurveState("ShakeCamFOV2", 1.2f, false, "fieldOfView",
                                AnimationCurve({{0, 0, 0, 0}, {0.2f, 8, 0, 0}, {0.6f, 6, 0, 0}, {1, 0, 0, 0}}),
                                "Idle"));
  return c;
}

// A panel's slide from hidden (0) to shown (1).
AnimatorController SettingsPanel() {
  AnimatorController c;
  c.preset = "SettingsPanel";
  c.defaultState = "Closed";
  c.blendTime = 0;
  c.SetState(CurveState("Closed", 1, true, "panelSlide", AnimationCurve::Constant(0, 1, 0)));
  // Open names no state to go on to, since the panel has to stay shown. Close ends at 0 and goes
  // on to Closed, which holds 0.
  c.SetState(CurveState("Open", 0.3f, false, "panelSlide", AnimationCurve::EaseInOut(0, 0, 1, 1)));
  c.SetState(CurveState("Close", 0.3f, false, "panelSlide", AnimationCurve::EaseInOut(0, 1, 1, 0), "Closed"));
  // The first name is the trigger SettingsButton sets, so the two must be spelled alike.
  c.SetTransition({"SettingsOpen", "Open", ""});
  c.SetTransition({"SettingsClose", "Close", ""});
  return c;
}

}  // namespace

void RegisterAnimatorPresets() {
  AnimatorController::RegisterPreset(BotRig());
  AnimatorController::RegisterPreset(CameraFieldOfView());
  AnimatorController::RegisterPreset(SettingsPanel());
}

}  // namespace game
