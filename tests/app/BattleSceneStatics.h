#pragma once
// The class-wide fields a battle scene built in process reads and writes, put back to a fresh
// start before each test and cleared after it.

#include "game/battle/TutorialManagerScript.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido::testing {

// A fresh battle with every tutorial marked done (or none of them).
inline void ResetBattleSceneStatics(bool tutorialsDone) {
  ResetBattleStatics();
  TutorialManagerScript::ResetStatics();
  DataManagerScript::tutorialCompletion.assign(15, tutorialsDone);
}

inline void ClearBattleSceneStatics() {
  TutorialManagerScript::ResetStatics();
  DataManagerScript::ResetStatics();
}

}  // namespace iaido::testing
