#pragma once
// What the battle shows over the field: the tutorial cards, the boss and giant-wave titles, the
// reward screen after a boss, the boss kill's close-up (two cameras, the border, the top image),
// the background the flash tints, the gong and the two music loops. Built into a scene whose
// battle part exists, and wired to its session controller.

#include <string>

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class GameManager;
class TutorialManagerScript;
class BossBattleOverlayScript;
class PostwaveRewardScreenScript;
}  // namespace iaido

namespace iaido::scenes {

struct BattleOverlayRefs {
  TutorialManagerScript* tutorials = nullptr;
  BossBattleOverlayScript* bossFightOverlay = nullptr;
  BossBattleOverlayScript* waveIncomingOverlay = nullptr;
  PostwaveRewardScreenScript* rewardScreen = nullptr;
};

// Reads tutorials.json and rewards.json from the content folder (throws ContentError on a bad
// file) and builds everything above; sets the controller's tutMgr, overlays, reward screen,
// close-up cameras and objects, flash target, gong template, music objects and LP label object.
BattleOverlayRefs BuildBattleOverlays(Scene& scene, GameManager& gm,
                                      const std::string& contentDir = content::DefaultContentDir());

}  // namespace iaido::scenes
