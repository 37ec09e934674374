/*
 * Punches the power button when it is pressed, shows the icon of the current power and switches
 * the button between usable and faded. The punch works on the button's own scale and image, while
 * the icon and the fade go to the image of its first child. The resting scale is read once in
 * OnCreate; the resting alpha is also rewritten by the enable and disable calls.
 */
#include "game/player/PowerButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace iaido {

namespace {
ui::Image* IconImage(SceneObject& button) {
  SceneObject* icon = button.ChildCount() > 0 ? button.Child(0) : nullptr;
  return icon ? icon->GetComponent<ui::Image>() : nullptr;
}
}  // namespace

void PowerButton::OnCreate() {
  originalScale = Object().LocalScale();
  if (auto* image = Object().GetComponent<ui::Image>()) originialAlpha = image->color.a;
}

// Scale and alpha are put back to their resting values first, so a press during a running punch
// does not take a half-swung value as its start.
void PowerButton::ButtonPress() {
  auto* button = Object().GetComponent<ui::Button>();
  if (button && !button->interactable) return;
  TweenEngine* tweens = Engine().tweens;
  // Punch tweens ring out back where they started: the scale and alpha come home by themselves.
  Object().SetLocalScale(originalScale);
  tweens->Scale(Object(), originalScale * 1.25f, 0.5f).Ease(Ease::Punch).IgnoreTimeScale();
  if (auto* image = Object().GetComponent<ui::Image>()) {
    image->color.a = originialAlpha;
    tweens->Alpha(*image, 0.1f, 0.5f).Ease(Ease::Punch).IgnoreTimeScale();
  }
}

void PowerButton::SetPowerType(int32_t type) {
  powerType = type;
  UpdateVisuals();
}

void PowerButton::UpdateVisuals() {
  ui::Image* icon = IconImage(Object());
  // Codes count from 1, so code 1 picks entry 0; code 0 or one past the array leaves the current
  // sprite as it is.
  if (!icon || powerType < 1 || static_cast<size_t>(powerType) > buttonVisualsArray.size()) return;
  icon->sprite = buttonVisualsArray[static_cast<size_t>(powerType - 1)];
}

void PowerButton::DisableButton() {
  if (auto* button = Object().GetComponent<ui::Button>()) button->interactable = false;
  if (ui::Image* icon = IconImage(Object())) icon->color = Color{1, 1, 1, kDisabledAlpha};
  originialAlpha = kDisabledAlpha;
}

void PowerButton::EnableButton() {
  if (auto* button = Object().GetComponent<ui::Button>()) button->interactable = true;
  if (ui::Image* icon = IconImage(Object())) icon->color = Color{1, 1, 1, 1};
  originialAlpha = 1;
}

}  // namespace iaido
