#pragma once
// The pictures on the shop's cards and the power buttons, drawn from the items' own models once
// per process and cached, so a card shows the look the samurai and the shrines wear.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace iaido::scenes {

enum class PowerGroup { Active, Passive };

class ItemPictures {
 public:
  // The picture of look `targetArrayIndex` of an item kind (1 skin, 2 weapon, 3 shrine base,
  // 4 shrine style). Null when there is none: the card then shows its colour alone.
  virtual SpritePtr Item(int cardType, int targetArrayIndex) = 0;
  // The picture of power `type` of a group; type 0 is the picture for nothing equipped.
  virtual SpritePtr Power(PowerGroup group, int type) = 0;
  virtual ~ItemPictures() = default;
};

// The process's pictures for a content folder (made on first use). A picture's sprite is made when
// first asked for and kept; its pixels are drawn the first time a frame shows it (a millisecond or
// two each). Main thread only, as textures are.
ItemPictures& ItemPicturesFor(const std::string& contentDir);

}  // namespace iaido::scenes
