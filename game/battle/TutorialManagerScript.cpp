/*
 * Runs the battle's tutorial cards: it shows them, records their dismissal and holds time
 * meanwhile. Five of the cards go through ShowFreezing and EndFreezing, which pair StopTime with
 * ResumeTime and move the static tutorialOn with them; card 5 has its own path, which touches
 * neither. Dismissals land in DataManagerScript::tutorialCompletion. Card 5's start checks that
 * list itself, while the freezing starts show their card whatever it holds, so their callers
 * decide whether the card is still due.
 */
#include "game/battle/TutorialManagerScript.h"

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTrace.h"
#include "game/battle/GameManager.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

bool TutorialManagerScript::tutorialOn = false;

// The flag belongs to the class and outlives a single component, so a card still open when a
// battle is dropped would leave it true.
void TutorialManagerScript::ResetStatics() { tutorialOn = false; }

SceneObject* TutorialManagerScript::Card(int card) const {
  switch (card) {
    case 1: return tutorial1_1;
    case 2: return tutorial2;
    case 3: return tutorial3;
    case 4: return tutorial4;
    case 5: return tutorial5;
    case 6: return tutorial6;
    default: return nullptr;
  }
}

bool TutorialManagerScript::CardDone(int card) {
  if (card < 1) return false;
  const auto& flags = DataManagerScript::tutorialCompletion;
  const size_t index = static_cast<size_t>(card - 1);
  return index < flags.size() && flags[index];
}

void TutorialManagerScript::MarkCardDone(int card) {
  // Tested before the cast: card 0 would turn into the largest size_t, and index + 1 would wrap to
  // 0 and empty the list.
  if (card < 1) return;
  auto& flags = DataManagerScript::tutorialCompletion;
  const size_t index = static_cast<size_t>(card - 1);
  // Card 6 on an empty list gives index 5, so the list grows to six entries with the first five
  // clear.
  if (flags.size() <= index) flags.resize(index + 1, false);
  flags[index] = true;
}

void TutorialManagerScript::ShowFreezing(int card) {
  if (gameMgr) gameMgr->StopTime();
  tutorialOn = true;
  if (SceneObject* o = Card(card)) o->SetActive(true);
  GameTrace::Report("tutorialShown", {{"card", card}});
}

void TutorialManagerScript::EndFreezing(int card) {
  tutorialOn = false;
  // The flag is down and the card recorded before time resumes, so code reached from ResumeTime
  // already finds the card finished.
  MarkCardDone(card);
  if (gameMgr) gameMgr->ResumeTime();
  GameTrace::Report("tutorialDismissed", {{"card", card}});
}

void TutorialManagerScript::Tutorial_1_Start() { ShowFreezing(1); }
void TutorialManagerScript::Tutorial_2_Start() { ShowFreezing(2); }
void TutorialManagerScript::Tutorial_3_Start() { ShowFreezing(3); }
void TutorialManagerScript::Tutorial_4_Start() { ShowFreezing(4); }
void TutorialManagerScript::Tutorial_6_Start() { ShowFreezing(6); }

// The power button's card explains itself while the battle runs on.
void TutorialManagerScript::Tutorial_5_Start() {
  // The flag is set on dismissal, not on showing, so a card that was shown but never dismissed can
  // come up again.
  if (CardDone(5)) return;
  if (tutorial5) tutorial5->SetActive(true);
  GameTrace::Report("tutorialShown", {{"card", 5}});
}

void TutorialManagerScript::Turorial_1_End() { EndFreezing(1); }
void TutorialManagerScript::Turorial_2_End() { EndFreezing(2); }
void TutorialManagerScript::Turorial_3_End() { EndFreezing(3); }
void TutorialManagerScript::Turorial_4_End() { EndFreezing(4); }
void TutorialManagerScript::Turorial_6_End() { EndFreezing(6); }

void TutorialManagerScript::Turorial_5_End() {
  MarkCardDone(5);
  GameTrace::Report("tutorialDismissed", {{"card", 5}});
}

void TutorialManagerScript::DeclareReferences(References& r) const {
  r.Required("tutorial1_1", tutorial1_1);
  r.Required("tutorial2", tutorial2);
  r.Required("tutorial3", tutorial3);
  r.Required("tutorial4", tutorial4);
  r.Required("tutorial5", tutorial5);
  r.Required("tutorial6", tutorial6);
  r.Required("gameMgr", gameMgr);
}

}  // namespace iaido
