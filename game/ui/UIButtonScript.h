#pragma once
// A button that breathes: from its first enabling it swells and shrinks without end. The scene's
// controls and animations make it wobble (Pulse), swell away (Press) or calm down (NormalState).
// All of it runs on the game's time.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace iaido {

class UIButtonScript : public Component {
 public:
  int32_t easeType = static_cast<int32_t>(Ease::InOutSine);  // Pulse's curve, an Ease value
  int32_t tweenIdscale = 0;
  int32_t tweenIdrotate = 0;

  void NormalState();
  void Pulse();
  void Press();
  void ResetTransform();

 protected:
  void OnEnable() override;

 private:
  void Breathe();
  void CancelBoth();
  bool breathing_ = false;
};

}  // namespace iaido
