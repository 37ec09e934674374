/*
 * Turns JSON into clip, controller and library definitions, and reports malformed content with its
 * file and JSON pointer. Each reading function names the keys of its object and then reads them in
 * an order that lets later checks use earlier results: a clip's length before its key and event
 * times, parameters before conditions, all state names of a layer before its transitions. Names of
 * parameters, states and clips are resolved to indices or pointers on the way. The code after a
 * call to Fail relies on that call not returning. Library content is gathered apart and joined to
 * the caller's library at the very end.
 */
#include "engine/animation/AnimationJson.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Hash.h"

namespace iaido {

namespace {

using nlohmann::json;

// Bounds of animated values and event arguments: far beyond any pose, short of float overflow.
constexpr float kMaxValue = 100000.0f;
// The longest clip and the longest blend, in seconds.
constexpr float kMaxClipSeconds = 60.0f;

std::string Join(const std::string& pointer, std::string_view key) { return pointer + "/" + PointerKey(key); }
// An index is plain digits and needs no PointerKey: "/clips" and 2 give "/clips/2".
std::string Join(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Values are checked by the content reader, which names the file and the JSON pointer.
using Reader = JsonValueReader;

// Components that the array leaves out come from fill. The colour [1, 0.5, 0], read with 3 to 4
// numbers and a fill of {0, 0, 0, 1}, becomes {1, 0.5, 0, 1}. maxCount must not exceed 4, the size
// of the buffer, and the length check has to come before the loop that writes to it.
Vec4 ReadVector(const Reader& r, const json& j, const std::string& p, size_t minCount, size_t maxCount, Vec4 fill) {
  std::string what = minCount == maxCount
                         ? "an array of " + std::to_string(minCount) + " numbers"
                         : "an array of " + std::to_string(minCount) + " or " + std::to_string(maxCount) + " numbers";
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) r.Fail(p, what);
  float v[4] = {fill.x, fill.y, fill.z, fill.w};
  for (size_t i = 0; i < j.size(); ++i) v[i] = r.Number(j[i], Join(p, i), -kMaxValue, kMaxValue);
  return {v[0], v[1], v[2], v[3]};
}

// The track's property decides the JSON shape of a value. Vectors need exactly three numbers, a
// colour may leave out its fourth, and single values sit in the first component, with active
// stored as 1 or 0.
Vec4 ReadKeyValue(const Reader& r, const json& j, const std::string& p, TrackProperty property) {
  switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Rotation:
    case TrackProperty::Scale: return ReadVector(r, j, p, 3, 3, {0, 0, 0, 0});
    case TrackProperty::Color: return ReadVector(r, j, p, 3, 4, {0, 0, 0, 1});
    case TrackProperty::Alpha: return {r.Number(j, p, -kMaxValue, kMaxValue), 0, 0, 0};
    case TrackProperty::Active: return {r.Bool(j, p) ? 1.0f : 0.0f, 0, 0, 0};
  }
  return {};
}

// The property is read before the keys because it decides how each key's value is parsed. Path and
// interpolation may be missing and then keep the defaults of TrackDef.
TrackDef ReadTrack(const Reader& r, const json& j, const std::string& p, float lengthSeconds) {
  r.Object(j, p, {"path", "property", "interpolation", "keys"});
  TrackDef t;
  if (const json* m = r.Member(j, "path")) t.path = r.String(*m, Join(p, "path"));
  t.property = r.Choice<TrackProperty>(r.Required(j, p, "property", "a property"), Join(p, "property"),
                                       {{"position", TrackProperty::Position},
                                        {"rotation", TrackProperty::Rotation},
                                        {"scale", TrackProperty::Scale},
                                        {"color", TrackProperty::Color},
                                        {"alpha", TrackProperty::Alpha},
                                        {"active", TrackProperty::Active}});
  if (const json* m = r.Member(j, "interpolation"))
    t.interpolation = r.Choice<KeyInterpolation>(
        *m, Join(p, "interpolation"), {{"linear", KeyInterpolation::Linear}, {"stepped", KeyInterpolation::Stepped}});
  // Active is either 0 or 1, with nothing meaningful in between, so it is stepped even where the
  // content asks for linear.
  if (t.property == TrackProperty::Active) t.interpolation = KeyInterpolation::Stepped;
  std::string kp = Join(p, "keys");
  const json& keys = r.Array(r.Required(j, p, "keys", "an array of keys"), kp);
  if (keys.empty()) r.Fail(kp, "at least one key");
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string ip = Join(kp, i);
    r.Object(keys[i], ip, {"time", "value"});
    Keyframe k;
    k.timeSeconds = r.Number(r.Required(keys[i], ip, "time", "a number"), Join(ip, "time"));
    // Both ends are allowed: in a clip of 2 seconds a key at 2 passes and one at 2.5 is refused.
    if (k.timeSeconds < 0 || k.timeSeconds > lengthSeconds)
      r.Fail(Join(ip, "time"), "a time from 0 to the clip's length " + std::to_string(lengthSeconds));
    // Keys are not sorted here, so the content must list them in order. Equal times pass: 0, 0.5,
    // 0.5 is accepted, while 0, 0.5, 0.4 fails at the third key.
    if (!t.keys.empty() && k.timeSeconds < t.keys.back().timeSeconds)
      r.Fail(Join(ip, "time"), "a time no earlier than the previous key's");
    k.value = ReadKeyValue(r, r.Required(keys[i], ip, "value", "a value"), Join(ip, "value"), t.property);
    t.keys.push_back(k);
  }
  return t;
}

