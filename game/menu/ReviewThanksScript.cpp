#include "game/menu/ReviewThanksScript.h"

#include <utility>

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/DesktopServices.h"
#include "engine/time/Clock.h"
#include "game/GameTrace.h"

namespace iaido {

void ReviewThanksScript::OnCreate() {
  // The stand-in service of builds without an app store; a real store shows its own sheet.
  if (!service) service = dynamic_cast<DesktopReviewService*>(Engine().services->review);
  if (service) service->SetPresenter([this](std::function<void()> closed) { Present(std::move(closed)); });
}

void ReviewThanksScript::OnDestroy() {
  if (service) service->SetPresenter({});
  // The flow that waits on the note ends with it (the note goes with the scene).
  if (auto closed = std::move(closed_)) {
    closed_ = nullptr;
    closed();
  }
}

void ReviewThanksScript::Present(std::function<void()> closed) {
  // A second request while the note shows: that flow ends at once, the note stays as it is.
  if (Showing()) {
    if (closed) closed();
    return;
  }
  closed_ = closed ? std::move(closed) : [] {};
  left_ = seconds;
  if (note) note->SetActive(true);
  GameTrace::Report("reviewThanks");
}

void ReviewThanksScript::OnFrame() {
  if (!Showing()) return;
  left_ -= Engine().clock->FrameRealSeconds();
  if (left_ <= 1e-4f) Finish();
}

void ReviewThanksScript::Finish() {
  auto closed = std::move(closed_);
  closed_ = nullptr;
  if (note) note->SetActive(false);
  closed();
}

void ReviewThanksScript::DeclareReferences(References& r) const { r.Required("note", note); }

}  // namespace iaido
