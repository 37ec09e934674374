#pragma once
// How the shop's card pictures are drawn (content/item-pictures.json): the picture size, the
// samples per pixel, and for each kind of picture the camera's angles, the model's turn in front
// of it and the clear border. Parsed once and immutable.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/Math.h"

namespace iaido::content {

struct ItemPictureView {
  Vec3 camera{};         // the camera's Euler angles (it looks along its local +z)
  Vec3 turn{};           // the model's Euler angles before the camera sees it
  float margin = 0.06f;  // clear border on each side, a fraction of the picture
  // The part of the model's outline the picture fits (fractions, 0 left or bottom, 1 right or top).
  Vec2 frameFrom{0, 0}, frameTo{1, 1};
};

struct ItemPictureDef {
  int sizePixels = 256;
  int samples = 2;  // per axis per pixel
  ItemPictureView skin, weapon, shrineBase, shrineStyle, power;
};

ItemPictureDef ParseItemPictureDef(const nlohmann::json& j, std::string_view file);

}  // namespace iaido::content
