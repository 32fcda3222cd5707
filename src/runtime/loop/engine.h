#pragma once
// The engine: one frame of the frame phases, the build list and scene loads, and the systems it steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/engine_state.h"
#include "runtime/loop/frame_times.h"
#include "runtime/loop/scheduler.h"
#include "runtime/loop/system_order.h"
#include "runtime/scene/scene.h"

namespace rt {

// A runtime service stepped at fixed places of the frame; see Engine::RunFrame for the order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual SystemOrder order() const { return SystemOrder::Default; }  // its rank within each phase
  virtual void FixedStep(float /*dt*/) {}  // after the fixed-step callbacks (physics lives here)
  virtual void Tweens(float /*dt*/) {}
  virtual void LateWork(float /*dt*/) {}
  virtual void Render() {}
  virtual void SceneUnloading(Scene& /*scene*/) {}
  virtual void SceneLoaded(Scene& /*scene*/) {}
  virtual void EndOfFrame() {}
};

// Fills a fresh scene; returns false with a message when the scene cannot be built.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
  std::string source{};  // the file it is read from, when there is one
};

struct EngineConfig {
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; one at a time.
  static Engine& Current();
  static bool HasCurrent();

  // One frame of `unscaledSeconds` of wall time (clamped to Time::maximumDeltaTime).
  void RunFrame(float unscaledSeconds);

  // Build list and scene loads. A load takes effect at the start of the next frame.
  void SetBuildList(std::vector<SceneEntry> entries);
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  const SceneEntry* BuildEntry(int index) const;
  int BuildIndexOf(const std::string& name) const;
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  // Loads at once (outside a frame): for the first scene and for tests.
  bool LoadSceneNow(int buildIndex);
  bool loadPending() const { return pendingLoad_ >= 0; }
  // An empty active scene that is not in the build list, for tests and tools.
  Scene& UseEmptyScene(const std::string& name = "Scene");

  Scene& activeScene() { return *active_; }
  // Counts scene loads, so a watcher can tell a reload of the same scene from the scene going on.
  int loadCount() const { return loadCount_; }
  // Everything the runtime keeps between calls (time, input, the physics world, the interface...).
  EngineState& state() { return *state_; }
  Scene& persistentScene() { return *persistent_; }
  // Keeps a root object across scene loads.
  void DontDestroyOnLoad(SceneObject* root);

  Scheduler& scheduler() { return scheduler_; }
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Destruction requests, carried out at the end of the frame or when their delay has passed.
  void RequestDestroy(Component* component, float delay);
  void RequestDestroy(SceneObject* object, float delay);

  // Observers of scene loads, for traces.
  std::function<void(const Scene&)> onSceneLoaded;
  std::string lastLoadError;
  // True while the last scene load failed (the engine then runs an empty scene that asks for nothing).
  bool lastLoadFailed() const { return lastLoadFailed_; }

  // Time per phase of the last whole frame, while phases are timed (the fixed-step count always). Off by default:
  // timing takes a dozen clock reads a frame, which only a profiler wants to pay for.
  const FrameTimes& lastFrameTimes() const { return lastFrame_; }
  void SetPhaseTiming(bool on) { timingPhases_ = on; }
  bool timingPhases() const { return timingPhases_; }
  // A system doing work of another phase inside its own (contact callbacks within the physics step)
  // moves that time across, so each phase shows its own cost.
  void ChargePhase(FramePhase from, FramePhase to, int64_t ns);

  // Every live component of the active and the persistent scene, for per-frame dispatch.
  template <class F>
  void ForEachComponent(F&& f);
  // The same over the components that have that step.
  template <class F>
  void ForEachComponentWithStep(Component::StepBits step, F&& f);

 private:
  void ChangeScene();
  bool BuildScene(int buildIndex);
  void SetActive(std::unique_ptr<Scene> scene);  // the new active scene, with a fresh start watch
  void RunStarts();
  void RunFixedSteps();
  void Lap(FramePhase phase);
  void RunDestroys(bool endOfFrame);
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);

  // The first-frame step looks only at the components of a scene not started yet. Places in the scene's list
  // below `scanned` that are not waiting hold started components or holes; new components are appended, and
  // only the engine's compaction at the end of a frame moves places (after one that did, the whole list is
  // looked at again). The waiting ones could not start when last looked at; until some component's activation
  // changes, they still cannot.
  struct StartWatch {
    size_t scanned = 0;
    std::vector<uint32_t> waiting;  // places in the list of components not started yet, ascending
    uint64_t lookedAt = ~uint64_t(0);  // the activation count when the waiting ones were last looked at
  };
  void RunStarts(Scene& scene, StartWatch& watch);
  void Compact(Scene& scene, StartWatch& watch);

  // The frame's walk over the components with a step of their own: each that is started, not destroyed, enabled
  // and shown takes the step, in the scene's order. What those checks read changes only with the scene's
  // components, the activation count and the starts, so a walk keeps the ones that passed while those stay as
  // they were; a step that switches something on or off or moves a component sends the rest of the walk back to
  // the checks, as each component's turn comes.
  struct StepWalk {
    uint64_t components = 0;  // the scene's component changes when `runs` was found (0: look again)
    uint64_t activations = 0;
    uint64_t starts = 0;
    std::vector<Component*> all;     // the scene's components with the step then
    std::vector<Component*> runs;    // those that passed the checks
    std::vector<uint32_t> places;    // and their places in `all`
  };
  template <Component::StepBits kStep>
  void RunStep();

  // First member: made before the scenes and gone after them, so components may use it to the end.
  std::unique_ptr<EngineState> state_;
  EngineConfig config_;
  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingLoad_ = -1;
  int loadCount_ = 0;
  Scheduler scheduler_;
  std::vector<EngineSystem*> systems_;
  double fixedAccumulator_ = 0;
  FrameTimes frame_;      // being measured
  FrameTimes lastFrame_;  // the last whole frame
  int64_t lapStart_ = 0;
  bool lastLoadFailed_ = false;
  bool timingPhases_ = false;

  struct DestroyRequest {
    double due;
    Ref<Component> component;
    Ref<SceneObject> object;
  };
  std::vector<DestroyRequest> destroys_;
  std::vector<Component*> walk_;  // the components of the step being walked
  StepWalk stepWalks_[2][3];      // the persistent and the active scene's, for the fixed, per-frame and late steps
  uint64_t starts_ = 0;           // counts the components' first-frame steps run
  StartWatch persistentStarts_, activeStarts_;
};

template <class F>
void Engine::ForEachComponent(F&& f) {
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    const auto& list = scene->components();
    // New components added during the walk wait for the next frame.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
      if (Component* c = list[i]) f(*c);
  }
}

template <class F>
void Engine::ForEachComponentWithStep(Component::StepBits step, F&& f) {
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    // Components added during the walk wait for the next frame; one moved to another scene is that scene's.
    const std::vector<Component*>& withStep = scene->ComponentsWithStep(step);
    walk_.assign(withStep.begin(), withStep.end());
    for (Component* c : walk_)
      if (c->hasObject() && c->object().scene() == scene) f(*c);
  }
}

}  // namespace rt
