/*
 * Runs the store review as a routine, first requesting the flow and then launching it, and adds
 * each answer to the shared reviewRequestNumber.
 */
#include "game/menu/InAppReviewManager.h"

#include "engine/core/Saturating.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

void InAppReviewManager::RequestReview() {
  reviewRoutine.Start(*this, ReviewRequestSetupRoutine());
  // Added whatever the routine's outcome, so a failed request counts as answered too.
  AddSaturating(DataManagerScript::reviewRequestNumber, kReviewedStep);
}

void InAppReviewManager::ReviewLater() { AddSaturating(DataManagerScript::reviewRequestNumber, 1); }

Routine InAppReviewManager::ReviewRequestSetupRoutine() {
  _reviewManager = Engine().services->review;
  AsyncValue<ReviewInfo> request = _reviewManager->RequestReviewFlow();
  co_await request;
  // On an error nothing is launched.
  if (request.ErrorCode() != 0) co_return;
  _playReviewInfo = request.Value();
  AsyncOperation launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
  co_await launch;
  _playReviewInfo = ReviewInfo{};
}

}  // namespace iaido
