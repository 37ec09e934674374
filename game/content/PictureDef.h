#pragma once
// A flat picture made of filled shapes in a unit square (x right, y up, 0..1), painted in order:
// the tutorial cards' and the rewards' art.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PolygonPainter.h"

namespace iaido::content {

using PictureDef = std::vector<PolygonShape>;

// [{"color": ..., "points": [[x, y], ...]}, ...]; every shape needs three points or more.
PictureDef ParsePicture(const nlohmann::json& shapes, std::string_view file, const std::string& pointer);

}  // namespace iaido::content
