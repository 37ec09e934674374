#pragma once
// One entry of the shop's catalogue as a card shows it: picture, name, price, level line and
// colour, the id its status is stored under in the profile, and the look it stands for.

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"

namespace iaido {

namespace content {
struct CatalogueEntry;
}

struct StoreItem {
  SpritePtr art;  // null: the card shows its colour alone
  std::string itemName;
  int32_t cardType = 0;          // 1 character skin, 2 weapon, 3 shrine base, 4 shrine style
  int32_t cost = 0;              // crystals
  int32_t levelRequirement = 1;  // printed on the card, never enforced
  bool purchased = false;        // authored flags, not read
  bool equipped = false;
  Color cardColor = Color::White();
  int32_t itemID = 0;            // unique across all four lists
  int32_t targetArrayIndex = 0;  // the look's index in its kind

  static StoreItem From(const content::CatalogueEntry& entry, SpritePtr art);
};

}  // namespace iaido
