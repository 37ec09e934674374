/*
 * Punches the button's scale and face alpha on a press; a toggle press also flips a 0/1 value and
 * redraws it, and the gender toggle stores it in the profile. OnCreate records the resting scale
 * and alpha that each punch starts from, so it has to run before the first press.
 */
#include "game/ui/SimpleUIButtonScript.h"

#include <string>

#include "engine/app/SceneManager.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

ui::Image* SimpleUIButtonScript::Face() const { return Object().GetComponent<ui::Image>(); }

void SimpleUIButtonScript::OnCreate() {
  originalScale = Object().LocalScale();
  if (ui::Image* face = Face()) originialAlpha = face->color.a;
}

void SimpleUIButtonScript::OnEnable() {
  // Only the first enabling reads the profile; later ones keep toggleVal, even if playerGender has
  // changed elsewhere since.
  if (setUp_) return;
  setUp_ = true;
  if (buttonType != kGenderToggle) return;
  toggleVal = DataManagerScript::playerGender;
  ShowToggle();
}

void SimpleUIButtonScript::Punch(bool realTime) {
  TweenEngine& tweens = *Engine().tweens;
  // Cancelled before the reset, since a punch still running would write its own values over the
  // resting ones.
  pressEventTween1.Cancel();
  pressEventTween2.Cancel();
  Object().SetLocalScale(originalScale);
  // The punch curve returns to its start, so 1.25 sets the strength of the swing and not the final
  // scale.
  pressEventTween1 = tweens.Scale(Object(), originalScale * 1.25f, 0.5f)
                         .From(originalScale)
                         .Ease(Ease::Punch)
                         .IgnoreTimeScale(realTime);
  if (ui::Image* face = Face()) {
    face->color.a = originialAlpha;
    pressEventTween2 = tweens.Alpha(*face, 0.1f, 0.5f).From(originialAlpha).Ease(Ease::Punch).IgnoreTimeScale(realTime);
  }
}

void SimpleUIButtonScript::ButtonPress() { Punch(true); }

void SimpleUIButtonScript::ToggleButtonPress() {
  Punch(false);
  // Only 1 counts as on: 1 turns to 0, while 0 or a stray 7 turns to 1.
  toggleVal = toggleVal == 1 ? 0 : 1;
  ShowToggle();
  if (buttonType == kGenderToggle) {
    DataManagerScript::playerGender = toggleVal;
    // The choice outlives the game only through the file.
    if (dataManager) dataManager->SaveData();
  }
}

void SimpleUIButtonScript::ShowToggle() {
  const bool on = toggleVal == 1;
  if (ui::Image* face = Face()) {
    const SpritePtr& picture = on ? toggleONImage : toggleOFFImage;
    // Without a picture for the new state the face keeps its old one, and only the text changes.
    if (picture) face->sprite = picture;
  }
  if (displayText) displayText->text = on ? toggleONString : toggleOFFString;
}

void SimpleUIButtonScript::SetCostLabel(int32_t cost) {
  if (costLabel) costLabel->text = "x" + std::to_string(cost);
}

void SimpleUIButtonScript::Disable(const char* why) {
  if (disabledText) {
    disabledText->text = why;
    disabledText->Object().SetActive(true);
  }
  // Happens with or without a disabledText; nothing in this class makes the button interactable
  // again.
  if (auto* button = Object().GetComponent<ui::Button>()) button->interactable = false;
}

void SimpleUIButtonScript::DisableReviveBtn() { Disable(kNotEnoughCrystals); }
void SimpleUIButtonScript::DisableAdButton() { Disable(kAdAlreadyUsed); }

void SimpleUIButtonScript::LoadShrines() { Engine().scenes->LoadScene(1); }

void SimpleUIButtonScript::LoadMainMenu() { Engine().scenes->LoadScene(0); }

void SimpleUIButtonScript::DeclareReferences(References& r) const {
  // Only the gender toggle has to have these two; other buttons may leave them null, as each use
  // checks first.
  if (buttonType == kGenderToggle) {
    r.Required("displayText", displayText);
    r.Required("dataManager", dataManager);
  }
}

}  // namespace iaido
