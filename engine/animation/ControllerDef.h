#pragma once
// An animation controller: immutable parameters, layers, states and transitions, parsed once from
// content (engine/animation/AnimationJson.h). Run-time state lives in Animator.
//
// Every reference inside a definition is an index, resolved by the loader; the names are kept for
// messages and for the content check (engine/animation/AnimationContentCheck.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/ClipDef.h"

namespace iaido {

enum class ParameterType { Float, Int, Bool, Trigger };

struct ParameterDef {
  std::string name;
  uint32_t hash = 0;  // HashName(name): the key the game sets and reads it by
  ParameterType type = ParameterType::Float;
  // The starting value. Ints hold a whole number, bools and triggers 0 or 1.
  float defaultValue = 0;
};

enum class ConditionMode {
  Greater,   // float or int parameter > threshold
  Less,      // float or int parameter < threshold
  Equals,    // float or int parameter == threshold (exact)
  NotEqual,  // float or int parameter != threshold
  True,      // bool parameter set
  False,     // bool parameter clear
  Trigger,   // trigger parameter set; the transition that fires consumes it
};

struct ConditionDef {
  std::string parameterName;
  int parameter = -1;  // index into ControllerDef::parameters
  ConditionMode mode = ConditionMode::Greater;
  float threshold = 0;  // Greater, Less, Equals, NotEqual only
};

// Fires when every condition holds and, with an exit time, once the source state has played that
// far. With neither conditions nor exit time it never fires.
struct TransitionDef {
  std::string toName;
  int to = -1;  // index into LayerDef::states
  std::vector<ConditionDef> conditions;
  bool hasExitTime = false;
  // Normalised time of the source state (1 = the end of its first cycle, 2 = the end of the
  // second...) from which the transition may fire.
  float exitTime = 1;
  // Length of the cross-fade, kept for content; switching is instant.
  float blendSeconds = 0;
  // Normalised time at which the destination state starts.
  float offset = 0;
  // Any-state transitions only: may it re-enter the state that is already playing?
  bool canTransitionToSelf = false;
};

struct StateDef {
  std::string name;
  uint32_t nameHash = 0;      // HashName(name)
  uint32_t fullPathHash = 0;  // HashName(layer name + "." + name), e.g. "Base Layer.Idle"
  // Null for an empty state, which poses nothing, calls nothing and lasts one second.
  std::shared_ptr<const ClipDef> clip;
  float speed = 1;
  // Float parameter whose value multiplies speed; -1 for none.
  std::string speedParameterName;
  int speedParameter = -1;
  std::vector<TransitionDef> transitions;  // in priority order
};

struct LayerDef {
  std::string name;
  std::vector<StateDef> states;
  int defaultState = 0;  // index into states
  // Checked before the playing state's own transitions, in this order.
  std::vector<TransitionDef> anyStateTransitions;
};

// Layers are played in order; a later layer's tracks overwrite an earlier layer's on the same part.
struct ControllerDef {
  std::string name;
  std::vector<ParameterDef> parameters;
  std::vector<LayerDef> layers;  // at least one

  // Index of the parameter with that hash, or -1.
  int FindParameter(uint32_t hash) const;
  // Index of the layer with that name, or -1.
  int FindLayer(const std::string& name) const;
};

}  // namespace iaido
