// When the battle's tutorial cards are due. A card already dismissed in this profile is never
// asked for again; a card that is due freezes the battle before it shows.

#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"

namespace iaido {

void GameManager::FirstTutorialCheck() {
  if (TutorialManagerScript::CardDone(1)) return;
  // Without the cards there is nothing to dismiss, so nothing may freeze.
  if (!tutMgr) return;
  WriteTimeScale(0, TimeScaleWriter::Battle);
  tutMgr->Tutorial_1_Start();
}

// 1: level 4, 2: the first boss, 3: level 12, 5: the first power pickup. Other numbers have no
// card and do nothing (freezing for them would hold the battle with nothing to dismiss).
void GameManager::TutorialCheck(int32_t tutNumber) {
  int card = 0;
  switch (tutNumber) {
    case 1: card = 2; break;
    case 2: card = 3; break;
    case 3: card = 4; break;
    case 5: card = 6; break;
    default: return;
  }
  if (TutorialManagerScript::CardDone(card)) return;
  if (!tutMgr) return;
  WriteTimeScale(0, TimeScaleWriter::Battle);
  switch (card) {
    case 2: tutMgr->Tutorial_2_Start(); break;
    case 3: tutMgr->Tutorial_3_Start(); break;
    case 4: tutMgr->Tutorial_4_Start(); break;
    default: tutMgr->Tutorial_6_Start(); break;
  }
}

}  // namespace iaido
