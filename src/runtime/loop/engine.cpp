#include "runtime/loop/engine.h"

#include <algorithm>
#include <cassert>

#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/loop/engine_systems.h"
#include "runtime/loop/time.h"

namespace rt {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : state_(std::make_unique<EngineState>()), config_(config), active_(std::make_unique<Scene>("Empty", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  assert(!g_current && "one engine at a time");
  g_current = this;
  EngineState::current_ = state_.get();
  for (SystemOfState system : kEngineSystems) {
    EngineSystem& own = system(*state_);
    assert((systems_.empty() || systems_.back()->order() <= own.order()) && "the engine's systems go by rank");
    AddSystem(&own);
  }
}

Engine::~Engine() {
  active_->Unload();
  persistent_->Unload();
  scheduler_.Clear();
  active_.reset();
  persistent_.reset();
  // While this engine is still current (a part going may reach the engine), but its state reads as gone.
  EngineState::current_ = nullptr;
  state_.reset();
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SetBuildList(std::vector<SceneEntry> entries) { buildList_ = std::move(entries); }

const SceneEntry* Engine::BuildEntry(int index) const {
  if (index < 0 || index >= static_cast<int>(buildList_.size())) return nullptr;
  return &buildList_[static_cast<size_t>(index)];
}

int Engine::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Engine::LoadScene(int buildIndex) {
  if (!BuildEntry(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list (" +
               std::to_string(buildList_.size()) + " scenes)");
    return false;
  }
  // Only recorded: the change runs at the start of the next RunFrame. A second request before then
  // replaces the first.
  pendingLoad_ = buildIndex;
  return true;
}

bool Engine::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' is not in the build list");
    return false;
  }
  return LoadScene(index);
}

bool Engine::LoadSceneNow(int buildIndex) {
  // The call to LoadScene is for its error message; it fails on the same test.
  if (!BuildEntry(buildIndex)) return LoadScene(buildIndex);
  pendingLoad_ = buildIndex;
  ChangeScene();
  // A failed build leaves the Empty scene, made with index -1, so the comparison tells failure
  // from success.
  return active_->buildIndex() == buildIndex;
}

Scene& Engine::UseEmptyScene(const std::string& name) {
  // A load already pending is left in place and still runs at the next frame.
  for (auto* s : systems_) s->SceneUnloading(*active_);
  active_->Unload();
  SetActive(std::make_unique<Scene>(name, -1));
  return *active_;
}

void Engine::DontDestroyOnLoad(SceneObject* root) {
  if (!root || root->scene() == persistent_.get()) return;
  if (root->parent()) {
    Log::Warning("Only root objects are kept across scene loads", root);
    return;
  }
  Scene* from = root->scene();
  // Ownership passes through `owned`, so the subtree stays alive between leaving one scene and
  // joining the other.
  std::unique_ptr<SceneObject> owned = from->DetachRoot(root);
  if (!owned) return;
  // Components move their entries to the persistent scene's list.
  std::vector<Component*> moved = owned->ComponentsInSubtree();
  for (Component* c : moved) from->Unregister(c);
  persistent_->AdoptRoot(std::move(owned));
  for (Component* c : moved) persistent_->Register(c);
}

void Engine::AddSystem(EngineSystem* system) {
  systems_.push_back(system);
  // A stable sort keeps systems of equal order in the sequence they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::RequestDestroy(Component* component, float delay) {
  if (!component) return;
  // The weak reference lets the target be destroyed earlier by other means; the request then finds
  // nothing to do.
  destroys_.push_back({Time::time() + delay, Ref<Component>(component), {}});
}

void Engine::RequestDestroy(SceneObject* object, float delay) {
  if (!object) return;
  if (delay <= 0) object->MarkPendingDestroy();
  destroys_.push_back({Time::time() + delay, {}, Ref<SceneObject>(object)});
}

bool Engine::BuildScene(int buildIndex) {
  const SceneEntry* entry = BuildEntry(buildIndex);
  auto scene = std::make_unique<Scene>(entry->name, buildIndex);
  scene->BeginBuilding();
  std::string error;
  // An entry without a build function counts as a success and gives a scene with nothing built
  // into it.
  bool ok = !entry->build || entry->build(*scene, error);
  lastLoadFailed_ = !ok;
  if (!ok) {
    lastLoadError = error;
    Log::Error("Scene '" + entry->name + "' could not be loaded: " + error);
    scene->Unload();
    return false;
  }
  SetActive(std::move(scene));
  return true;
}

void Engine::ChangeScene() {
  int index = pendingLoad_;
  // Cleared before any other code runs, so a LoadScene made during the change is kept for the next
  // frame.
  pendingLoad_ = -1;
  for (auto* s : systems_) s->SceneUnloading(*active_);
  active_->Unload();
  scheduler_.DropFinished();
  // After a failure an empty scene stands in, and the load count, SceneLoaded and onSceneLoaded
  // are all skipped.
  if (!BuildScene(index)) {
    SetActive(std::make_unique<Scene>("Empty", -1));
    return;
  }
  ++loadCount_;
  // Systems hear of the scene before it is activated, and the outside callback comes after both.
  for (auto* s : systems_) s->SceneLoaded(*active_);
  active_->Activate();
  if (onSceneLoaded) onSceneLoaded(*active_);
}

void Engine::SetActive(std::unique_ptr<Scene> scene) {
  active_ = std::move(scene);
  activeStarts_ = {};  // the places it watched were the old scene's
}

void Engine::RunStarts() {
  RunStarts(*persistent_, persistentStarts_);
  RunStarts(*active_, activeStarts_);
}

void Engine::RunStarts(Scene& scene, StartWatch& watch) {
  const auto& list = scene.components();
  // New components added during the walk wait for the next frame.
  const size_t count = list.size();
  if (count < watch.scanned) watch = {};  // the list was compacted behind our back: look at all of it
  // Starts the component at `place` if it may; whether it still waits.
  auto stillWaiting = [&](size_t place) {
    Component* c = list[place];
    if (!c || c->started() || c->destroyed()) return false;  // holes and destroyed components never start
    if (c->isActiveAndEnabled()) {
      c->RunStart();
      ++starts_;
    }
    return !c->started();
  };
  // The waiting ones first, then those added since the last look: the walk keeps the list's order, and only
  // components that did not start are kept.
  const uint64_t changes = Component::activationChanges();
  if (changes != watch.lookedAt) {
    size_t kept = 0;
    const size_t waiting = watch.waiting.size();
    for (size_t i = 0; i < waiting; ++i)
      if (stillWaiting(watch.waiting[i])) watch.waiting[kept++] = watch.waiting[i];
    watch.waiting.resize(kept);
  }
  for (size_t place = watch.scanned; place < count; ++place)
    if (stillWaiting(place)) watch.waiting.push_back(static_cast<uint32_t>(place));
  watch.scanned = count;
  // Starts run above may have switched things: then the next frame looks at the waiting ones again.
  watch.lookedAt = changes;
}

void Engine::Compact(Scene& scene, StartWatch& watch) {
  // An unchanged size means no holes were closed, so the recorded places still hold.
  const size_t before = scene.components().size();
  scene.CompactComponents();
  if (scene.components().size() != before) watch = {};  // places moved
}

void Engine::RunFixedSteps() {
  const double step = Time::fixedDeltaTime();
  fixedAccumulator_ += static_cast<double>(Time::deltaTime());
  int steps = 0;
  while (fixedAccumulator_ >= step - 1e-7 && steps < config_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    Time::SetInFixedStep(true);
    RunStep<Component::kFixedUpdate>();
    Lap(FramePhase::FixedCallbacks);
    for (auto* s : systems_) s->FixedStep(static_cast<float>(step));
    Lap(FramePhase::Physics);
    Time::SetInFixedStep(false);
  }
  frame_.fixedSteps = steps;
  // Past the cap the game slows rather than spiralling.
  if (steps == config_.maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0;
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// Charges the time since the previous lap to `phase`, so it must be called right after that
// phase's work. It adds rather than assigns, as the fixed phases can run several times in a frame.
void Engine::Lap(FramePhase phase) {
  if (!timingPhases_) return;
  int64_t now = PhaseClockNow();
  frame_[phase] += now - lapStart_;
  lapStart_ = now;
}

// Moves time between two phases without changing the frame's total.
void Engine::ChargePhase(FramePhase from, FramePhase to, int64_t ns) {
  frame_[from] -= ns;
  frame_[to] += ns;
}

void Engine::RunFrame(float unscaledSeconds) {
  frame_ = {};
  if (timingPhases_) lapStart_ = PhaseClockNow();
  // 1. Scene change requested during the previous frame.
  if (pendingLoad_ >= 0) ChangeScene();

  float dt = std::min(std::max(unscaledSeconds, 0.f), Time::maximumDeltaTime());
  Time::Advance(dt);
  // The frame's scaled step, as every system is handed it: only the next advance changes it.
  const float scaled = Time::deltaTime();

  Lap(FramePhase::SceneChange);
  // 2. Input, once for the whole frame.
  Input::Sample(Time::unscaledTime());
  Lap(FramePhase::Input);
  // 3. First-frame steps.
  RunStarts();
  Lap(FramePhase::Starts);
  // 4. Fixed steps: callbacks, then physics with its contacts.
  RunFixedSteps();
  // 5. Per-frame steps.
  RunStep<Component::kUpdate>();
  Lap(FramePhase::Update);
  // 6. Delayed calls and timed sequences.
  scheduler_.RunDue(Time::time());
  Lap(FramePhase::Scheduled);
  // 7. Tweens.
  for (auto* s : systems_) s->Tweens(scaled);
  Lap(FramePhase::Tweens);
  // 8. Late work: late steps, then cameras, ropes and UI.
  RunStep<Component::kLateUpdate>();
  for (auto* s : systems_) s->LateWork(scaled);
  Lap(FramePhase::LateWork);
  // 9. Render.
  for (auto* s : systems_) s->Render();
  Lap(FramePhase::Render);
  // Deletion last.
  RunDestroys(true);
  for (auto* s : systems_) s->EndOfFrame();
  Compact(*active_, activeStarts_);
  Compact(*persistent_, persistentStarts_);
  Lap(FramePhase::Cleanup);
  lastFrame_ = frame_;
}

template <Component::StepBits kStep>
void Engine::RunStep() {
  constexpr size_t kind = kStep == Component::kFixedUpdate ? 0 : kStep == Component::kUpdate ? 1 : 2;
  auto take = [](Component& c) {
    if constexpr (kStep == Component::kFixedUpdate)
      c.FixedUpdate();
    else if constexpr (kStep == Component::kUpdate)
      c.Update();
    else
      c.LateUpdate();
  };
  Scene* scenes[2] = {persistent_.get(), active_.get()};
  for (size_t at = 0; at < 2; ++at) {
    Scene& scene = *scenes[at];
    StepWalk& w = stepWalks_[at][kind];
    // Components added during the walk wait for the next frame; one moved to another scene is that scene's.
    auto passes = [&scene](const Component& c) {
      return c.hasObject() && c.object().scene() == &scene && c.started() && !c.destroyed() && c.isActiveAndEnabled();
    };
    const std::vector<Component*>& withStep = scene.ComponentsWithStep(kStep);
    const uint64_t components = scene.componentChanges();
    const uint64_t activations = Component::activationChanges();
    if (w.components == components && w.activations == activations && w.starts == starts_) {
      const size_t count = w.runs.size();
      size_t k = 0;
      for (; k < count; ++k) {
        if (Component::activationChanges() != activations || scene.componentChanges() != components) break;
        take(*w.runs[k]);
      }
      if (k == count) continue;
      // The last step changed what the checks read: the rest of the walk checks each component in its turn.
      for (size_t i = k == 0 ? 0 : w.places[k - 1] + 1; i < w.all.size(); ++i)
        if (passes(*w.all[i])) take(*w.all[i]);
      w.components = 0;
      continue;
    }
    w.all.assign(withStep.begin(), withStep.end());
    w.runs.clear();
    w.places.clear();
    bool same = true;  // whether every check so far saw the state the walk began with
    for (size_t i = 0; i < w.all.size(); ++i) {
      Component& c = *w.all[i];
      if (!passes(c)) continue;
      if (same) {
        w.runs.push_back(&c);
        w.places.push_back(static_cast<uint32_t>(i));
      }
      take(c);
      same = same && Component::activationChanges() == activations && scene.componentChanges() == components;
    }
    // Kept for the next walks only when every check was made on the same state.
    w.components = same ? components : 0;
    w.activations = activations;
    w.starts = starts_;
  }
}

void Engine::RunDestroys(bool) {
  if (destroys_.empty()) return;
  // Most frames with destroys waiting have none due (a spawned text lives a while): nothing to sort out then.
  const double now = Time::time() + 1e-6;
  if (std::none_of(destroys_.begin(), destroys_.end(), [now](const DestroyRequest& d) { return d.due <= now; })) return;
  std::vector<DestroyRequest> due;
  std::vector<DestroyRequest> later;
  for (auto& d : destroys_) (d.due <= now ? due : later).push_back(d);
  destroys_ = std::move(later);
  for (auto& d : due) {
    if (Component* c = d.component.get()) DestroyNow(c);
    if (SceneObject* o = d.object.get()) DestroyNow(o);
  }
}


void Engine::DestroyNow(Component* component) {
  if (component->destroyed()) return;
  // Fetched first, since the owner is still needed for the detaching that frees the component.
  SceneObject& owner = component->object();
  component->RunDisable();
  component->RunDestroy();
  scheduler_.CancelAll(component);
  scheduler_.StopAll(component);
  if (Scene* s = owner.scene()) s->Unregister(component);
  owner.DetachComponent(component);  // frees it
}

void Engine::DestroyNow(SceneObject* object) {
  std::vector<Component*> all = object->ComponentsInSubtree();
  // Every component is disabled before the first is destroyed, so disable steps run while the
  // whole subtree is still intact.
  for (Component* c : all) c->RunDisable();
  for (Component* c : all) {
    c->RunDestroy();
    scheduler_.CancelAll(c);
    scheduler_.StopAll(c);
    if (Scene* s = object->scene()) s->Unregister(c);
  }
  if (SceneObject* parent = object->parent()) {
    parent->DetachChild(object);
  } else if (Scene* s = object->scene()) {
    // The owning pointer that DetachRoot returns is dropped at once, which frees the object.
    s->DetachRoot(object);
  }
}

void Destroy(Component* component, float delay) {
  if (component) Engine::Current().RequestDestroy(component, delay);
}

void Destroy(SceneObject* object, float delay) {
  if (object) Engine::Current().RequestDestroy(object, delay);
}

}  // namespace rt
