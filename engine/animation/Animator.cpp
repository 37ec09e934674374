/*
 * Plays a controller's state machine on a scene object: each layer sits in one state, and time
 * within it is counted in clip lengths. Advance takes the layers in turn through AdvanceLayer,
 * which fires events, follows transitions and carries leftover time into the next state; ApplyPose
 * then writes the sampled tracks to the parts. Parameters set from outside steer the transitions
 * and can scale a state's speed. Event handlers may call Play or disable the animator in the
 * middle of this, so each layer has a generation counter that tells the running pass its state was
 * replaced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/AlphaTarget.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
// Bounds the work of one frame for pathological content (a loop of empty states, a clip of a
// thousandth of a second at high speed): playback then simply stops for the frame.
constexpr int kMaxStepsPerFrame = 4096;
constexpr int kMaxSwitchesPerFrame = 64;

// A state without a clip counts as one second long, so its normalised time equals seconds at speed
// 1 and AdvanceLayer can divide by the length.
double StateLengthSeconds(const StateDef& s) { return s.clip ? static_cast<double>(s.clip->lengthSeconds) : 1.0; }
bool StateLoops(const StateDef& s) { return s.clip && s.clip->loops; }

// The first exit point of `t` strictly after normalised time n, for a transition that is checked
// at a point of every cycle (exit time below 1 on a looping state).
double CycleExitPointAfter(double exitTime, double n) {
  // With exit time 0.75, n = 0.5 gives 0.75, n = 0.75 gives 1.75 and n = 1.8 gives 2.75. The two
  // corrections below catch rounding in the subtraction, which could land the result on n itself
  // or a cycle too far.
  double p = std::floor(n - exitTime) + 1 + exitTime;
  if (p <= n) p += 1;
  if (p - 1 > n) p -= 1;
  return p;
}

// An exit time of 1 or more on a looping state is a single point instead: 2 is reached after two
// cycles from 0 and stays reached.
bool ChecksEveryCycle(const TransitionDef& t, const StateDef& from) { return StateLoops(from) && t.exitTime < 1; }

template <class T>
T* FindTarget(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  uint32_t h = HashName(name);
  return h == nameHash || h == fullPathHash;
}

Animator::Animator(std::shared_ptr<const ControllerDef> controller) : controller_(std::move(controller)) {
  if (!controller_) return;
  values_.resize(controller_->parameters.size());
  for (size_t i = 0; i < values_.size(); ++i) {
    const ParameterDef& p = controller_->parameters[i];
    values_[i].f = p.defaultValue;
    values_[i].i = p.type == ParameterType::Float ? 0 : static_cast<int32_t>(p.defaultValue);
  }
  layers_.resize(controller_->layers.size());
  layerGenerations_.resize(layers_.size(), 0);
  // Room for every state's parts now, so finding them the first time a state plays (mid-battle)
  // allocates nothing.
  bindings_.resize(layers_.size());
  for (size_t l = 0; l < layers_.size(); ++l) {
    const auto& states = controller_->layers[l].states;
    bindings_[l].resize(states.size());
    for (size_t st = 0; st < states.size(); ++st)
      if (states[st].clip) bindings_[l][st].parts.reserve(states[st].clip->tracks.size());
  }
  ResetLayers();
}

Animator::~Animator() {
  if (system_) system_->Remove(*this);
}

void Animator::OnEnable() {
  live_ = true;
  if (AnimationSystem* system = Engine().animation; system && system != system_) {
    if (system_) system_->Remove(*this);
    system->Add(*this);
  }
}

void Animator::OnDisable() {
  // Disabling from inside a clip event or a pose ends the running pass, because live_ is false and
  // ResetLayers raises the generations. Parameters keep their values, while each layer goes back
  // to its default state.
  live_ = false;
  if (system_) system_->Remove(*this);
  ResetLayers();
}

void Animator::OnDestroy() {
  if (system_) system_->Remove(*this);
}

void Animator::ResetLayers() {
  for (size_t i = 0; i < layers_.size(); ++i) {
    ++layerGenerations_[i];
    EnterState(static_cast<int>(i), controller_->layers[i].defaultState, 0);
  }
}

// Leaves the generation alone: Play and ResetLayers raise it themselves, whereas a transition
// taken by AdvanceLayer must not look like an interruption to that same call. A time that is not
// finite becomes 0, since it would carry into every later step.
void Animator::EnterState(int layerIndex, int state, double normalizedTime) {
  Layer& layer = layers_[static_cast<size_t>(layerIndex)];
  layer.state = state;
  layer.normalized = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
  layer.entryPending = true;
}

// ---- Parameters ----------------------------------------------------------------------------

void Animator::WarnOnce(uint32_t hash, const std::string& line) const {
  if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
  warned_.push_back(hash);
  Log::Warning(line);
}

std::string Animator::Describe() const {
  std::string who = "Animator";
  if (controller_) who += " \"" + controller_->name + "\"";
  if (Created()) who += " on \"" + Object().Path() + "\"";
  return who;
}

int Animator::Lookup(uint32_t hash, std::string_view name) const {
  int index = controller_ ? controller_->FindParameter(hash) : -1;
  if (index < 0) {
    std::string what = name.empty() ? "with hash " + std::to_string(hash) : "\"" + std::string(name) + "\"";
    WarnOnce(hash, Describe() + ": no parameter " + what);
  }
  return index;
}

bool Animator::Writable(int index, uint32_t hash, std::string_view name, bool ok, const char* setter) const {
  if (ok) return true;
  const ParameterDef& p = controller_->parameters[static_cast<size_t>(index)];
  (void)name;
  WarnOnce(hash, Describe() + ": " + setter + " cannot write parameter \"" + p.name + "\" of another type");
  return false;
}

void Animator::WriteFloat(uint32_t hash, std::string_view name, float value) {
  int i = Lookup(hash, name);
  if (i < 0) return;
  auto& p = controller_->parameters[static_cast<size_t>(i)];
  if (Writable(i, hash, name, p.type == ParameterType::Float, "SetFloat")) values_[static_cast<size_t>(i)].f = value;
}

void Animator::WriteInteger(uint32_t hash, std::string_view name, int32_t value) {
  int i = Lookup(hash, name);
  if (i < 0) return;
  auto& p = controller_->parameters[static_cast<size_t>(i)];
  if (Writable(i, hash, name, p.type == ParameterType::Int, "SetInteger")) values_[static_cast<size_t>(i)].i = value;
}

// Triggers and bools share the integer member as 0 or 1. SetBool may write either type, while
// SetTrigger and ResetTrigger pass triggerOnly and refuse a plain bool.
void Animator::WriteBool(uint32_t hash, std::string_view name, bool value, const char* setter, bool triggerOnly) {
  int i = Lookup(hash, name);
  if (i < 0) return;
  auto& p = controller_->parameters[static_cast<size_t>(i)];
  bool ok = p.type == ParameterType::Trigger || (!triggerOnly && p.type == ParameterType::Bool);
  if (Writable(i, hash, name, ok, setter)) values_[static_cast<size_t>(i)].i = value ? 1 : 0;
}

// Reading is looser than writing: a value of another type is converted instead of refused. A float
// of 1.9 reads as integer 1 and as true. An unknown parameter reads as 0 or false after its
// warning.
float Animator::ReadFloat(uint32_t hash, std::string_view name) const {
  int i = Lookup(hash, name);
  if (i < 0) return 0;
  const Value& v = values_[static_cast<size_t>(i)];
  return controller_->parameters[static_cast<size_t>(i)].type == ParameterType::Float ? v.f : static_cast<float>(v.i);
}

int32_t Animator::ReadInteger(uint32_t hash, std::string_view name) const {
  int i = Lookup(hash, name);
  if (i < 0) return 0;
  const Value& v = values_[static_cast<size_t>(i)];
  return controller_->parameters[static_cast<size_t>(i)].type == ParameterType::Float ? static_cast<int32_t>(v.f) : v.i;
}

bool Animator::ReadBool(uint32_t hash, std::string_view name) const {
  int i = Lookup(hash, name);
  if (i < 0) return false;
  const Value& v = values_[static_cast<size_t>(i)];
  return controller_->parameters[static_cast<size_t>(i)].type == ParameterType::Float ? v.f != 0 : v.i != 0;
}

void Animator::SetFloat(uint32_t hash, float value) { WriteFloat(hash, {}, value); }
void Animator::SetInteger(uint32_t hash, int32_t value) { WriteInteger(hash, {}, value); }
void Animator::SetBool(uint32_t hash, bool value) { WriteBool(hash, {}, value, "SetBool", false); }
void Animator::SetTrigger(uint32_t hash) { WriteBool(hash, {}, true, "SetTrigger", true); }
void Animator::ResetTrigger(uint32_t hash) { WriteBool(hash, {}, false, "ResetTrigger", true); }
float Animator::GetFloat(uint32_t hash) const { return ReadFloat(hash, {}); }
int32_t Animator::GetInteger(uint32_t hash) const { return ReadInteger(hash, {}); }
bool Animator::GetBool(uint32_t hash) const { return ReadBool(hash, {}); }
void Animator::SetFloat(std::string_view name, float value) { WriteFloat(HashName(name), name, value); }
void Animator::SetInteger(std::string_view name, int32_t value) { WriteInteger(HashName(name), name, value); }
void Animator::SetBool(std::string_view name, bool value) { WriteBool(HashName(name), name, value, "SetBool", false); }
void Animator::SetTrigger(std::string_view name) { WriteBool(HashName(name), name, true, "SetTrigger", true); }
void Animator::ResetTrigger(std::string_view name) { WriteBool(HashName(name), name, false, "ResetTrigger", true); }
float Animator::GetFloat(std::string_view name) const { return ReadFloat(HashName(name), name); }
int32_t Animator::GetInteger(std::string_view name) const { return ReadInteger(HashName(name), name); }
bool Animator::GetBool(std::string_view name) const { return ReadBool(HashName(name), name); }

// ---- Playing states ------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayState(HashName(stateName), stateName, layer, normalizedTime);
}

void Animator::Play(uint32_t stateHash, int layer, float normalizedTime) {
  PlayState(stateHash, {}, layer, normalizedTime);
}

// A negative layer searches the layers in order, and the first with a matching state takes it
// while the others carry on. No event fires here: entry events wait for that layer's next
// AdvanceLayer.
void Animator::PlayState(uint32_t hash, std::string_view name, int layer, float normalizedTime) {
  if (!controller_) return;
  // Only a warning spells the state out: a state found allocates nothing.
  auto what = [&] { return name.empty() ? "with hash " + std::to_string(hash) : "\"" + std::string(name) + "\""; };
  if (layer >= static_cast<int>(layers_.size())) {
    Log::Warning(Describe() + ": Play " + what() + ": no layer " + std::to_string(layer));
    return;
  }
  size_t first = layer < 0 ? 0 : static_cast<size_t>(layer);
  size_t last = layer < 0 ? layers_.size() : first + 1;
  for (size_t li = first; li < last; ++li) {
    const LayerDef& ld = controller_->layers[li];
    for (size_t si = 0; si < ld.states.size(); ++si) {
      if (ld.states[si].nameHash == hash || ld.states[si].fullPathHash == hash) {
        // Raised even when the state is already playing, so a handler that replays its own state
        // stops the current pass instead of having its new time overwritten.
        ++layerGenerations_[li];
        if (!std::isfinite(normalizedTime))
          Log::Warning(Describe() + ": Play " + what() + ": normalised time " + std::to_string(normalizedTime) +
                       " is not a finite number; starting at 0");
        EnterState(static_cast<int>(li), static_cast<int>(si), static_cast<double>(normalizedTime));
        return;
      }
    }
  }
  Log::Warning(Describe() + ": Play " + what() + ": no such state" +
               (layer < 0 ? std::string() : " on layer " + std::to_string(layer)));
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layers_.empty()) return info;
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) layer = 0;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  const StateDef& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
  info.nameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.normalizedTime = static_cast<float>(l.normalized);
  info.lengthSeconds = static_cast<float>(StateLengthSeconds(s));
  info.speed = static_cast<float>(StateSpeed(s)) * speed_;
  info.loops = StateLoops(s);
  return info;
}

double Animator::StateSpeed(const StateDef& s) const {
  double speed = static_cast<double>(s.speed);
  if (s.speedParameter >= 0 && static_cast<size_t>(s.speedParameter) < values_.size())
    speed *= static_cast<double>(values_[static_cast<size_t>(s.speedParameter)].f);
  if (std::isfinite(speed)) return speed;
  // A speed that is not a number (or is endless) would carry the state's time with it: the state
  // holds where it is instead.
  WarnOnce(HashName("speed of " + s.name),
           Describe() + ": state \"" + s.name + "\" has a speed that is not a finite number" +
               (s.speedParameterName.empty() ? std::string() : " (parameter \"" + s.speedParameterName + "\")") +
               "; it holds still");
  return 0;
}

// ---- Transitions ---------------------------------------------------------------------------

bool Animator::ConditionsHold(const TransitionDef& t) const {
  // An empty list holds, so a transition with only an exit time needs no condition. Triggers are
  // just read here; TryTransitions clears them once the transition is taken.
  for (const ConditionDef& c : t.conditions) {
    if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= values_.size()) return false;
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    bool isInt = controller_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Int;
    auto compare = [&](auto op) {
      // An int parameter meets a threshold cut to a whole number: 1.5 becomes 1, so Greater holds
      // from 2 upwards and Equals holds at 1.
      return isInt ? op(static_cast<double>(v.i), static_cast<double>(static_cast<int32_t>(c.threshold)))
                   : op(static_cast<double>(v.f), static_cast<double>(c.threshold));
    };
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::Greater: holds = compare([](double a, double b) { return a > b; }); break;
      case ConditionMode::Less: holds = compare([](double a, double b) { return a < b; }); break;
      case ConditionMode::Equals: holds = compare([](double a, double b) { return a == b; }); break;
      case ConditionMode::NotEqual: holds = compare([](double a, double b) { return a != b; }); break;
      case ConditionMode::True:
      case ConditionMode::Trigger: holds = v.i != 0; break;
      case ConditionMode::False: holds = v.i == 0; break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitReached(const TransitionDef& t, const StateDef& from, double prevNormalized,
                           double nowNormalized) const {
  if (!t.hasExitTime) return true;
  double exitTime = static_cast<double>(t.exitTime);
  // The point must lie after prev and no later than now: with exit time 0.75, moving from 0.6 to
  // 0.8 reaches it and 0.8 to 1.2 does not. When prev equals now, as in the check at the start of
  // a frame, it is not reached.
  if (ChecksEveryCycle(t, from))
    return nowNormalized > prevNormalized && CycleExitPointAfter(exitTime, prevNormalized) <= nowNormalized;
  // Stays true once passed, so conditions met later still let the transition through.
  return nowNormalized >= exitTime;
}

// Gives AdvanceLayer the point where it must stop to try transitions, or infinity when none lies
// ahead. Conditions are not looked at, since an event fired on the way there may still change
// them.
double Animator::NextExitPoint(const StateDef& state, int layerIndex, double normalized) const {
  double next = kNever;
  auto consider = [&](const TransitionDef& t) {
    if (!t.hasExitTime) return;
    double exitTime = static_cast<double>(t.exitTime);
    double p = ChecksEveryCycle(t, state) ? CycleExitPointAfter(exitTime, normalized) : exitTime;
    if (p > normalized) next = std::min(next, p);
  };
  const LayerDef& ld = controller_->layers[static_cast<size_t>(layerIndex)];
  for (const TransitionDef& t : ld.anyStateTransitions) consider(t);
  for (const TransitionDef& t : state.transitions) consider(t);
  return next;
}

// Any-state transitions are tried before the state's own, each list in order, and the first that
// passes wins. The new state is entered at once, but firing its entry events and posing the state
// left are up to the caller.
bool Animator::TryTransitions(int layerIndex, double prevNormalized, double nowNormalized) {
  const LayerDef& ld = controller_->layers[static_cast<size_t>(layerIndex)];
  Layer& layer = layers_[static_cast<size_t>(layerIndex)];
  const StateDef& from = ld.states[static_cast<size_t>(layer.state)];
  const TransitionDef* chosen = nullptr;
  for (const TransitionDef& t : ld.anyStateTransitions) {
    if (t.to == layer.state && !t.canTransitionToSelf) continue;
    if (ExitReached(t, from, prevNormalized, nowNormalized) && ConditionsHold(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen) {
    for (const TransitionDef& t : from.transitions) {
      if (ExitReached(t, from, prevNormalized, nowNormalized) && ConditionsHold(t)) {
        chosen = &t;
        break;
      }
    }
  }
  if (!chosen || chosen->to < 0 || static_cast<size_t>(chosen->to) >= ld.states.size()) return false;
  // Only the chosen transition's triggers are used up; others stay set. The index needs no check
  // because ConditionsHold has already tested it.
  for (const ConditionDef& c : chosen->conditions)
    if (c.mode == ConditionMode::Trigger) values_[static_cast<size_t>(c.parameter)].i = 0;
  EnterState(layerIndex, chosen->to, static_cast<double>(chosen->offset));
  return true;
}

// ---- Events --------------------------------------------------------------------------------

bool Animator::Interrupted(int layerIndex, uint64_t generation) const {
  return !live_ || IsDestroyed() || Object().IsDestroyed() ||
         layerGenerations_[static_cast<size_t>(layerIndex)] != generation;
}

void Animator::FireEvent(const AnimationEventDef& e) {
  // Collected first: a handler may add components to the object. A figure has a handful of
  // receivers, kept on the stack; more than that (never in the game) go to the heap.
  using Receiver = std::pair<Component*, AnimationEventReceiver*>;
  std::array<Receiver, 8> onStack{};
  std::vector<Receiver> overflow;
  size_t count = 0;
  for (const auto& c : Object().Components()) {
    auto* r = dynamic_cast<AnimationEventReceiver*>(c.get());
    if (!r) continue;
    if (count < onStack.size()) {
      onStack[count] = {c.get(), r};
    } else {
      if (overflow.empty()) overflow.assign(onStack.begin(), onStack.end());
      overflow.emplace_back(c.get(), r);
    }
    ++count;
  }
  const Receiver* receivers = overflow.empty() ? onStack.data() : overflow.data();
  bool handled = false;
  for (size_t i = 0; i < count; ++i) {
    auto [component, receiver] = receivers[i];
    if (component->IsDestroyed()) continue;
    // The call stands first so that || cannot skip it: later receivers get the event even after
    // one has handled it.
    handled = receiver->InvokeEvent(e.operationHash, e.arg) || handled;
  }
  // Searched here as well as in WarnOnce, so an unhandled event in a loop does not build the
  // message text again each time.
  if (!handled && std::find(warned_.begin(), warned_.end(), e.operationHash) == warned_.end())
    WarnOnce(e.operationHash, Describe() + ": no component handles the clip event \"" + e.operation + "\"");
}

// Fires what lies beyond `from` up to and including `to`, so adjoining steps do not fire an event
// twice; includeFrom adds the start itself for entry events. In a 0.8 s clip an event at 0.4 s
// sits at 0.5: a step from 0.3 to 0.5 fires it, and the next step from 0.5 does not. False means a
// handler interrupted the layer and the caller must stop.
bool Animator::FireEvents(int layerIndex, const StateDef& state, double from, double to, bool includeFrom) {
  if (!state.clip || state.clip->events.empty()) return true;
  const ClipDef& clip = *state.clip;
  uint64_t generation = layerGenerations_[static_cast<size_t>(layerIndex)];
  double length = static_cast<double>(clip.lengthSeconds);
  auto fire = [&](const AnimationEventDef& e) {
    FireEvent(e);
    return !Interrupted(layerIndex, generation);
  };
  bool forward = to >= from;
  auto inside = [&](double p) {
    if (forward) return (p > from || (includeFrom && p == from)) && p <= to;
    return (p < from || (includeFrom && p == from)) && p >= to;
  };
  if (!clip.loops) {
    // A state's time keeps counting after its clip has ended. With both ends cut to 1, a step from
    // 1.2 to 1.5 becomes 1 to 1, and an event at the clip's end is not repeated.
    from = std::min(from, 1.0);
    to = std::min(to, 1.0);
    if (forward) {
      for (const AnimationEventDef& e : clip.events)
        if (inside(static_cast<double>(e.timeSeconds) / length) && !fire(e)) return false;
    } else {
      for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it)
        if (inside(static_cast<double>(it->timeSeconds) / length) && !fire(*it)) return false;
    }
    return true;
  }
  // A step from 0.9 to 1.1 covers cycles 0 and 1. At the crossing, an event at the clip's end
  // fires before one at its start, although both sit at 1.
  double firstCycle = std::floor(from), lastCycle = std::floor(to);
  int steps = 0;
  if (forward) {
    for (double cycle = firstCycle; cycle <= lastCycle; cycle += 1) {
      for (const AnimationEventDef& e : clip.events)
        if (inside(cycle + static_cast<double>(e.timeSeconds) / length) && !fire(e)) return false;
      if (++steps > kMaxStepsPerFrame) return true;
    }
  } else {
    // One cycle further down is needed because an event at the clip's full length sits on the next
    // cycle's start: going back from 1.2 to 1, it is cycle 0 that places it at 1.
    for (double cycle = firstCycle; cycle >= lastCycle - 1; cycle -= 1) {
      for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it)
        if (inside(cycle + static_cast<double>(it->timeSeconds) / length) && !fire(*it)) return false;
      if (++steps > kMaxStepsPerFrame) return true;
    }
  }
  return true;
}

// ---- Advancing -----------------------------------------------------------------------------

void Animator::AdvanceLayer(int layerIndex, double deltaSeconds) {
  // The frame is cut into steps at exit points, so that a transition leaves exactly there and the
  // time left over plays in the next state. Events and poses can run outside code; the generation
  // taken below is compared after them, and a mismatch ends the call with the layer as that code
  // left it.
  const LayerDef& ld = controller_->layers[static_cast<size_t>(layerIndex)];
  Layer& layer = layers_[static_cast<size_t>(layerIndex)];
  uint64_t generation = layerGenerations_[static_cast<size_t>(layerIndex)];
  // A state's entry events fire once, as soon as it is entered inside a frame, or with the first
  // frame after a Play or a reset.
  auto fireEntry = [&]() {
    if (!layer.entryPending) return true;
    layer.entryPending = false;
    const StateDef& state = ld.states[static_cast<size_t>(layer.state)];
    return FireEvents(layerIndex, state, layer.normalized, layer.normalized, true);
  };

  // The state a transition leaves is posed at the moment it left, so a clip's last keys show even
  // when the next state poses nothing (a part switched off at a clip's end stays off).
  auto poseLeft = [&](int state, double normalized) {
    PoseState(layerIndex, state, normalized);
    return !Interrupted(layerIndex, generation);
  };

  if (!fireEntry()) return;
  int before = layer.state;
  double at = layer.normalized;
  // Tried before time moves, so a parameter set since the last frame switches the state now, not
  // after one more step of the old clip.
  int switches = TryTransitions(layerIndex, at, at) ? 1 : 0;
  if (switches && !poseLeft(before, at)) return;
  double remaining = deltaSeconds;
  for (int step = 0; step < kMaxStepsPerFrame; ++step) {
    if (!fireEntry()) return;
    const StateDef& state = ld.states[static_cast<size_t>(layer.state)];
    double length = StateLengthSeconds(state);
    double speed = StateSpeed(state);
    double from = layer.normalized;
    // For a 0.8 s clip at 0.9 with speed 1 and 0.2 s to play, `to` is 0.9 + 0.25 = 1.15. An exit
    // at 1 cuts the step there after 0.1 * 0.8 = 0.08 s, and 0.12 s remains.
    double to = from + remaining * speed / length;
    bool split = false;
    if (speed > 0) {
      double exit = NextExitPoint(state, layerIndex, from);
      if (exit <= to) {
        to = exit;
        split = true;
      }
    } else if (speed < 0 && !StateLoops(state)) {
      // Played backwards, a state that does not loop stops at its start; a looping one goes on
      // below 0.
      to = std::max(to, 0.0);
    }
    // Stored before the events fire, so a handler that asks for the state info sees the new time.
    // Events in turn come before the transitions, so parameters a handler sets count for this very
    // switch.
    layer.normalized = to;
    if (to != from && !FireEvents(layerIndex, state, from, to, false)) return;
    remaining = split ? std::max(0.0, remaining - (to - from) * length / speed) : 0.0;
    int playing = layer.state;
    bool switched = TryTransitions(layerIndex, from, to);
    if (Interrupted(layerIndex, generation)) return;
    if (switched) {
      if (!poseLeft(playing, to)) return;
      // Each pass of the loop after a switch fires the new state's entry events, even when the
      // frame's time is used up.
      if (++switches > kMaxSwitchesPerFrame) {
        WarnOnce(HashName(ld.name), Describe() + ": layer \"" + ld.name + "\" keeps switching states within one frame");
        // The state just entered keeps its entry events pending for the next frame.
        return;
      }
      continue;
    }
    // After a split without a switch, the same state goes on from the exit point with the time
    // left. Without a split the whole time is spent.
    if (!split || remaining <= 0) return;
  }
}

void Animator::Advance(float deltaSeconds) {
  if (!controller_ || !live_ || IsDestroyed() || Object().IsDestroyed()) return;
  // A frame time of 0 or less plays nothing. NaN also fails this comparison and gives 0, which is
  // why the next line tests deltaSeconds itself.
  double delta = deltaSeconds > 0 ? static_cast<double>(deltaSeconds) * static_cast<double>(speed_) : 0.0;
  if (!std::isfinite(delta) || std::isnan(deltaSeconds)) {
    // A frame time or a speed that is not a finite number plays no time at all.
    WarnOnce(HashName("Animator frame time"), Describe() + ": frame time " + std::to_string(deltaSeconds) +
                                                  " x speed " + std::to_string(speed_) +
                                                  " is not a finite number; the frame plays no time");
    delta = 0;
  }
  // With no time to play, events and transitions wait, but the pose is still written, so a state
  // chosen by Play shows even while time stands still.
  if (delta != 0) {
    for (size_t i = 0; i < layers_.size(); ++i) {
      AdvanceLayer(static_cast<int>(i), delta);
      if (!live_ || IsDestroyed()) return;
    }
  }
  ApplyPose();
}

// Layers are written in order, so where two drive the same property of a part the later one wins.
void Animator::ApplyPose() {
  for (size_t li = 0; li < layers_.size() && live_; ++li)
    PoseState(static_cast<int>(li), layers_[li].state, layers_[li].normalized);
}

// Track paths are looked up once per state, and again only when the object's hierarchy version
// changes. The list holds one entry per track in track order, nulls included, because PoseState
// pairs the two by index.
const std::vector<SceneObject*>& Animator::PartsFor(int layerIndex, int state, const ClipDef& clip) {
  if (bindings_.size() != layers_.size()) bindings_.resize(layers_.size());
  auto& perState = bindings_[static_cast<size_t>(layerIndex)];
  if (perState.empty()) perState.resize(controller_->layers[static_cast<size_t>(layerIndex)].states.size());
  Binding& b = perState[static_cast<size_t>(state)];
  uint64_t version = Object().HierarchyVersion();
  if (!b.bound || b.hierarchyVersion != version) {
    b.parts.clear();
    for (const TrackDef& track : clip.tracks)
      b.parts.push_back(track.path.empty() ? &Object() : Object().Find(track.path));
    b.bound = true;
    b.hierarchyVersion = version;
  }
  return b.parts;
}

void Animator::PoseState(int layerIndex, int stateIndex, double normalized) {
  if (!live_) return;
  const StateDef& state = controller_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(stateIndex)];
  if (!state.clip) return;
  const ClipDef& clip = *state.clip;
  // A looping clip wraps to the fraction: 1.25 gives 0.25, -0.25 gives 0.75, and exactly 1 shows
  // the first moment again. Other clips hold their first or last moment. In a 0.8 s clip, 0.25 is
  // sampled at 0.2 s.
  double n = clip.loops ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
  float t = static_cast<float>(n * static_cast<double>(clip.lengthSeconds));
  const std::vector<SceneObject*>& parts = PartsFor(layerIndex, stateIndex, clip);
  // (The size check only guards against a handler that re-poses this same state mid-pose.)
  for (size_t ti = 0; ti < clip.tracks.size() && ti < parts.size(); ++ti) {
    const TrackDef& track = clip.tracks[ti];
    SceneObject* part = parts[ti];
    if (!part) continue;
    Vec4 v = track.Sample(t);
    switch (track.property) {
      case TrackProperty::Position: part->SetLocalPosition(v.Xyz()); break;
      case TrackProperty::Rotation: part->SetLocalEulerAngles(v.Xyz()); break;
      case TrackProperty::Scale: part->SetLocalScale(v.Xyz()); break;
      case TrackProperty::Color:
        if (auto* target = FindTarget<ColorTarget>(*part)) target->SetColor(Color(v.x, v.y, v.z, v.w));
        break;
      case TrackProperty::Alpha:
        if (auto* alpha = FindTarget<AlphaTarget>(*part)) {
          alpha->SetAlpha(v.x);
        } else if (auto* color = FindTarget<ColorTarget>(*part)) {
          color->SetColor(color->GetColor().WithAlpha(v.x));
        }
        break;
      case TrackProperty::Active:
        // The sampled number counts as true from 0.5. SetActive is called only on a change, so a
        // held pose does not switch the part again each frame.
        if (part->ActiveSelf() != (v.x >= 0.5f)) part->SetActive(v.x >= 0.5f);
        break;
    }
    // Switching a part off may have switched this animator off. (Objects are freed only at the
    // end of a pass, so the parts found stay good for the rest of this pose.)
    if (!live_) return;
  }
}

}  // namespace iaido
