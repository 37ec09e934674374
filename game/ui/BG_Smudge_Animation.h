#pragma once
// A background smudge of the menu: it breathes (scale and alpha, back and forth on real time)
// from its first enabling until the menu stops it when a run begins; then it fades out and stays
// hidden until the scene is loaded again.

#include "engine/scene/Component.h"
#include "engine/tween/TweenEngine.h"

namespace iaido {

class BG_Smudge_Animation : public Component {
 public:
  float time = 3;   // seconds per half breath
  float delay = 0;  // seconds before the breathing starts
  float alphaMult = 1;
  Tween alphaTween;
  Tween scaleTween;

  void StopSmudge();
  void Deactivate();

 protected:
  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace iaido
