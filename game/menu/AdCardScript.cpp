/*
 * Plays a timed card in place of an advertisement and reports through a callback whether it ran to
 * its end. Present stores the callback and suspends the clock, OnFrame counts down, and both the
 * timeout and Close end in Finish. A non-empty finished_ is what marks the card as showing.
 */
#include "game/menu/AdCardScript.h"

#include <cmath>
#include <string>

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/DesktopServices.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"

namespace iaido {

void AdCardScript::OnCreate() {
  // The stand-in service of builds without an advertising network; a real service shows its own.
  if (!service) service = dynamic_cast<DesktopAdService*>(Engine().services->ads);
  if (service) service->SetPresenter([this](std::function<void(bool)> finished) { Present(std::move(finished)); });
}

void AdCardScript::OnDestroy() {
  if (service) service->SetPresenter({});
  if (Showing()) Engine().clock->SetSuspended(false);
}

void AdCardScript::Present(std::function<void(bool)> finished) {
  // One advertisement at a time: a second request while one shows is closed unpaid.
  if (Showing()) {
    if (finished) finished(false);
    return;
  }
  finished_ = std::move(finished);
  // Showing() tests this callback and Finish calls it, so an empty one is replaced by one that
  // does nothing.
  if (!finished_) finished_ = [](bool) {};
  left_ = seconds;
  ShowLeft();
  if (card) card->SetActive(true);
  Engine().clock->SetSuspended(true);
  GameTrace::Report("adShown");
}

void AdCardScript::OnFrame() {
  if (!Showing()) return;
  left_ -= Engine().clock->FrameRealSeconds();
  if (left_ <= 1e-4f) {
    Finish(true);
    return;
  }
  ShowLeft();
}

void AdCardScript::ShowLeft() {
  // The small margin hides rounding leftovers: 4.00005 seconds shows 4, not 5.
  if (countdownText) countdownText->text = std::to_string(static_cast<int>(std::ceil(left_ > 0 ? left_ - 1e-4f : 0)));
}

void AdCardScript::Close() {
  if (Showing()) Finish(false);
}

void AdCardScript::Finish(bool watchedToEnd) {
  // The callback is moved out and called last, so it may call Present again: the card already
  // counts as closed, and the clock is not resumed over the new suspension.
  auto finished = std::move(finished_);
  finished_ = nullptr;
  if (card) card->SetActive(false);
  Engine().clock->SetSuspended(false);
  GameTrace::Report("adClosed", {{"watched", watchedToEnd ? 1 : 0}});
  finished(watchedToEnd);
}

void AdCardScript::DeclareReferences(References& r) const {
  r.Required("card", card);
  r.Required("countdownText", countdownText);
}

}  // namespace iaido
