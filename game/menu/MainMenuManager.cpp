#include "game/menu/MainMenuManager.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/PopupScript.h"

namespace iaido {

// The menu is being built; what exists so far serves the shop and the achievements: the crystal
// counter's animation and the popup.

void MainMenuManager::UpdateCrystalDisplay(float value) {
  if (crystalText) crystalText->text = std::to_string(static_cast<int32_t>(value));
  if (sessionCrystalText) sessionCrystalText->text = std::to_string(static_cast<int32_t>(finalCrystal - value));
}

void MainMenuManager::TweenCrystalValue(float from, float to) {
  if (!Engine().tweens) {
    UpdateCrystalDisplay(to);
    return;
  }
  Engine().tweens->Value(Object(), from, to, 0.8f, [this](float v) { UpdateCrystalDisplay(v); }).Ease(Ease::OutSine);
}

void MainMenuManager::PlayPopup(const std::string& text) {
  if (popupAlertBox) popupAlertBox->PopupAlert(text);
}

}  // namespace iaido