AnimationEventDef ReadEvent(const Reader& r, const json& j, const std::string& p, float lengthSeconds) {
  r.Object(j, p, {"time", "operation", "float", "int", "string"});
  AnimationEventDef e;
  e.timeSeconds = r.Number(r.Required(j, p, "time", "a number"), Join(p, "time"));
  if (e.timeSeconds < 0 || e.timeSeconds > lengthSeconds)
    r.Fail(Join(p, "time"), "a time from 0 to the clip's length " + std::to_string(lengthSeconds));
  e.operation = r.NonEmptyString(r.Required(j, p, "operation", "an operation name"), Join(p, "operation"));
  // AnimationEventReceiver finds handlers by this hash, so it must come from the same HashName
  // that RegisterEvent uses.
  e.operationHash = HashName(e.operation);
  // Each argument found overwrites e.arg, so with two of them the earlier one would be lost
  // silently; the count turns that into a failure. With none, the event keeps its default
  // argument.
  int args = 0;
  if (const json* m = r.Member(j, "float")) {
    e.arg = AnimationEventArg::OfFloat(r.Number(*m, Join(p, "float"), -kMaxValue, kMaxValue));
    ++args;
  }
  if (const json* m = r.Member(j, "int")) {
    e.arg = AnimationEventArg::OfInt(r.Whole(*m, Join(p, "int")));
    ++args;
  }
  if (const json* m = r.Member(j, "string")) {
    e.arg = AnimationEventArg::OfString(r.String(*m, Join(p, "string")));
    ++args;
  }
  if (args > 1) r.Fail(p, "at most one of the arguments float, int and string");
  return e;
}

ClipDef ReadClip(const Reader& r, const json& j, const std::string& p) {
  r.Object(j, p, {"name", "length", "loop", "tracks", "events"});
  ClipDef c;
  c.name = r.NonEmptyString(r.Required(j, p, "name", "a clip name"), Join(p, "name"));
  c.lengthSeconds = r.Number(r.Required(j, p, "length", "a number"), Join(p, "length"));
  // Written as a negated comparison so that NaN fails as well, along with zero and negative
  // lengths.
  if (!(c.lengthSeconds > 0)) r.Fail(Join(p, "length"), "a length in seconds greater than 0");
  if (c.lengthSeconds > kMaxClipSeconds) r.Fail(Join(p, "length"), "a length of at most 60 seconds");
  if (const json* m = r.Member(j, "loop")) c.loops = r.Bool(*m, Join(p, "loop"));
  if (const json* m = r.Member(j, "tracks")) {
    std::string tp = Join(p, "tracks");
    r.Array(*m, tp);
    // Tracks and events are checked against the length, so it must have been read and accepted by
    // now.
    for (size_t i = 0; i < m->size(); ++i) c.tracks.push_back(ReadTrack(r, (*m)[i], Join(tp, i), c.lengthSeconds));
  }
  if (const json* m = r.Member(j, "events")) {
    std::string ep = Join(p, "events");
    r.Array(*m, ep);
    // Failures point at the event's place in the content, because sorting waits until all events
    // are read. The event numbers printed by CheckAnimationContent count the sorted order instead.
    for (size_t i = 0; i < m->size(); ++i) c.events.push_back(ReadEvent(r, (*m)[i], Join(ep, i), c.lengthSeconds));
    // Time order, content order among equal times.
    std::stable_sort(c.events.begin(), c.events.end(), [](const AnimationEventDef& a, const AnimationEventDef& b) {
      return a.timeSeconds < b.timeSeconds;
    });
  }
  return c;
}

