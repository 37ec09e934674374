/*
 * Shows a message by activating the object and playing its clip from time 0, and hides it when the
 * clip's event calls back.
 */
#include "game/ui/PopupScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace iaido {

PopupScript::PopupScript() {
  // The name must match the clip's event, or nothing here would take the popup down.
  RegisterEvent("DisablePopup", [this](const AnimationEventArg&) { DisablePopup(); });
}

void PopupScript::PopupAlert(const std::string& text) {
  Object().SetActive(true);
  if (message) message->text = text;
  if (animator) animator->Play(kClipState, 0, 0);
}

void PopupScript::DisablePopup() { Object().SetActive(false); }

void PopupScript::DeclareReferences(References& r) const {
  r.Required("message", message);
  r.Required("animator", animator);
}

}  // namespace iaido
