/*
 * Each frame drains the watcher's touches, turns them into commands on the playback, runs the
 * controls' timeout and then redraws from the playback's state. Refresh comes last, so a command
 * given by a touch shows in the same frame.
 */
#include "game/ui/ReplayControlsScript.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/References.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/Show.h"

namespace iaido {

namespace {

bool Hit(const ui::RectTransform* r, Vec2 p) {
  // A control that is hidden, itself or through a parent, takes no touch although its rectangle
  // still lies there.
  return r && r->Object().ActiveInHierarchy() && r->ContainsScreenPoint(p);
}

}  // namespace

// Sets the display before the first OnFrame, so what the scene left active does not show outside a
// playback.
void ReplayControlsScript::OnStart() { Refresh(Engine().services->viewing); }

void ReplayControlsScript::Touch(ReplayViewing& viewing, Vec2 p) {
  shownFor_ = 0;
  // The touch that brings the controls up presses nothing, even if it lands where a button
  // appears.
  if (!ControlsShown()) {
    Show(controls, true);
    return;
  }
  if (Hit(fastButton, p))
    viewing.SetFast(!viewing.Fast());
  else if (Hit(skipButton, p))
    viewing.SkipToEnd();
  else if (Hit(leaveButton, p))
    viewing.Leave();
}

void ReplayControlsScript::OnFrame() {
  ReplayViewing* viewing = Engine().services->viewing;
  if (viewing) {
    float x = 0, y = 0;
    while (viewing->TakeTouch(x, y)) Touch(*viewing, {x, y});
    // Unscaled time keeps showSeconds the same at any time scale. After the end the count stops,
    // as Refresh holds the controls open.
    if (ControlsShown() && !viewing->Ended()) {
      shownFor_ += Engine().clock->UnscaledDeltaTime();
      if (shownFor_ > showSeconds) Show(controls, false);
    }
  }
  Refresh(viewing);
}

// Forces the controls only at the two extremes, hidden without a playback and shown at its end; in
// between, Touch and OnFrame decide.
void ReplayControlsScript::Refresh(ReplayViewing* viewing) {
  Show(mark, viewing != nullptr);
  const std::string caption = viewing ? viewing->Caption() : std::string();
  Show(captionBox, !caption.empty());
  if (captionText->text != caption) captionText->text = caption;
  if (!viewing) {
    Show(controls, false);
    return;
  }
  // At the end the replay stands still on its last frame and the way out stays offered.
  if (viewing->Ended()) Show(controls, true);
  Show(endNote, viewing->Ended());
  // Past the end only the way out is left.
  for (ui::RectTransform* r : {fastButton, skipButton})
    if (r) Show(&r->Object(), !viewing->Ended());
  if (leaveButton) leaveButton->anchoredPosition = viewing->Ended() ? leaveAloneAt : leaveAt;
  if (fastFace) fastFace->color = viewing->Fast() ? fastOn : fastOff;
  if (fastCaption) fastCaption->color = viewing->Fast() ? fastCaptionOn : fastCaptionOff;
  if (progressFill) progressFill->fillAmount = viewing->Progress();
}

void ReplayControlsScript::DeclareReferences(References& r) const {
  r.Required("mark", mark);
  r.Required("controls", controls);
  r.Required("fastButton", fastButton);
  r.Required("skipButton", skipButton);
  r.Required("leaveButton", leaveButton);
  r.Required("fastFace", fastFace);
  r.Required("progressFill", progressFill);
  r.Required("endNote", endNote);
  r.Required("captionBox", captionBox);
  r.Required("captionText", captionText);
}

}  // namespace iaido
