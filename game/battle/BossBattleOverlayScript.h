#pragma once
// A title overlay that fades in over the battle: the boss fight's and the giant wave's. Both name
// the boss that ends the current wave. The overlay's object stays shown; its group alpha carries
// the fade (transparent when idle).

#include <cstdint>

#include "engine/scene/Component.h"

namespace iaido {

class References;

namespace ui {
class TextLabel;
}

class BossBattleOverlayScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  ui::TextLabel* title = nullptr;

  // The boss's title for a boss index (0..2); null for any other index.
  static const char* TitleFor(int32_t bossIndex);

  // Sets the title (other indices keep the previous one), then fades the overlay in over 0.25 s
  // after 1 s and out over 0.25 s after 3 s, on the scaled clock.
  void BossFightStart(int32_t bossIndex);
};

}  // namespace iaido