// Resolves names against the controller being built. It holds references only, so the Reader and
// the ControllerDef must outlive it, and the controller's parameters must be complete before a
// condition or speed parameter is read.
struct ControllerReader {
  const Reader& r;
  ControllerDef& c;

  // Returns the index into c.parameters. Parameter names are unique within a controller, so the
  // first match is the only one. An unknown name ends in Fail, which is why no return follows the
  // loop.
  int Parameter(const json& j, const std::string& p) const {
    std::string name = r.String(j, p);
    for (size_t i = 0; i < c.parameters.size(); ++i)
      if (c.parameters[i].name == name) return static_cast<int>(i);
    r.Fail(p, "the name of a parameter of controller " + Quoted(c.name) + " (found " + Quoted(name) + ")");
  }

  // The parameter comes first because its type decides which modes are allowed and whether a value
  // is needed: "greater" with a value suits a float or an int, while a bool takes "true" or
  // "false" and refuses a value.
  ConditionDef Condition(const json& j, const std::string& p) const {
    r.Object(j, p, {"parameter", "mode", "value"});
    ConditionDef cd;
    std::string pp = Join(p, "parameter");
    cd.parameter = Parameter(r.Required(j, p, "parameter", "a parameter name"), pp);
    cd.parameterName = c.parameters[static_cast<size_t>(cd.parameter)].name;
    ParameterType type = c.parameters[static_cast<size_t>(cd.parameter)].type;
    std::string mp = Join(p, "mode");
    const json& mode = r.Required(j, p, "mode", "a mode");
    const json* value = r.Member(j, "value");
    switch (type) {
      case ParameterType::Float:
      case ParameterType::Int:
        cd.mode = r.Choice<ConditionMode>(mode, mp,
                                          {{"greater", ConditionMode::Greater},
                                           {"less", ConditionMode::Less},
                                           {"equals", ConditionMode::Equals},
                                           {"notEqual", ConditionMode::NotEqual}});
        if (!value) r.Fail(Join(p, "value"), "a number (the key is missing)");
        // The threshold is a float for both numeric types, but one for an int parameter must be
        // written as a whole number: 3 is stored as 3.0 and 2.5 is refused.
        cd.threshold = type == ParameterType::Int ? static_cast<float>(r.Whole(*value, Join(p, "value")))
                                                  : r.Number(*value, Join(p, "value"), -kMaxValue, kMaxValue);
        break;
      case ParameterType::Bool:
        cd.mode = r.Choice<ConditionMode>(mode, mp, {{"true", ConditionMode::True}, {"false", ConditionMode::False}});
        if (value) r.Fail(Join(p, "value"), "no value for a bool condition");
        break;
      case ParameterType::Trigger:
        cd.mode = r.Choice<ConditionMode>(mode, mp, {{"trigger", ConditionMode::Trigger}});
        if (value) r.Fail(Join(p, "value"), "no value for a trigger condition");
        break;
    }
    return cd;
  }

