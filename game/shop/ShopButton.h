#pragma once
// A shop button that knows the list it belongs to (for the scene's wiring; the game reads nothing
// from it).

#include "engine/scene/Component.h"

namespace iaido {

class ShopListScript;

class ShopButton : public Component {
 public:
  ShopListScript* targetShopList = nullptr;
};

}  // namespace iaido
