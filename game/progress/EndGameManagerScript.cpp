/*
 * Shows the results of a finished run and handles the ways out of that screen. EndGame reveals the
 * panels, has the shrine built and the figures filled in, then writes profile and shrine together;
 * later saves go through Save, which writes the profile alone and nothing during a daily run. The
 * figures come from the class-wide fields of DataManagerScript and GameManager, so these must be
 * final before EndGame is called. Watching, closing and restarting share the leaving_ latch, so
 * the first one accepted shuts out the others.
 */
#include "game/progress/EndGameManagerScript.h"

#include <algorithm>
#include <string>

#include "engine/app/SceneManager.h"
#include "engine/core/Saturating.h"
#include "engine/render/Camera.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/Show.h"
#include "game/battle/GameManager.h"
#include "game/progress/AdRequests.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

// Closing and restarting both load this scene; restartButtonPressed is what tells them apart.
constexpr int kGameScene = 1;

void SetLabel(ui::TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// Half the crystals, rounded down, but at least 10: 37 gives 18, while 12 or 0 gives 10.
int32_t EndGameManagerScript::AdBonus(int32_t crystals) {
  return std::max(10, static_cast<int32_t>(static_cast<float>(crystals) * 0.5f));
}

bool EndGameManagerScript::ReviewDue() {
  using D = DataManagerScript;
  // Equality means this run set or tied the record, provided bestLP was already raised for it. The
  // play time needed grows with reviewRequestNumber: above 1500 at 0, above 4000 at 1.
  return D::sessionLP == D::bestLP && D::bestLP > 1000 &&
         static_cast<double>(D::timeplayed) > static_cast<double>(D::reviewRequestNumber) * 2500.0 + 1500.0 &&
         D::runCount > 10;
}

void EndGameManagerScript::Save() {
  if (datamanager) datamanager->SaveData();
}

void EndGameManagerScript::SetTimeScale(float scale) { Engine().clock->SetTimeScale(scale); }

void EndGameManagerScript::EndGame() {
  // Halfway between the battle's ink and the slate of the results.
  if (mainCam) mainCam->backgroundColor = Color{0.1629f, 0.1729f, 0.1829f, 1};
  // Starting scales are set while preparing the panels, before they are shown: the first child
  // shrinks from 5 to 1, the next two grow from 0. Fewer than three children is fine.
  if (endgameUI) {
    for (int c = 0; c < 3 && c < static_cast<int>(endgameUI->ChildCount()); ++c)
      endgameUI->Child(c)->SetLocalScale(c == 0 ? Vec3{5, 5, 0} : Vec3{0, 0, 0});
  }
  Show(endgameUI, true);
  Show(endgameObj, true);
  Show(mainMenuUI, true);
  Show(mainMenuElements, false);
  if (endgameUI) {
    for (int c = 0; c < 3 && c < static_cast<int>(endgameUI->ChildCount()); ++c)
      Engine().tweens->Scale(*endgameUI->Child(c), {1, 1, 0}, 0.15f).Ease(c == 0 ? Ease::OutQuad : Ease::OutBack);
  }
  // Must come before SaveRunEnd, so that what the hook changes is part of the pair written below.
  SetupShrine();
  SetStats();
  // The run and its shrine are written as one: a game killed between the two writes finds the
  // pair finished at its next start, and the next shrine's number follows this one's.
  if (datamanager) datamanager->SaveRunEnd();
}

void EndGameManagerScript::SetupShrine() {
  if (shrineSetup) shrineSetup(DataManagerScript::sessionLP, DataManagerScript::playerLevel);
}

void EndGameManagerScript::SetStats() {
  using D = DataManagerScript;
  SetLabel(sessionLPText, std::to_string(D::sessionLP) + " LP");
  SetLabel(sessionCrystalText, std::to_string(D::sessionCrystal));
  SetLabel(extraCrystalText, std::to_string(AdBonus(D::sessionCrystal)));
  SetLabel(sessionKillsText, std::to_string(GameManager::killCount));
  SetLabel(bestLPText, std::to_string(D::bestLP) + " LP");
  // A tie with the old best also counts as a new high score here.
  if (D::sessionLP == D::bestLP) {
    Show(bestLPTtitle, false);
    Show(newhighScore, true);
  }
  const bool kept = ThisRunKept();
  Show(watchBtn, kept);
  const bool save = kept && Engine().services->replays->CanExport();
  Show(saveReplayBtn, save);
  if (kept && arrangeReplayButtons) arrangeReplayButtons(save);
  reviewCheckRoutine.Start(*this, ReviewCheckRoutine());
}

// Decides both whether the replay buttons appear and whether a press on them is honoured, as it is
// asked again at each press.
bool EndGameManagerScript::ThisRunKept() const {
  Services* services = Engine().services;
  if (services->viewing) return false;
  // The kept replay ends at the run's last death: its LP and kills are this run's.
  const KeptReplayInfo info = services->replays->Kept(KeptReplay::LastRun);
  return info.watchable && info.lp == GameManager::lpScore && info.kills == GameManager::killCount;
}

void EndGameManagerScript::WatchReplay() {
  // The latch is set only after this test, so a refused press leaves the other buttons working.
  if (leaving_ || !ThisRunKept()) return;
  leaving_ = true;
  // The run is on disk before the game is left for its replay.
  Save();
  GameTrace::Report("watchReplay", {{"replay", std::string("last")}});
  Engine().services->replays->Watch(KeptReplay::LastRun);
}

// Leaves leaving_ alone, because exporting keeps the player on the results screen.
void EndGameManagerScript::SaveReplay() {
  if (!ThisRunKept() || !Engine().services->replays->CanExport()) return;
  GameTrace::Report("saveReplay", {{"replay", std::string("last")}});
  Engine().services->replays->Export(KeptReplay::LastRun);
}

Routine EndGameManagerScript::ReviewCheckRoutine() {
  co_await WaitRealSeconds{1.5f};
  // Judged after the wait, from the profile fields as they stand then.
  if (ReviewDue()) {
    Show(reviewScreen, true);
    GameTrace::Report("reviewInvited");
  }
}

// Only asks for the ad; the crystals are paid in RewardCrystals.
void EndGameManagerScript::PressAdButton() {
  if (bonusPaid || !adMgr) return;
  adMgr->RequestAd(AdRequests::kCrystalReward);
}

void EndGameManagerScript::RewardCrystals() {
  if (bonusPaid) return;
  bonusPaid = true;
  using D = DataManagerScript;
  // Worked out once, before sessionCrystal grows: 40 crystals give 20 and end at 60, whereas
  // asking again afterwards would give 30.
  const int32_t bonus = AdBonus(D::sessionCrystal);
  SetLabel(sessionCrystalText, std::to_string(D::sessionCrystal + bonus));
  if (extraCrystalText) Show(&extraCrystalText->Object(), false);
  Show(adBtn, false);
  Show(extraBG, false);
  AddSaturating(D::sessionCrystal, bonus);
  AddSaturating(D::totalCrystal, bonus);
  GameTrace::Report("adBonus", {{"crystals", bonus}});
  Save();
}

// Runs the given step once the curtain is opaque, or immediately when there is no curtain, so
// leaving never depends on the fade. The callback holds this object, which must outlive the 0.4 s
// tween.
void EndGameManagerScript::FadeCurtain(void (EndGameManagerScript::*then)()) {
  auto* curtain = sceneloadUI ? sceneloadUI->GetComponent<ui::GroupAlpha>() : nullptr;
  if (!curtain) {
    (this->*then)();
    return;
  }
  Show(sceneloadUI, true);
  Engine().tweens->Alpha(*curtain, 1, 0.4f).Ease(Ease::OutQuad).OnComplete([this, then] { (this->*then)(); });
}

void EndGameManagerScript::CloseEndGameMenu() {
  if (leaving_) return;
  leaving_ = true;
  // Saved before the fade as well as after it, so the profile is already written if the game ends
  // in between.
  Save();
  FadeCurtain(&EndGameManagerScript::ReloadScene);
}

void EndGameManagerScript::RestartSession() {
  if (leaving_) return;
  leaving_ = true;
  SetTimeScale(1);
  // A class-wide field, so it survives the scene load; ReloadScene clears it, RestartGame leaves
  // it set.
  DataManagerScript::restartButtonPressed = true;
  Save();
  FadeCurtain(&EndGameManagerScript::RestartGame);
}

void EndGameManagerScript::ReloadScene() {
  SetTimeScale(1);
  DataManagerScript::restartButtonPressed = false;
  Save();
  Engine().scenes->LoadScene(kGameScene);
}

void EndGameManagerScript::RestartGame() {
  SetTimeScale(1);
  Save();
  Engine().scenes->LoadScene(kGameScene);
}

void EndGameManagerScript::DeclareReferences(References& r) const {
  r.Required("datamanager", datamanager);
  r.Required("endgameUI", endgameUI);
  r.Required("endgameObj", endgameObj);
  r.Required("bestLPTtitle", bestLPTtitle);
  r.Required("newhighScore", newhighScore);
  r.Required("sessionLPText", sessionLPText);
  r.Required("sessionCrystalText", sessionCrystalText);
  r.Required("sessionKillsText", sessionKillsText);
  r.Required("bestLPText", bestLPText);
  r.Required("extraCrystalText", extraCrystalText);
  r.Required("adBtn", adBtn);
  r.Required("extraBG", extraBG);
  r.Required("watchBtn", watchBtn);
  r.Required("saveReplayBtn", saveReplayBtn);
  r.Required("sceneloadUI", sceneloadUI);
  r.Required("reviewScreen", reviewScreen);
  r.Required("mainMenuUI", mainMenuUI);
  r.Required("mainMenuElements", mainMenuElements);
  r.Required("adMgr", adMgr);
  r.Required("mainCam", mainCam);
}

}  // namespace iaido
