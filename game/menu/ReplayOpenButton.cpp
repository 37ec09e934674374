/*
 * Shows the menu's replay button on enable and opens a replay on request; both ask the same
 * helper, so they agree on when opening is allowed.
 */
#include "game/menu/ReplayOpenButton.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "game/GameTrace.h"

namespace iaido {

namespace {

ReplayService* Opener(const EngineContext& engine) {
  Services* s = engine.services;
  return !s->viewing && s->replays->CanOpen() ? s->replays : nullptr;
}

}  // namespace

void ReplayOpenButton::OnEnable() {
  if (button) button->SetActive(Opener(Engine()) != nullptr);
}

void ReplayOpenButton::OpenReplay() {
  // Asked again, since the answer may have changed after the button was shown.
  if (ReplayService* replays = Opener(Engine())) {
    GameTrace::Report("openReplay");
    replays->Open();
  }
}

void ReplayOpenButton::DeclareReferences(References& r) const { r.Required("button", button); }

}  // namespace iaido
