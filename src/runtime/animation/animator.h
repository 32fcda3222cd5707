#pragma once
// The animator: plays named states of its controller, takes triggers and float/int parameters, and while
// enabled drives the local poses of the rig's bones (see pose_library.h) and its animated values
// (a camera's "fieldOfView" kick, a panel's "panelSlide"). While disabled it leaves the bones alone,
// so a ragdoll's physics owns them; its state, time and parameters are kept.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/animation/animator_controller.h"
#include "runtime/animation/pose_library.h"
#include "runtime/animation/slerp_arc.h"
#include "runtime/core/quat_lanes.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace rt {

class Animator;

// State changes and triggers of every animator, for traces; nullptr to remove.
struct AnimatorObserver {
  std::function<void(const Animator&, const std::string& from, const std::string& to)> stateChanged;
  std::function<void(const Animator&, const std::string& trigger)> triggered;
};

class Animator : public Component {
 public:
  AnimatorController controller;
  float speed = 1;  // playback rate of every state

  Animator() = default;
  // A clone takes the settings and finds its own bones; it never drives the original's.
  Animator(const Animator& other) : Component(other), controller(other.controller), speed(other.speed) {}

  // Switches to `stateName` from its start (blending from the current pose). An unknown state logs a
  // warning naming the state and the object and changes nothing.
  // Playing the state already playing keeps its time; give `normalizedTime` to restart it there.
  void Play(const std::string& stateName);
  void Play(const std::string& stateName, float normalizedTime);
  // A trigger waits until a transition from the current state takes it, at the animator's next step;
  // a name no transition uses logs a warning naming it and the object.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;

  // Recorded playback: while in it the state machine is frozen (time does not advance, triggers wait).
  void StartPlayback() { inPlayback_ = true; }
  void StopPlayback() { inPlayback_ = false; }
  bool inPlayback() const { return inPlayback_; }

  const std::string& currentState() const { return current_; }
  float stateTime() const { return stateTime_; }      // seconds since the state began (at speed 1)
  float normalizedTime() const;                        // 0..1 per cycle; keeps growing for a loop
  // A one-shot state that has reached its end (normalised time >= 1). Loops never finish.
  bool IsFinished() const;
  bool IsPlaying(const std::string& stateName) const { return current_ == stateName; }
  bool HasState(const std::string& stateName) const { return controller.HasState(stateName); }

  // An animated value of the current state (blended across a state change); `fallback` when no state has it.
  float GetValue(const std::string& curveName, float fallback = 0) const;
  bool HasValue(const std::string& curveName) const;

  // Advances the state machine by `dt` seconds and applies the pose. The engine calls it in the late step;
  // tests and tools may call it directly.
  void Step(float dt);

  static void SetObserver(AnimatorObserver observer);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  static constexpr uint64_t kUnsettled = ~uint64_t{0};
  struct BoneBinding {
    Ref<SceneObject> bone;
    LeftFactor rest;  // the rest rotation, ready to multiply the sample
    Quat fromRotation;  // the pose when the current blend began
    Vec3 restPosition;
    Vec3 fromPosition;
    int index = 0;   // place in PoseLibrary::BoneNames()
    int track = -1;  // the track of the clip last bound that poses this bone, or -1
    // When the last pose fully reached the clip (no blend): the track's rotation it was made from and the bone's
    // local version after it (kUnsettled otherwise, which no version reaches). While both stand, the same pose
    // would come out again bit for bit.
    Quat settledSample{1, 0, 0, 0};
    uint64_t settledVersion = kUnsettled;
    // A bone the clip leaves at rest blends along one arc, from the pose the blend began at to its rest
    // rotation: worked out once a blend.
    bool restArcMade = false;
    SlerpArc restArc;
  };

  // The current state and its pose clip, looked up again only when the state or the controller changes.
  struct Resolved {
    uint64_t revision = 0;
    bool valid = false;
    const AnimatorState* state = nullptr;
    const PoseClip* clip = nullptr;
  };
  const Resolved& Resolve() const {
    if (!resolved_.valid || resolved_.revision != controller.revision()) ResolveAgain();
    return resolved_;
  }
  void ResolveAgain() const;
  // The pose clip a state of the controller plays, found by name once for each state while the controller and
  // the pose library stand.
  const PoseClip* ClipOf(const AnimatorState& state) const;
  const AnimatorState* CurrentState() const { return Resolve().state; }
  void Enter(const AnimatorState& state);
  void EnterDefault();
  void BindBones();
  void BindTracks(const PoseClip& clip);
  void CaptureBlendStart();
  void ApplyPose(const Resolved& resolved, float time);
  bool RestBonesHeld() const;
  void PoseHeldRig(const PoseSpan& span);
  void EvaluateValues(const AnimatorState* state, float time);

  std::string current_;
  float stateTime_ = 0;
  float startOffset_ = 0;  // normalised time the state began at
  bool mirrored_ = false;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  bool inPlayback_ = false;
  bool bindTried_ = false;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::vector<std::string> triggers_;
  std::vector<BoneBinding> bones_;  // in the order of PoseLibrary::BoneNames()
  mutable Resolved resolved_;
  // The state last entered and the controller revision it belongs to: what Resolve would find by name.
  const AnimatorState* enteredState_ = nullptr;
  uint64_t enteredRevision_ = 0;
  struct StateClip {
    const AnimatorState* state;
    const PoseClip* clip;
  };
  mutable std::vector<StateClip> stateClips_;
  mutable uint64_t stateClipsRevision_ = 0, stateClipsLibraryRevision_ = 0;
  // The clip the bones' tracks were last bound for.
  const PoseClip* trackClip_ = nullptr;
  uint64_t trackRevision_ = 0;
  bool trackMirrored_ = false;
  size_t trackBound_ = 0;  // bones bound then
  const BoneBinding* trackBones_ = nullptr;  // where they were kept then
  // The bones the clip poses and the ones it leaves at rest, in the order of bones_; made again with the
  // binding, which any change of bones_ brings.
  std::vector<BoneBinding*> posedBones_, restBones_;
  // Each clip's binding as it was made, for a state entered again (the seated bots change state every few
  // frames); they hold for the bones bound then (trackBound_ and trackBones_ at the time).
  struct ClipBinding {
    const PoseClip* clip;
    uint64_t revision;
    bool mirrored;
    std::vector<int> tracks;  // in the order of bones_
    std::vector<BoneBinding*> posed, rest;
  };
  std::vector<ClipBinding> clipBindings_;
  size_t clipBindingsBound_ = 0;
  const BoneBinding* clipBindingsBones_ = nullptr;
  PoseSpanCursor spanCursor_;  // where the clip's span was last found
  // Animated values by name, sorted by name like the state's curves.
  using Values = std::vector<std::pair<std::string, float>>;
  static const float* FindValue(const Values& values, const std::string& name);
  Values values_;      // current animated values
  Values fromValues_;  // values when the blend began
  // The state and controller revision whose curve names values_ was last found to match.
  const AnimatorState* valuesState_ = nullptr;
  uint64_t valuesRevision_ = 0;
};

}  // namespace rt