  // The layer must already hold all its states, since the target is looked up among them by name.
  // anyState tells which kind of list the transition came from and matters only for
  // canTransitionToSelf.
  TransitionDef Transition(const json& j, const std::string& p, const LayerDef& layer, bool anyState) const {
    r.Object(j, p, {"to", "conditions", "exitTime", "blend", "offset", "canTransitionToSelf"});
    TransitionDef t;
    std::string toP = Join(p, "to");
    t.toName = r.String(r.Required(j, p, "to", "a state name"), toP);
    // State names are unique within a layer, so at most one index matches. The test that follows
    // relies on t.to starting out negative.
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == t.toName) t.to = static_cast<int>(i);
    if (t.to < 0)
      r.Fail(toP, "the name of a state of layer " + Quoted(layer.name) + " (found " + Quoted(t.toName) + ")");
    if (const json* m = r.Member(j, "conditions")) {
      std::string cp = Join(p, "conditions");
      r.Array(*m, cp);
      for (size_t i = 0; i < m->size(); ++i) t.conditions.push_back(Condition((*m)[i], Join(cp, i)));
    }
    if (const json* m = r.Member(j, "exitTime")) {
      // The mere presence of the key turns the exit time on, so an exitTime of 0 differs from none
      // at all.
      t.hasExitTime = true;
      t.exitTime = r.Number(*m, Join(p, "exitTime"));
      if (t.exitTime < 0) r.Fail(Join(p, "exitTime"), "a normalised time of 0 or more");
      if (t.exitTime > 1000) r.Fail(Join(p, "exitTime"), "a normalised time of at most 1000");
    }
    if (const json* m = r.Member(j, "blend")) {
      t.blendSeconds = r.Number(*m, Join(p, "blend"));
      if (t.blendSeconds < 0) r.Fail(Join(p, "blend"), "a duration of 0 or more");
      if (t.blendSeconds > kMaxClipSeconds) r.Fail(Join(p, "blend"), "a duration of at most 60 seconds");
    }
    if (const json* m = r.Member(j, "offset")) t.offset = r.Number(*m, Join(p, "offset"), 0, 1);
    if (const json* m = r.Member(j, "canTransitionToSelf")) {
      // The key is refused on an ordinary transition even when its value is false.
      if (!anyState) r.Fail(Join(p, "canTransitionToSelf"), "canTransitionToSelf only on an any-state transition");
      t.canTransitionToSelf = r.Bool(*m, Join(p, "canTransitionToSelf"));
    }
    // CheckTransition applies the same rule to finished definitions; here it stops the reading at
    // once.
    if (t.conditions.empty() && !t.hasExitTime) r.Fail(p, "conditions, an exitTime or both");
    return t;
  }
};

