#pragma once
// The store review invitation's two answers. Going to the review pushes the invitation beyond
// any real play time; postponing asks for 2500 more seconds of play first. Neither writes the
// profile: the results screen saves before the scene reloads.

#include "engine/scene/Component.h"
#include "engine/services/Services.h"
#include "engine/time/Routine.h"

namespace iaido {

class InAppReviewManager : public Component {
 public:
  static constexpr int kReviewedStep = 1000000000;

  ReviewService* _reviewManager = nullptr;
  ReviewInfo _playReviewInfo;
  RoutineHandle reviewRoutine;

  void RequestReview();
  void ReviewLater();
  Routine ReviewRequestSetupRoutine();
};

}  // namespace iaido
