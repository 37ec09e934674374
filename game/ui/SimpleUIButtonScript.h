#pragma once
// The game's pressable button: every press punches the button (a quick swell and fade that
// settles back), from the scale and alpha it had when it was created, so presses never drift.
// It can also be a two-state toggle (buttonType 1 is the gender toggle, kept in the profile), and
// it carries the revive offer's operations: the price label and the two ways a revive button
// stops taking presses.

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenEngine.h"

namespace iaido {

class References;

class DataManagerScript;
namespace ui {
class TextLabel;
class Image;
class Button;
}  // namespace ui

class SimpleUIButtonScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int32_t kGenderToggle = 1;
  static constexpr const char* kNotEnoughCrystals = "Not enough crystals";
  static constexpr const char* kAdAlreadyUsed = "Already Used Once this Timeline";

  // ---- Fields, in order ----
  Tween pressEventTween1;  // the last press's scale punch
  Tween pressEventTween2;  // the last press's alpha punch
  Vec3 originalScale{1, 1, 1};
  float originialAlpha = 1;
  Color toggleONColor = Color::White();  // scene values; the look comes from the images
  Color toggleOFFColor = Color::White();
  int32_t toggleVal = 0;
  std::string toggleONString;
  std::string toggleOFFString;
  ui::TextLabel* displayText = nullptr;
  ui::TextLabel* costLabel = nullptr;
  ui::TextLabel* disabledText = nullptr;
  SpritePtr toggleONImage;
  SpritePtr toggleOFFImage;
  int32_t buttonType = 0;
  // Writes the profile after the gender toggle changed it.
  DataManagerScript* dataManager = nullptr;

  // Press effects (the scene binds them to the button's click). A plain press runs on real time,
  // so it looks the same while the game is paused or slowed; a toggle press follows the game.
  void ButtonPress();
  void ToggleButtonPress();
  // "x25".
  void SetCostLabel(int32_t cost);
  // The button stops taking presses and says why.
  void DisableReviveBtn();
  void DisableAdButton();
  // Scene switches, at once (no loading screen): the game scene, and the loading scene.
  void LoadShrines();
  void LoadMainMenu();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void Punch(bool realTime);
  void ShowToggle();
  void Disable(const char* why);
  ui::Image* Face() const;
  bool setUp_ = false;
};

}  // namespace iaido
