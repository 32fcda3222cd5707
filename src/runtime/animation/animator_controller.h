#pragma once
// What an animator can play: its states, the trigger transitions between them, and per-state float curves.
// Scene data, either the name of a preset the game registered or an object:
//   {"preset": "BotRig",                       optional: start from a preset, then add or replace
//    "defaultState": "Idle", "blendTime": 0.25,
//    "states": [{"name": "Open", "length": 0.3, "loop": false, "pose": "", "next": "",
//                "cycleOffset": "", "variant": "", "curves": {"panelSlide": [[0, 0], [1, 1]]}}],
//    "transitions": [{"trigger": "SettingsOpen", "to": "Open", "from": ""}]}
// Curve times are normalised time of the state (0..1); "pose" names a pose clip of the pose library
// (the state's own name when empty and the library has one).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/animation/animation_curve.h"
#include "runtime/assets/field_codec.h"

namespace rt {

struct AnimatorState {
  std::string name;
  float length = 1;          // seconds for normalised time 0..1 at speed 1
  bool loop = true;          // a one-shot holds its last frame and reports finished
  std::string pose;          // pose clip name; empty: the state's name
  std::string next;          // a one-shot moves on to this state when it finishes; empty: it holds
  std::string cycleOffset;   // float parameter added to the start's normalised time
  std::string variant;       // int parameter picking a variant of the pose (odd: mirrored left and right)
  std::map<std::string, AnimationCurve> curves;  // animated values over normalised time
};

struct AnimatorTransition {
  std::string trigger;
  std::string to;
  std::string from;  // empty: from any state
};

class AnimatorController {
 public:
  std::string preset;  // the preset this description came from, for writing it back
  std::string defaultState;
  float blendTime = 0.25f;  // seconds of cross-fade between states

  const std::vector<AnimatorState>& states() const { return graph().states; }
  const std::vector<AnimatorTransition>& transitions() const { return graph().transitions; }

  // Presets the scenes can name, registered by the game at start under their `preset` name (replacing one of
  // the same name). Unknown names give an empty controller (false).
  static void RegisterPreset(AnimatorController controller);
  static bool Preset(const std::string& name, AnimatorController& out);
  static std::vector<std::string> PresetNames();  // in the order they were first registered

  const AnimatorState* FindState(const std::string& name) const;
  // Changes whenever the states or transitions may have changed (their addresses with them); never repeats.
  uint64_t revision() const { return graph_ ? graph_->revision : 0; }
  bool HasState(const std::string& name) const { return FindState(name) != nullptr; }
  std::vector<std::string> StateNames() const;
  // The transition a trigger takes from `current`, or nullptr.
  const AnimatorTransition* FindTransition(const std::string& trigger, const std::string& current) const;
  bool HasTrigger(const std::string& trigger) const;
  // Adds a state, or replaces the one of the same name.
  void SetState(AnimatorState state);
  // Adds a transition at the end, in place of one with the same trigger and starting state.
  void SetTransition(AnimatorTransition transition);

 private:
  // The states and transitions, shared by the copies of a controller (every bot plays the same preset) until
  // one of them changes.
  struct Graph {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    uint64_t revision = 0;
  };
  const Graph& graph() const;
  Graph& Edit();  // this controller's own graph, copied first while shared
  std::shared_ptr<Graph> graph_;
};

template <>
struct FieldCodec<AnimatorController> {
  static bool Read(const Json& j, AnimatorController& v, FieldContext& c);
  static Json Write(const AnimatorController& v);
  static void Remap(AnimatorController&, const RemapContext&) {}
};

}  // namespace rt
