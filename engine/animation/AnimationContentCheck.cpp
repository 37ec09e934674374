/*
 * Collects the faults of clips and controllers as lines of text rather than stopping at the first,
 * so one run reports them together. The list version of the public function gathers the clips,
 * checks their events against the registered operation names, then walks each controller from its
 * layers to its states and transitions; the library version forwards to it. The checkers append to
 * one shared vector, so clip faults come before controller faults. References are tested as
 * indices that were resolved earlier, and the names stored beside them make the messages readable.
 */
#include "engine/animation/AnimationContentCheck.h"

#include <algorithm>
#include <cstdio>

namespace iaido {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
  return buf;
}

// The full operation name is compared, not its hash. A clip without events adds nothing.
void CheckClip(const ClipDef& clip, const std::set<std::string>& registered, std::vector<std::string>& out) {
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEventDef& e = clip.events[i];
    if (!registered.count(e.operation))
      out.push_back("clip " + Quoted(clip.name) + ": event " + std::to_string(i) + " at " + Seconds(e.timeSeconds) +
                    " s calls " + Quoted(e.operation) + ", which no component registers");
  }
}

// The caller words the transition's place in `where`, which lets any-state and ordinary
// transitions share this check. One transition may add several lines: one for its target, one for
// each faulty condition and one for having no trigger to start it.
void CheckTransition(const ControllerDef& c, const LayerDef& layer, const TransitionDef& t, const std::string& where,
                     std::vector<std::string>& out) {
  std::string prefix = "controller " + Quoted(c.name) + ": layer " + Quoted(layer.name) + ": " + where;
  if (t.to < 0 || static_cast<size_t>(t.to) >= layer.states.size())
    out.push_back(prefix + " leads to unknown state " + Quoted(t.toName));
  for (const ConditionDef& cond : t.conditions) {
    // The parameter's type is looked up by this index below, so an index out of range has to be
    // reported and skipped first.
    if (cond.parameter < 0 || static_cast<size_t>(cond.parameter) >= c.parameters.size()) {
      out.push_back(prefix + " tests unknown parameter " + Quoted(cond.parameterName));
      continue;
    }
    ParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    bool numeric = type == ParameterType::Float || type == ParameterType::Int;
    bool fits = false;
    // Greater on a bool parameter, for example, leaves fits false and is reported, while Equals on
    // an int passes.
    switch (cond.mode) {
      case ConditionMode::Greater:
      case ConditionMode::Less:
      case ConditionMode::Equals:
      case ConditionMode::NotEqual: fits = numeric; break;
      case ConditionMode::True:
      case ConditionMode::False: fits = type == ParameterType::Bool; break;
      case ConditionMode::Trigger: fits = type == ParameterType::Trigger; break;
    }
    if (!fits)
      out.push_back(prefix + " tests parameter " + Quoted(cond.parameterName) + " with a condition of another type");
  }
  if (t.conditions.empty() && !t.hasExitTime) out.push_back(prefix + " has neither conditions nor an exit time");
}

void CheckController(const ControllerDef& c, std::vector<std::string>& out) {
  if (c.layers.empty()) out.push_back("controller " + Quoted(c.name) + ": has no layers");
  for (const LayerDef& layer : c.layers) {
    std::string prefix = "controller " + Quoted(c.name) + ": layer " + Quoted(layer.name) + ": ";
    // With no states no default index could be valid, so going on would report the same fault
    // twice.
    if (layer.states.empty()) {
      out.push_back(prefix + "has no states");
      continue;
    }
    if (layer.defaultState < 0 || static_cast<size_t>(layer.defaultState) >= layer.states.size())
      out.push_back(prefix + "its default state is not one of its states");
    for (size_t i = 0; i < layer.anyStateTransitions.size(); ++i)
      CheckTransition(c, layer, layer.anyStateTransitions[i], "any-state transition " + std::to_string(i), out);
    for (const StateDef& s : layer.states) {
      // Either a resolved index or a name means the state wants a speed parameter. A name with
      // index -1 is a reference that was never resolved and is reported; -1 with an empty name is
      // a state that uses none.
      if (s.speedParameter >= 0 || !s.speedParameterName.empty()) {
        if (s.speedParameter < 0 || static_cast<size_t>(s.speedParameter) >= c.parameters.size())
          out.push_back(prefix + "state " + Quoted(s.name) + " takes its speed from unknown parameter " +
                        Quoted(s.speedParameterName));
        else if (c.parameters[static_cast<size_t>(s.speedParameter)].type != ParameterType::Float)
          out.push_back(prefix + "state " + Quoted(s.name) + " takes its speed from parameter " +
                        Quoted(s.speedParameterName) + ", which is not a float");
      }
      for (size_t i = 0; i < s.transitions.size(); ++i)
        CheckTransition(c, layer, s.transitions[i], "state " + Quoted(s.name) + ": transition " + std::to_string(i),
                        out);
    }
  }
}

}  // namespace

std::vector<std::string> CheckAnimationContent(const std::vector<std::shared_ptr<const ClipDef>>& clips,
                                               const std::vector<std::shared_ptr<const ControllerDef>>& controllers,
                                               const std::set<std::string>& registeredOperations) {
  std::vector<std::string> out;
  // Clips reached only through a controller's states are checked too, each clip once.
  std::vector<const ClipDef*> all;
  // The pointers are borrowed from the caller's shared pointers, which keep the clips alive for
  // the whole call. Null entries are skipped.
  for (const auto& c : clips)
    if (c) all.push_back(c.get());
  // Clips are told apart by address, not by name, so two different clips with equal names are both
  // checked.
  for (const auto& c : controllers) {
    if (!c) continue;
    for (const LayerDef& layer : c->layers)
      for (const StateDef& s : layer.states)
        if (s.clip && std::find(all.begin(), all.end(), s.clip.get()) == all.end()) all.push_back(s.clip.get());
  }
  for (const ClipDef* clip : all) CheckClip(*clip, registeredOperations, out);
  for (const auto& c : controllers)
    if (c) CheckController(*c, out);
  return out;
}

std::vector<std::string> CheckAnimationContent(const AnimationLibrary& library,
                                               const std::set<std::string>& registeredOperations) {
  return CheckAnimationContent(library.clips, library.controllers, registeredOperations);
}

}  // namespace iaido