// Reads the parameters first, then each layer in two passes: the states without their transitions,
// then the transitions. Any-state transitions and the default state follow, as they too name
// states of the layer.
ControllerDef ReadController(const Reader& r, const json& j, const std::string& p, const ClipLookup& clips) {
  r.Object(j, p, {"name", "parameters", "layers"});
  ControllerDef c;
  c.name = r.NonEmptyString(r.Required(j, p, "name", "a controller name"), Join(p, "name"));
  if (const json* m = r.Member(j, "parameters")) {
    std::string pp = Join(p, "parameters");
    r.Array(*m, pp);
    for (size_t i = 0; i < m->size(); ++i) {
      std::string ip = Join(pp, i);
      const json& pj = (*m)[i];
      r.Object(pj, ip, {"name", "type", "default"});
      ParameterDef d;
      d.name = r.NonEmptyString(r.Required(pj, ip, "name", "a parameter name"), Join(ip, "name"));
      // Names are compared before hashes so that a repeated name gets a message of its own. What
      // the second loop catches is two different names with the same hash, which a lookup by hash
      // could not tell apart.
      for (const ParameterDef& other : c.parameters)
        if (other.name == d.name)
          r.Fail(Join(ip, "name"), "a parameter name not used before (found " + Quoted(d.name) + ")");
      d.hash = HashName(d.name);
      for (const ParameterDef& other : c.parameters)
        if (other.hash == d.hash)
          r.Fail(Join(ip, "name"), "a name whose hash differs from parameter " + Quoted(other.name) + "'s");
      d.type = r.Choice<ParameterType>(r.Required(pj, ip, "type", "a parameter type"), Join(ip, "type"),
                                       {{"float", ParameterType::Float},
                                        {"int", ParameterType::Int},
                                        {"bool", ParameterType::Bool},
                                        {"trigger", ParameterType::Trigger}});
      if (const json* dv = r.Member(pj, "default")) {
        std::string dp = Join(ip, "default");
        // Every default is kept as a float whatever the type: an int 3 becomes 3.0 and a bool true
        // becomes 1.0. A trigger may not have one.
        switch (d.type) {
          case ParameterType::Float: d.defaultValue = r.Number(*dv, dp, -kMaxValue, kMaxValue); break;
          case ParameterType::Int: d.defaultValue = static_cast<float>(r.Whole(*dv, dp)); break;
          case ParameterType::Bool: d.defaultValue = r.Bool(*dv, dp) ? 1.0f : 0.0f; break;
          case ParameterType::Trigger: r.Fail(dp, "no default for a trigger");
        }
      }
      c.parameters.push_back(d);
    }
  }
  std::string lp = Join(p, "layers");
  const json& layers = r.Array(r.Required(j, p, "layers", "an array of layers"), lp);
  if (layers.empty()) r.Fail(lp, "at least one layer");
  // Refers to c itself, whose parameters are complete at this point; the loop below adds layers to
  // the same object.
  ControllerReader cr{r, c};
  for (size_t li = 0; li < layers.size(); ++li) {
    std::string ip = Join(lp, li);
    const json& lj = layers[li];
    r.Object(lj, ip, {"name", "default", "states", "anyState"});
    LayerDef layer;
    layer.name = r.NonEmptyString(r.Required(lj, ip, "name", "a layer name"), Join(ip, "name"));
    // A layer joins c only at the end of its turn, so this search sees just the layers before it
    // and not the one being read.
    if (c.FindLayer(layer.name) >= 0)
      r.Fail(Join(ip, "name"), "a layer name not used before (found " + Quoted(layer.name) + ")");
    std::string sp = Join(ip, "states");
    const json& states = r.Array(r.Required(lj, ip, "states", "an array of states"), sp);
    if (states.empty()) r.Fail(sp, "at least one state");
    // Names first, so transitions may point at states listed after them.
    for (size_t si = 0; si < states.size(); ++si) {
      std::string stp = Join(sp, si);
      r.Object(states[si], stp, {"name", "clip", "speed", "speedParameter", "transitions"});
      StateDef s;
      s.name = r.NonEmptyString(r.Required(states[si], stp, "name", "a state name"), Join(stp, "name"));
      for (const StateDef& other : layer.states)
        if (other.name == s.name)
          r.Fail(Join(stp, "name"), "a state name not used before in the layer (found " + Quoted(s.name) + ")");
      s.nameHash = HashName(s.name);
      // The layer name is part of the hashed text, for example "Base.Idle", so states of equal
      // name in different layers hash different text.
      s.fullPathHash = HashName(layer.name + "." + s.name);
      // A missing key and an explicit null both leave the state without a clip. Any name given
      // must resolve, so with an empty lookup function every named clip is refused.
      if (const json* m = r.Member(states[si], "clip"); m && !m->is_null()) {
        std::string clipName = r.String(*m, Join(stp, "clip"));
        s.clip = clips ? clips(clipName) : nullptr;
        if (!s.clip) r.Fail(Join(stp, "clip"), "the name of a known clip (found " + Quoted(clipName) + ")");
      }
      if (const json* m = r.Member(states[si], "speed")) s.speed = r.Number(*m, Join(stp, "speed"), -100, 100);
      if (const json* m = r.Member(states[si], "speedParameter")) {
        std::string spp = Join(stp, "speedParameter");
        s.speedParameter = cr.Parameter(*m, spp);
        s.speedParameterName = c.parameters[static_cast<size_t>(s.speedParameter)].name;
        // Parameter accepts any type, so the demand for a float is made here. CheckController
        // tests the same rule on finished definitions.
        if (c.parameters[static_cast<size_t>(s.speedParameter)].type != ParameterType::Float)
          r.Fail(spp, "the name of a float parameter (found " + Quoted(s.speedParameterName) + ")");
      }
      layer.states.push_back(std::move(s));
    }
    // The first pass added exactly one state for each array entry, so si picks out the same state
    // in the JSON and in the layer.
    for (size_t si = 0; si < states.size(); ++si) {
      std::string stp = Join(sp, si);
      if (const json* m = r.Member(states[si], "transitions")) {
        std::string tp = Join(stp, "transitions");
        r.Array(*m, tp);
        // The list is built apart because Transition reads the layer meanwhile; the state receives
        // it once it is whole.
        std::vector<TransitionDef> ts;
        for (size_t ti = 0; ti < m->size(); ++ti) ts.push_back(cr.Transition((*m)[ti], Join(tp, ti), layer, false));
        layer.states[si].transitions = std::move(ts);
      }
    }
    if (const json* m = r.Member(lj, "anyState")) {
      std::string ap = Join(ip, "anyState");
      r.Array(*m, ap);
      for (size_t ti = 0; ti < m->size(); ++ti)
        layer.anyStateTransitions.push_back(cr.Transition((*m)[ti], Join(ap, ti), layer, true));
    }
    if (const json* m = r.Member(lj, "default")) {
      std::string dp = Join(ip, "default");
      std::string name = r.String(*m, dp);
      // Marks the name as not found yet, so an unknown name cannot pass for whatever default the
      // layer began with. Without the key, the initial value of LayerDef stays.
      layer.defaultState = -1;
      for (size_t si = 0; si < layer.states.size(); ++si)
        if (layer.states[si].name == name) layer.defaultState = static_cast<int>(si);
      if (layer.defaultState < 0)
        r.Fail(dp, "the name of a state of layer " + Quoted(layer.name) + " (found " + Quoted(name) + ")");
    }
    c.layers.push_back(std::move(layer));
  }
  return c;
}

}  // namespace

