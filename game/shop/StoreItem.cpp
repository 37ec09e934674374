/*
 * Builds a card's item from a catalogue entry and a picture, leaving the purchased and equipped
 * flags at their false defaults.
 */
#include "game/shop/StoreItem.h"

#include "game/content/CatalogueDef.h"

namespace iaido {

StoreItem StoreItem::From(const content::CatalogueEntry& entry, SpritePtr art) {
  StoreItem item;
  item.art = std::move(art);
  item.itemName = entry.itemName;
  item.cardType = entry.cardType;
  item.cost = entry.cost;
  item.levelRequirement = entry.levelRequirement;
  item.cardColor = entry.cardColor;
  item.itemID = entry.itemID;
  item.targetArrayIndex = entry.targetArrayIndex;
  return item;
}

}  // namespace iaido
