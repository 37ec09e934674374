#pragma once
// What the in-process battle scene tests share: the class-wide fields a battle scene reads and
// writes, put back to a fresh start before each test and cleared after it, and the scene builder.

#include "game/battle/TutorialManagerScript.h"
#include "game/content/BattleContent.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleOverlays.h"
#include "game/scenes/BattleScene.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido::testing {

// A fresh battle with every tutorial marked done (or none of them).
inline void ResetBattleSceneStatics(bool tutorialsDone) {
  ResetBattleStatics();
  TutorialManagerScript::ResetStatics();
  DataManagerScript::tutorialCompletion.assign(15, tutorialsDone);
}

// The battle part of the game scene with its overlays, from the shipped content (a scene builder
// for Application::Scenes().Register).
inline void BuildBattleWithOverlays(Scene& scene) {
  auto content = scenes::BattleContentFrom(content::DefaultContentDir());
  scenes::BattleSceneRefs refs = scenes::BuildBattlePart(scene, content);
  scenes::BuildBattleOverlays(scene, *refs.gameManager);
}

inline void ClearBattleSceneStatics() {
  TutorialManagerScript::ResetStatics();
  DataManagerScript::ResetStatics();
}

}  // namespace iaido::testing