// Reads one clip on its own, without any check that its name is unique. The pointer is the clip's
// place in the file and starts each pointer named in a failure.
ClipDef ParseClipDef(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  return ReadClip(Reader(file), j, pointer);
}

// Clips are found through the caller's function; it is called only for states that name one.
ControllerDef ParseControllerDef(const nlohmann::json& j, std::string_view file, const std::string& pointer,
                                 const ClipLookup& clips) {
  return ReadController(Reader(file), j, pointer, clips);
}

// Adds to a library that may already hold content from other calls. New clips and controllers wait
// in `added` until all has been read, so content that fails leaves the caller's library as it was.
void ParseAnimationLibraryInto(AnimationLibrary& library, const nlohmann::json& j, std::string_view file,
                               const std::string& pointer) {
  Reader r(file);
  r.Object(j, pointer, {"clips", "controllers"});
  AnimationLibrary added;
  if (const json* m = r.Member(j, "clips")) {
    std::string cp = Join(pointer, "clips");
    r.Array(*m, cp);
    for (size_t i = 0; i < m->size(); ++i) {
      std::string ip = Join(cp, i);
      auto clip = std::make_shared<const ClipDef>(ReadClip(r, (*m)[i], ip));
      // Names must be new both to the library and to this content, so neither a second file nor a
      // repeated entry can shadow a clip.
      if (library.FindClip(clip->name) || added.FindClip(clip->name))
        r.Fail(Join(ip, "name"), "a clip name not used before (found " + Quoted(clip->name) + ")");
      added.clips.push_back(std::move(clip));
    }
  }
  // Lets controllers use clips from this content as well as those loaded earlier, which is why the
  // clips are read first. As names are unique across both, the order of the search does not change
  // the result.
  ClipLookup lookup = [&](const std::string& name) {
    auto c = added.FindClip(name);
    return c ? c : library.FindClip(name);
  };
  if (const json* m = r.Member(j, "controllers")) {
    std::string cp = Join(pointer, "controllers");
    r.Array(*m, cp);
    for (size_t i = 0; i < m->size(); ++i) {
      std::string ip = Join(cp, i);
      auto controller = std::make_shared<const ControllerDef>(ReadController(r, (*m)[i], ip, lookup));
      if (library.FindController(controller->name) || added.FindController(controller->name))
        r.Fail(Join(ip, "name"), "a controller name not used before (found " + Quoted(controller->name) + ")");
      added.controllers.push_back(std::move(controller));
    }
  }
  // Reached only when nothing has failed. The clips and controllers keep the order of the content,
  // after those already present.
  for (auto& c : added.clips) library.clips.push_back(std::move(c));
  for (auto& c : added.controllers) library.controllers.push_back(std::move(c));
}

// Starts from an empty library, so names need to be unique only within this content and
// controllers can use only the clips it defines.
AnimationLibrary ParseAnimationLibrary(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  AnimationLibrary library;
  ParseAnimationLibraryInto(library, j, file, pointer);
  return library;
}

// The text is already in memory: `file` is passed along as its name and is not opened here.
AnimationLibrary ParseAnimationLibraryText(std::string_view text, std::string_view file) {
  return ParseAnimationLibrary(ParseContentText(text, file), file);
}

}  // namespace iaido
