#pragma once
// The crystal count a screen shows: a claimed reward or a purchase counts it up or down there
// (the menu shows it).

namespace iaido {

class CrystalCounter {
 public:
  virtual void TweenCrystalValue(float from, float to) = 0;

 protected:
  ~CrystalCounter() = default;
};

}  // namespace iaido
