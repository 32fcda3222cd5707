#include "runtime/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "runtime/animation/pose_library.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/core/same_bits.h"
#include "runtime/loop/time.h"

namespace rt {
namespace {

AnimatorObserver& Observer() {
  static AnimatorObserver observer;
  return observer;
}

// Depth first: a child is tested before its own subtree, and that subtree before the next sibling,
// so the first match in that order wins when names repeat. The root itself is not tested.
SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
  for (const auto& child : root.children()) {
    if (child->name == name) return child.get();
    if (SceneObject* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

float Smooth(float s) { return s * s * (3 - 2 * s); }

// The arc a blend from `from` to `to` takes: the short way round, as glm::slerp goes. Negating one side negates
// the dot product exactly, so it is worked out once.
SlerpArc ShortArc(Quat from, const Quat& to) {
  float cosTheta = Dot(from, to);
  if (cosTheta < 0) {
    from = -from;
    cosTheta = -cosTheta;
  }
  return SlerpArc(from, to, cosTheta);
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float kFinishTolerance = 1e-4f;  // frame times summed in floating point fall a little short

}  // namespace

RT_REGISTER_COMPONENT(Animator) {
  type.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Operation("StartPlayback", &Animator::StartPlayback)
      .Operation("StopPlayback", &Animator::StopPlayback);
}

void Animator::SetObserver(AnimatorObserver observer) { Observer() = std::move(observer); }

void Animator::Awake() {
  EnterDefault();
  BindBones();
}

// Acts only while no state is current, so Step can call it each time. A default name that matches
// no state falls back to the controller's first state; without states the animator stays idle.
void Animator::EnterDefault() {
  if (!current_.empty()) return;
  const AnimatorState* first = controller.FindState(controller.defaultState);
  if (!first && !controller.states().empty()) first = &controller.states().front();
  if (first) Enter(*first);
}

void Animator::OnEnable() {
  // Coming back from the ragdoll (or from anywhere), ease out of whatever pose the bones are in.
  CaptureBlendStart();
  blendElapsed_ = 0;
  blendDuration_ = controller.blendTime;
}

void Animator::LateUpdate() { Step(Time::deltaTime()); }

void Animator::BindBones() {
  if (!hasObject()) return;
  const auto& names = PoseLibrary::BoneNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const int index = static_cast<int>(i);
    auto at = std::find_if(bones_.begin(), bones_.end(), [&](const BoneBinding& b) { return b.index >= index; });
    if (at != bones_.end() && at->index == index) continue;
    SceneObject* bone = FindDescendant(object(), names[i]);
    if (!bone) continue;
    BoneBinding b;
    b.index = index;
    b.bone = Ref<SceneObject>(bone);
    b.rest = LeftFactor(bone->transform.localRotation());
    b.fromRotation = bone->transform.localRotation();
    b.restPosition = b.fromPosition = bone->transform.localPosition();
    bones_.insert(at, b);
  }
  bones_.shrink_to_fit();  // bound once, kept for the animator's life
}

void Animator::CaptureBlendStart() {
  for (auto& b : bones_)
    if (const SceneObject* bone = b.bone.get()) {
      b.fromRotation = bone->transform.localRotation();
      b.fromPosition = bone->transform.localPosition();
      b.restArcMade = false;
    }
  fromValues_ = values_;
}

void Animator::Play(const std::string& stateName) {
  const AnimatorState* state = controller.FindState(stateName);
  if (!state) {
    Log::Warning("Animator on '" + (hasObject() ? name() : std::string("?")) + "' has no state '" + stateName + "'",
                 hasObject() ? &object() : nullptr);
    return;
  }
  if (stateName == current_) return;
  Enter(*state);
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  const AnimatorState* state = controller.FindState(stateName);
  // The one-argument form logs the warning for an unknown name.
  if (!state) return Play(stateName);
  Enter(*state);
  // normalizedTime() adds startOffset_ back, so it is taken off here: with offset 0.25, length 2
  // and a request for 0.75, stateTime_ becomes 0.5 * 2 = 1 second. A request below the offset
  // starts at the offset.
  stateTime_ = std::max(0.f, normalizedTime - startOffset_) * state->length;
}

void Animator::ResolveAgain() const {
  const uint64_t revision = controller.revision();
  resolved_.valid = true;
  resolved_.revision = revision;
  // Every state entered is the controller's first of its name, the one FindState gives for it.
  resolved_.state = enteredState_ && enteredRevision_ == revision ? enteredState_ : controller.FindState(current_);
  resolved_.clip = resolved_.state ? ClipOf(*resolved_.state) : nullptr;
}

const PoseClip* Animator::ClipOf(const AnimatorState& s) const {
  const uint64_t revision = controller.revision();
  const uint64_t libraryRevision = PoseLibrary::Revision();
  if (stateClipsRevision_ != revision || stateClipsLibraryRevision_ != libraryRevision) {
    stateClips_.clear();
    stateClipsRevision_ = revision;
    stateClipsLibraryRevision_ = libraryRevision;
  }
  for (const StateClip& known : stateClips_)
    if (known.state == &s) return known.clip;
  const PoseClip* clip = PoseLibrary::Find(s.pose.empty() ? s.name : s.pose);
  stateClips_.push_back({&s, clip});
  return clip;
}

void Animator::Enter(const AnimatorState& state) {
  // The state left is copied only for an observer to be told of it.
  const bool observed = static_cast<bool>(Observer().stateChanged);
  const bool first = current_.empty();
  std::string from = observed ? current_ : std::string();
  current_ = state.name;
  resolved_.valid = false;
  enteredState_ = &state;
  enteredRevision_ = controller.revision();
  stateTime_ = 0;
  startOffset_ = state.cycleOffset.empty() ? 0 : GetFloat(state.cycleOffset);
  mirrored_ = !state.variant.empty() && (GetInteger(state.variant) % 2 != 0);
  CaptureBlendStart();
  blendElapsed_ = 0;
  blendDuration_ = first ? 0 : controller.blendTime;
  if (observed && from != current_) Observer().stateChanged(*this, from, current_);
}

void Animator::SetTrigger(const std::string& trigger) {
  // The observer hears of a trigger even when it is unknown or already waiting.
  if (Observer().triggered) Observer().triggered(*this, trigger);
  if (!controller.HasTrigger(trigger)) {
    Log::Warning("Animator on '" + (hasObject() ? name() : std::string("?")) + "' has no transition for trigger '" +
                     trigger + "'",
                 hasObject() ? &object() : nullptr);
    return;
  }
  if (!IsTriggerSet(trigger)) triggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(triggers_, trigger); }

bool Animator::IsTriggerSet(const std::string& trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

float Animator::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0 : it->second;
}

int Animator::GetInteger(const std::string& n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = CurrentState();
  return s ? startOffset_ + stateTime_ / s->length : 0;
}

bool Animator::IsFinished() const {
  const AnimatorState* s = CurrentState();
  return s && !s->loop && normalizedTime() >= 1 - kFinishTolerance;
}

float Animator::GetValue(const std::string& curveName, float fallback) const {
  if (!isActiveAndEnabled()) return fallback;  // a switched-off animator animates nothing
  const float* v = FindValue(values_, curveName);
  return v ? *v : fallback;
}

bool Animator::HasValue(const std::string& curveName) const {
  return isActiveAndEnabled() && FindValue(values_, curveName) != nullptr;
}

const float* Animator::FindValue(const Values& values, const std::string& name) {
  for (const auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

void Animator::Step(float dt) {
  if (!bindTried_) {
    bindTried_ = true;
    BindBones();  // bones added after the animator was created
  }
  EnterDefault();  // a controller given after creation
  if (!inPlayback_) {
    // Triggers are taken in the order they were set; one the current state cannot take waits.
    for (size_t i = 0; i < triggers_.size();) {
      const AnimatorTransition* t = controller.FindTransition(triggers_[i], current_);
      const AnimatorState* to = t ? controller.FindState(t->to) : nullptr;
      if (!to) {
        ++i;
        continue;
      }
      triggers_.erase(triggers_.begin() + static_cast<long>(i));
      Enter(*to);
    }
    stateTime_ += dt * speed;
    blendElapsed_ += dt;
    const AnimatorState* s = CurrentState();
    if (s && !s->next.empty() && IsFinished())
      if (const AnimatorState* next = controller.FindState(s->next)) Enter(*next);
  }
  // The state and its time, looked up once for the pose and the values.
  const Resolved& r = Resolve();
  const float time = r.state ? startOffset_ + stateTime_ / r.state->length : 0;  // normalizedTime()
  ApplyPose(r, time);
  EvaluateValues(r.state, time);
}

void Animator::ApplyPose(const Resolved& r, float time) {
  if (!r.state || bones_.empty()) return;
  const PoseClip* clip = r.clip;
  if (!clip) return;  // a state without a pose leaves the bones alone
  if (clip != trackClip_ || clip->tracks.revision != trackRevision_ || mirrored_ != trackMirrored_ ||
      bones_.size() != trackBound_ || bones_.data() != trackBones_)
    BindTracks(*clip);
  // Only the tracks of bones this rig has are sampled; a clip with no keys holds every bone at rest.
  PoseSpan span;
  const bool keyed = PoseLibrary::FindSpan(*clip, time, mirrored_, span, spanCursor_);
  float w = blendDuration_ > 0 ? Smooth(std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f)) : 1.f;
  // Most frames: no blend, and the bones the clip leaves at rest already are and nobody has moved them.
  if (w >= 1 && keyed && RestBonesHeld()) return PoseHeldRig(span);
  for (auto& b : bones_) {
    SceneObject* bone = b.bone.get();
    if (!bone) continue;
    Transform& t = bone->transform;
    const bool tracked = keyed && b.track >= 0;
    const Quat sample = tracked ? span.Track(static_cast<size_t>(b.track)) : Quat(1, 0, 0, 0);
    // A bone the clip holds still, that nobody else has moved since, would be posed the very same again.
    const bool settled = w >= 1;
    if (settled && t.localVersion() == b.settledVersion && SameBits(sample, b.settledSample)) continue;
    Quat target = tracked ? b.rest.Times(sample) : b.rest.value();
    if (w < 1) {
      // glm::slerp's very result, the short way round.
      if (tracked) {
        target = Normalized(ShortArc(b.fromRotation, target).At(w));
      } else {
        if (!b.restArcMade) {
          b.restArc = ShortArc(b.fromRotation, target);
          b.restArcMade = true;
        }
        target = Normalized(b.restArc.At(w));
      }
    }
    // A bone already in its pose is left alone, so its world pose is kept and physics has nothing to push.
    if (const Quat rotation = Normalized(target); !SameBits(t.localRotation(), rotation))
      t.SetNormalizedLocalRotation(rotation);
    if (w >= 1) {
      if (t.localPosition() != b.restPosition) t.SetLocalPosition(b.restPosition);
    } else if (w >= 0 && SameBits(b.fromPosition, b.restPosition) && IsFinite(b.restPosition)) {
      // Blending a finite position to itself gives the same value (a zero's sign aside): only a bone moved off
      // it needs the blend worked out.
      if (t.localPosition() != b.restPosition) t.SetLocalPosition(Lerp(b.fromPosition, b.restPosition, w));
    } else if (const Vec3 position = Lerp(b.fromPosition, b.restPosition, w); t.localPosition() != position) {
      t.SetLocalPosition(position);
    }
    b.settledSample = sample;
    b.settledVersion = settled ? t.localVersion() : kUnsettled;
  }
}

// Whether every bone the clip leaves at rest was fully posed last frame and has not been moved since: then it
// would be skipped, and only the posed bones have work.
bool Animator::RestBonesHeld() const {
  for (const BoneBinding* held : restBones_) {
    const BoneBinding& b = *held;
    const SceneObject* bone = b.bone.get();
    if (bone && bone->transform.localVersion() != b.settledVersion) return false;
  }
  return true;
}

// The bones the clip poses, with no blend under way: the loop above for them, in the same order.
void Animator::PoseHeldRig(const PoseSpan& span) {
  for (BoneBinding* posed : posedBones_) {
    BoneBinding& b = *posed;
    SceneObject* bone = b.bone.get();
    if (!bone) continue;
    Transform& t = bone->transform;
    // Fully posed last frame and not moved since: its position is its rest one already.
    const bool untouched = t.localVersion() == b.settledVersion;
    const Quat sample = span.Track(static_cast<size_t>(b.track));
    if (untouched && SameBits(sample, b.settledSample)) continue;
    if (const Quat rotation = Normalized(b.rest.Times(sample)); !SameBits(t.localRotation(), rotation))
      t.SetNormalizedLocalRotation(rotation);
    if (!untouched && t.localPosition() != b.restPosition) t.SetLocalPosition(b.restPosition);
    b.settledSample = sample;
    b.settledVersion = t.localVersion();
  }
}

// Kept out of the pose's loop, which runs every frame while this runs at a state change.
[[gnu::noinline]] void Animator::BindTracks(const PoseClip& clip) {
  // Each bound bone learns which of the clip's tracks poses it; the last track of a name wins.
  trackClip_ = &clip;
  trackRevision_ = clip.tracks.revision;
  trackMirrored_ = mirrored_;
  trackBound_ = bones_.size();
  trackBones_ = bones_.data();
  if (clipBindingsBound_ != bones_.size() || clipBindingsBones_ != bones_.data()) {
    clipBindings_.clear();
    clipBindingsBound_ = bones_.size();
    clipBindingsBones_ = bones_.data();
  }
  for (const ClipBinding& known : clipBindings_)
    if (known.clip == &clip && known.revision == clip.tracks.revision && known.mirrored == mirrored_) {
      for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].track = known.tracks[i];
        bones_[i].settledVersion = kUnsettled;
      }
      posedBones_ = known.posed;
      restBones_ = known.rest;
      return;
    }
  posedBones_.clear();
  restBones_.clear();
  ClipBinding made{&clip, clip.tracks.revision, mirrored_, {}, {}, {}};
  const std::vector<int>& trackOf = clip.tracks.trackOfBone[mirrored_ ? 1 : 0];
  for (size_t i = 0; i < bones_.size(); ++i) {
    BoneBinding& b = bones_[i];
    const auto index = static_cast<size_t>(b.index);
    b.track = index < trackOf.size() ? trackOf[index] : -1;
    b.settledVersion = kUnsettled;
    (b.track >= 0 ? posedBones_ : restBones_).push_back(&b);
    made.tracks.push_back(b.track);
  }
  made.posed = posedBones_;
  made.rest = restBones_;
  clipBindings_.push_back(std::move(made));
}

void Animator::EvaluateValues(const AnimatorState* s, float time) {
  if (!s || s->curves.empty()) {  // nothing animated: no values
    values_.clear();
    return;
  }
  // The curves are sorted by name, and so are the values; the list is made again only when the names change,
  // and the names are compared only when the state or the controller changed since they last matched.
  const uint64_t revision = controller.revision();
  bool same = values_.size() == s->curves.size();
  if (same && (s != valuesState_ || revision != valuesRevision_)) {
    auto v = values_.begin();
    for (const auto& [name, curve] : s->curves)
      if ((v++)->first != name) {
        same = false;
        break;
      }
  }
  if (!same) {
    values_.clear();
    for (const auto& [name, curve] : s->curves) values_.emplace_back(name, 0.f);
  }
  valuesState_ = s;
  valuesRevision_ = revision;
  float t = time;
  t = s->loop ? t - std::floor(t) : std::min(t, 1.f);
  float w = blendDuration_ > 0 ? Smooth(std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f)) : 1.f;
  auto v = values_.begin();
  for (const auto& [name, curve] : s->curves) {
    float value = curve.Evaluate(t);
    if (w < 1)
      if (const float* from = FindValue(fromValues_, name)) value = Lerp(*from, value, w);
    (v++)->second = value;
  }
}

}  // namespace rt
