#pragma once
// The game's loaders read content with the engine's one content reader
// (engine/content/ContentReader.h); these names keep them short inside iaido::content.

#include <string>
#include <string_view>

#include "engine/content/ContentReader.h"

namespace iaido::content {

using iaido::ContentError;
using iaido::ContentNumber;
using iaido::JsonObjectReader;
using iaido::ParseColor;
using iaido::ParseVec3;
using iaido::ReadContentFile;

// Sizes and positions inside the battle's world are within this many units of its centre.
inline constexpr float kWorldLimit = 1000.0f;
// Durations of authored timings, in seconds.
inline constexpr float kMaxContentSeconds = 60.0f;

}  // namespace iaido::content
