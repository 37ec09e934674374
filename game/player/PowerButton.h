#pragma once
// The on-screen button of the equipped active power. Its object carries the ui::Button and the
// button's image; its first child's image shows the icon of the power. The press punches the
// button; a spent power leaves it disabled and faded.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace iaido {

class PowerButton : public Component {
 public:
  static constexpr float kDisabledAlpha = 0.3f;

  Vec3 originalScale{1, 1, 1};
  float originialAlpha = 1;
  std::vector<SpritePtr> buttonVisualsArray;  // icon per active power code: entry code - 1
  int32_t powerType = 0;

  // The press: a punch of the scale and the alpha on real time, only while interactable.
  void ButtonPress();
  void SetPowerType(int32_t type);
  void UpdateVisuals();
  void DisableButton();
  void EnableButton();

 protected:
  void OnCreate() override;
};

}  // namespace iaido
