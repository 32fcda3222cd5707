/*
 * Holds the state graph an animator plays, keeps the table of registered presets, and reads and
 * writes controllers as scene JSON. Copies of a controller share one graph: lookups go through
 * graph(), while SetState and SetTransition go through Edit(), which first gives the controller a
 * graph of its own if the present one is shared, then stamps it with a new revision. Reading
 * starts from a preset or from nothing, lays the given states and transitions over it with those
 * same setters, and checks the names once all are in.
 */
#include "runtime/animation/animator_controller.h"

#include <algorithm>
#include <utility>

namespace rt {
namespace {

// The registered presets; a copy of one shares its graph.
std::vector<AnimatorController>& Presets() {
  // Created on first use, so a preset can be registered even from another static initialiser.
  static std::vector<AnimatorController> presets;
  return presets;
}

}  // namespace

void AnimatorController::RegisterPreset(AnimatorController controller) {
  for (AnimatorController& p : Presets())
    if (p.preset == controller.preset) {
      // Replacing in place keeps the order of PresetNames(). Controllers copied from the old
      // preset hold on to its graph and do not change.
      p = std::move(controller);
      return;
    }
  Presets().push_back(std::move(controller));
}

bool AnimatorController::Preset(const std::string& name, AnimatorController& out) {
  for (const AnimatorController& p : Presets())
    if (p.preset == name) {
      out = p;
      return true;
    }
  out = AnimatorController();
  return false;
}

const AnimatorController::Graph& AnimatorController::graph() const {
  // A controller that was never edited has no graph and reads as one without states.
  static const Graph empty;
  return graph_ ? *graph_ : empty;
}

AnimatorController::Graph& AnimatorController::Edit() {
  // One counter serves all controllers, so two separately edited graphs do not end up with the
  // same revision. If a copy sharing revision 7 is edited it may get 8, while the others still see
  // 7 and their state pointers stay good.
  static uint64_t lastRevision = 0;
  if (!graph_) graph_ = std::make_shared<Graph>();
  else if (graph_.use_count() > 1) graph_ = std::make_shared<Graph>(*graph_);
  graph_->revision = ++lastRevision;
  return *graph_;
}

std::vector<std::string> AnimatorController::PresetNames() {
  std::vector<std::string> names;
  for (const AnimatorController& p : Presets()) names.push_back(p.preset);
  return names;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states())
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> AnimatorController::StateNames() const {
  std::vector<std::string> out;
  for (const auto& s : states()) out.push_back(s.name);
  return out;
}

const AnimatorTransition* AnimatorController::FindTransition(const std::string& trigger,
                                                             const std::string& current) const {
  // A transition from the current state wins over one from any state.
  const AnimatorTransition* any = nullptr;
  for (const auto& t : transitions()) {
    if (t.trigger != trigger) continue;
    if (t.from == current) return &t;
    // The search goes on after this, as an exact match may come later in the list.
    if (t.from.empty() && !any) any = &t;
  }
  return any;
}

bool AnimatorController::HasTrigger(const std::string& trigger) const {
  const auto& all = transitions();
  return std::any_of(all.begin(), all.end(), [&](const auto& t) { return t.trigger == trigger; });
}

// A replaced state keeps its place, which matters because an animator falls back on the first
// state when the default names none. State pointers taken from this controller earlier must be
// looked up again after the call.
void AnimatorController::SetState(AnimatorState state) {
  std::vector<AnimatorState>& states = Edit().states;
  for (auto& s : states)
    if (s.name == state.name) {
      s = std::move(state);
      return;
    }
  states.push_back(std::move(state));
}

void AnimatorController::SetTransition(AnimatorTransition transition) {
  std::vector<AnimatorTransition>& transitions = Edit().transitions;
  // The replacement goes to the end of the list, unlike a state replaced by SetState.
  std::erase_if(transitions, [&](const auto& o) { return o.trigger == transition.trigger && o.from == transition.from; });
  transitions.push_back(std::move(transition));
}

namespace {

// A missing key succeeds and leaves `v` as it was, so defaults and preset settings stand. The
// pointer names the member while it is read, for example "/states/0/loop", and goes back to
// "/states/0" whatever the result.
template <class V>
bool ReadMember(const Json& j, const char* key, V& v, FieldContext& c) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  std::string base = c.pointer;
  c.pointer = base + "/" + key;
  bool ok = FieldCodec<V>::Read(*it, v, c);
  c.pointer = base;
  return ok;
}

bool ReadState(const Json& j, AnimatorState& s, FieldContext& c) {
  if (!j.is_object() || !j.contains("name")) return c.Fail("a state {\"name\": ..., \"length\": ..., ...}");
  if (!ReadMember(j, "name", s.name, c) || !ReadMember(j, "length", s.length, c) ||
      !ReadMember(j, "loop", s.loop, c) || !ReadMember(j, "pose", s.pose, c) || !ReadMember(j, "next", s.next, c) ||
      !ReadMember(j, "cycleOffset", s.cycleOffset, c) || !ReadMember(j, "variant", s.variant, c))
    return false;
  // Animator::normalizedTime() divides by the length, so zero must not get in.
  if (s.length <= 0) {
    c.pointer += "/length";
    return c.Fail("a length above 0 seconds");
  }
  if (auto it = j.find("curves"); it != j.end()) {
    if (!it->is_object()) {
      c.pointer += "/curves";
      return c.Fail("an object of named curves");
    }
    for (auto& [name, curve] : it->items()) {
      std::string base = c.pointer;
      c.pointer = base + "/curves/" + name;
      // On failure the pointer stays at this curve, and the caller gives up the whole read.
      if (!FieldCodec<AnimationCurve>::Read(curve, s.curves[name], c)) return false;
      c.pointer = base;
    }
  }
  return true;
}

}  // namespace

