#pragma once
// Reads clips and controllers from content JSON. docs/animation-format.md has the same shape with
// examples.
//
// A document (or any object inside a larger content file) holding both:
//   { "clips": [Clip...], "controllers": [Controller...] }          both optional
//
// Clip:
//   { "name": "Ronin_Swing",          required, unique within the library
//     "length": 0.8,                  seconds, > 0, required
//     "loop": false,                  default false
//     "tracks": [Track...],           default none
//     "events": [Event...] }          default none
// Track:
//   { "path": "Body/Arm",             child names from the animated object; default "" (the object)
//     "property": "position",         "position" | "rotation" | "scale" | "color" | "alpha" | "active"
//     "interpolation": "linear",      "linear" | "stepped"; default "linear"; "active" is stepped
//     "keys": [ { "time": 0, "value": [0, 1, 0] }, ... ] }
//        at least one key; times in 0..length and never decreasing. The value is [x, y, z] for
//        position, rotation (Euler degrees) and scale; [r, g, b] or [r, g, b, a] for color; a number
//        for alpha; true / false for active.
// Event:
//   { "time": 0.35, "operation": "SetKillable", "int": 1 }
//        time in 0..length; at most one argument: "float": number, "int": whole number or
//        "string": text.
//
// Controller:
//   { "name": "Ronin",
//     "parameters": [ { "name": "EnemyState", "type": "float", "default": 0 }, ... ],
//        type "float" | "int" | "bool" | "trigger"; default 0 / false (triggers start clear and
//        take no default)
//     "layers": [Layer...] }          at least one
// Layer:
//   { "name": "Base Layer",
//     "default": "Idle",              state name; default the first state
//     "states": [State...],           at least one; names unique within the layer
//     "anyState": [Transition...] }   default none
// State:
//   { "name": "Idle",
//     "clip": "Ronin_Idle",           clip name; missing or null: an empty state (one second, no pose)
//     "speed": 1,                     default 1
//     "speedParameter": "Speed_Swing",   float parameter multiplying speed; default none
//     "transitions": [Transition...] }
// Transition:
//   { "to": "Swing",
//     "conditions": [ { "parameter": "EnemyState", "mode": "greater", "value": 1.5 }, ... ],
//        mode "greater" | "less" | "equals" | "notEqual" (float and int parameters, with "value"),
//        "true" | "false" (bool parameters), "trigger" (trigger parameters)
//     "exitTime": 1,                  normalised time of the source state; absent: no exit time
//     "blend": 0.1,                   seconds, kept but switching is instant; default 0
//     "offset": 0,                    normalised start time in the destination; default 0
//     "canTransitionToSelf": false }  any-state transitions only; default false
//
// Keys that start with "_" are notes. Other unknown keys are errors, so a misspelt key never
// passes silently. Every error is a ContentError (engine/content/ContentReader.h) whose message
// names the file, the JSON pointer of the offending value and what was expected:
// "content/enemies.json: /clips/3/events/0/time: expected a number" (the pointer is left out when
// the fault is the document itself). Numbers have ranges: clips and blends last at most 60 s,
// animated values and event arguments stay within 100000, lists hold at most 4096 entries.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/ClipDef.h"
#include "engine/animation/ControllerDef.h"
#include "engine/content/ContentReader.h"

namespace iaido {

// Animation content fails like all content.
using AnimationJsonError = ContentError;

// Finds a clip by name for a controller's states; null when there is none.
using ClipLookup = std::function<std::shared_ptr<const ClipDef>(const std::string& name)>;

// `pointer` is where `j` sits inside `file` ("" when it is the whole document), so that errors in
// a clip embedded in a larger content file point at the right place.
ClipDef ParseClipDef(const nlohmann::json& j, std::string_view file, const std::string& pointer = "");
ControllerDef ParseControllerDef(const nlohmann::json& j, std::string_view file, const std::string& pointer,
                                 const ClipLookup& clips);

// Adds the "clips" and "controllers" of `j` to `library`. Controllers may name clips added earlier
// from other files. A clip or controller whose name the library already holds is an error. On an
// error the library is left as it was.
void ParseAnimationLibraryInto(AnimationLibrary& library, const nlohmann::json& j, std::string_view file,
                               const std::string& pointer = "");
AnimationLibrary ParseAnimationLibrary(const nlohmann::json& j, std::string_view file, const std::string& pointer = "");
// The same from JSON text; a syntax error is reported as "<file>: expected valid JSON (...)".
AnimationLibrary ParseAnimationLibraryText(std::string_view text, std::string_view file);

}  // namespace iaido
