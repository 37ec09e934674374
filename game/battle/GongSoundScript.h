#pragma once
// The gong that closes a run: a short-lived object whose sound plays as it appears. Before its
// first frame it starts a routine that waits 3 scaled seconds and destroys the object.

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace iaido {

class GongSoundScript : public Component {
 public:
  RoutineHandle gongRoutine;

 protected:
  void OnStart() override;

 private:
  Routine GongRoutine();
};

}  // namespace iaido