// Builds the result in `out` and moves it to `v` only on success, so a failed read leaves `v`
// unchanged.
bool FieldCodec<AnimatorController>::Read(const Json& j, AnimatorController& v, FieldContext& c) {
  AnimatorController out;
  auto presetFault = [&](const std::string& name) {
    std::string list;
    for (auto& n : AnimatorController::PresetNames()) list += (list.empty() ? "" : ", ") + n;
    return c.Fail("a controller preset (" + list + "), not '" + name + "'");
  };
  if (j.is_string()) {
    if (!AnimatorController::Preset(j.get<std::string>(), out)) return presetFault(j.get<std::string>());
    v = std::move(out);
    return true;
  }
  if (!j.is_object()) return c.Fail("a controller preset name or a controller object");
  std::string base = c.pointer;
  if (auto it = j.find("preset"); it != j.end()) {
    c.pointer = base + "/preset";
    if (!it->is_string()) return c.Fail("a preset name");
    // From here `out` shares its graph with the registered preset; the first SetState or
    // SetTransition below gives it a copy, so the preset itself is not altered.
    if (!AnimatorController::Preset(it->get<std::string>(), out)) return presetFault(it->get<std::string>());
    c.pointer = base;
  }
  // Read after the preset so that values given in the object override it.
  if (!ReadMember(j, "defaultState", out.defaultState, c) || !ReadMember(j, "blendTime", out.blendTime, c))
    return false;
  if (auto it = j.find("states"); it != j.end()) {
    if (!it->is_array()) {
      c.pointer = base + "/states";
      return c.Fail("an array of states");
    }
    for (size_t i = 0; i < it->size(); ++i) {
      c.pointer = base + "/states/" + std::to_string(i);
      AnimatorState s;
      if (!ReadState((*it)[i], s, c)) return false;
      out.SetState(std::move(s));
    }
  }
  if (auto it = j.find("transitions"); it != j.end()) {
    if (!it->is_array()) {
      c.pointer = base + "/transitions";
      return c.Fail("an array of transitions");
    }
    for (size_t i = 0; i < it->size(); ++i) {
      c.pointer = base + "/transitions/" + std::to_string(i);
      const Json& t = (*it)[i];
      AnimatorTransition tr;
      if (!t.is_object() || !t.contains("trigger") || !t.contains("to"))
        return c.Fail("a transition {\"trigger\": ..., \"to\": ..., \"from\": ...}");
      if (!ReadMember(t, "trigger", tr.trigger, c) || !ReadMember(t, "to", tr.to, c) ||
          !ReadMember(t, "from", tr.from, c))
        return false;
      out.SetTransition(tr);
    }
  }
  // The names are checked only now so that a state can move on to one listed after it, and so that
  // states from the preset count too.
  c.pointer = base;
  // Every name a controller points at must be one of its states.
  auto missing = [&](const std::string& name) { return !name.empty() && !out.HasState(name); };
  if (missing(out.defaultState)) return c.Fail("a default state that is one of the states, not '" + out.defaultState + "'");
  for (const auto& s : out.states())
    if (missing(s.next)) return c.Fail("state '" + s.name + "' to move on to a known state, not '" + s.next + "'");
  for (const auto& t : out.transitions())
    if (missing(t.to) || missing(t.from))
      return c.Fail("trigger '" + t.trigger + "' to join known states");
  v = std::move(out);
  return true;
}

// Writes the whole graph even when a preset is named, so that reading it back lays these entries
// over the preset's. Names that are empty are left out, which reads back as the same empty
// default.
Json FieldCodec<AnimatorController>::Write(const AnimatorController& v) {
  Json j = Json::object();
  if (!v.preset.empty()) j["preset"] = v.preset;
  j["defaultState"] = v.defaultState;
  j["blendTime"] = v.blendTime;
  Json states = Json::array();
  for (const auto& s : v.states()) {
    Json js = {{"name", s.name}, {"length", s.length}, {"loop", s.loop}};
    if (!s.pose.empty()) js["pose"] = s.pose;
    if (!s.next.empty()) js["next"] = s.next;
    if (!s.cycleOffset.empty()) js["cycleOffset"] = s.cycleOffset;
    if (!s.variant.empty()) js["variant"] = s.variant;
    if (!s.curves.empty()) {
      Json curves = Json::object();
      for (const auto& [name, curve] : s.curves) curves[name] = FieldCodec<AnimationCurve>::Write(curve);
      js["curves"] = curves;
    }
    states.push_back(js);
  }
  j["states"] = states;
  Json transitions = Json::array();
  for (const auto& t : v.transitions()) {
    Json jt = {{"trigger", t.trigger}, {"to", t.to}};
    if (!t.from.empty()) jt["from"] = t.from;
    transitions.push_back(jt);
  }
  j["transitions"] = transitions;
  return j;
}

}  // namespace rt
