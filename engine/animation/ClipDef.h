#pragma once
// A clip: immutable keyframe data and events, parsed once from content (engine/animation/
// AnimationJson.h) and shared by every animator that plays it.
//
// Time is in clip seconds, 0..lengthSeconds. A looping clip wraps at lengthSeconds, so the
// instant lengthSeconds of one cycle is the instant 0 of the next; a clip that does not loop holds
// its last pose once it reaches its end.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace iaido {

// What a track drives on its part.
enum class TrackProperty {
  Position,  // local position, value xyz
  Rotation,  // local Euler angles in degrees (applied z, x, y), value xyz, interpolated per axis
  Scale,     // local scale, value xyz
  Color,     // RGBA through the part's ColorTarget (engine/core/ColorTarget.h)
  Alpha,     // value x, through the part's AlphaTarget, else the alpha of its ColorTarget
  Active,    // value x: the part is active while x >= 0.5; always sampled as stepped
};

enum class KeyInterpolation {
  Linear,   // straight line between neighbouring keys
  Stepped,  // holds each key's value until the next key
};

struct Keyframe {
  float timeSeconds = 0;
  Vec4 value{};  // unused components are 0
};

// One property of one part. Keys are sorted by time (the loader guarantees it; two keys may share a
// time to make a jump). Before the first key the first value holds, after the last the last.
struct TrackDef {
  std::string path;  // "/"-separated child names relative to the animated object; "" = the object
  TrackProperty property = TrackProperty::Position;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<Keyframe> keys;  // at least one

  // The value at a clip time. Any float is safe: NaN samples as the first key, infinities as the
  // first or the last.
  Vec4 Sample(float timeSeconds) const;
};

// The optional argument of an event. Receivers read it as the type they expect: an int argument
// reads as a float and a float as an int (truncated toward zero); a missing one reads as 0 / "".
struct AnimationEventArg {
  enum class Kind { None, Float, Int, String };
  Kind kind = Kind::None;
  float floatValue = 0;
  int32_t intValue = 0;
  std::string stringValue;

  float Float() const { return kind == Kind::Int ? static_cast<float>(intValue) : floatValue; }
  int32_t Int() const { return kind == Kind::Float ? static_cast<int32_t>(floatValue) : intValue; }
  const std::string& String() const { return stringValue; }

  static AnimationEventArg None() { return {}; }
  static AnimationEventArg OfFloat(float v) {
    AnimationEventArg a;
    a.kind = Kind::Float;
    a.floatValue = v;
    return a;
  }
  static AnimationEventArg OfInt(int32_t v) {
    AnimationEventArg a;
    a.kind = Kind::Int;
    a.intValue = v;
    return a;
  }
  static AnimationEventArg OfString(std::string v) {
    AnimationEventArg a;
    a.kind = Kind::String;
    a.stringValue = std::move(v);
    return a;
  }
};

// At timeSeconds the clip calls the operation on the components of its object that registered it
// (engine/animation/AnimationEventReceiver.h).
struct AnimationEventDef {
  float timeSeconds = 0;  // 0..lengthSeconds
  std::string operation;
  uint32_t operationHash = 0;  // HashName(operation)
  AnimationEventArg arg;
};

struct ClipDef {
  std::string name;
  float lengthSeconds = 1;  // > 0
  bool loops = false;
  std::vector<TrackDef> tracks;
  std::vector<AnimationEventDef> events;  // sorted by time; equal times keep their content order
};

}  // namespace iaido
