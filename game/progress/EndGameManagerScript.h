#pragma once
// The results screen: shows the finished run (its LP, crystals, kills and the best LP) beside the
// run's shrine, offers extra crystals for an advertisement once, may invite a store review, and
// ends the run's scene: back to the menu, or straight into the next run.
//
// The closing sequence has already booked the run into the live profile when EndGame is called.
// EndGame writes the profile and then the shrine file, so a game killed on this screen keeps the
// run as well as its shrine.

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace iaido {

class References;

class AdRequests;
class Camera;
class DataManagerScript;
namespace ui {
class GroupAlpha;
class TextLabel;
}  // namespace ui

class EndGameManagerScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  DataManagerScript* datamanager = nullptr;
  SceneObject* endgameUI = nullptr;  // its first three children pop in
  SceneObject* endgameObj = nullptr;
  // Builds and presents the run's shrine and enters it into the shrine list (the shrine builder's
  // PostRunShrineSetup). Unbound: the screen shows no shrine.
  std::function<void(int32_t lp, int32_t lvl)> shrineSetup;
  SceneObject* bestLPTtitle = nullptr;
  SceneObject* newhighScore = nullptr;
  ui::TextLabel* sessionLPText = nullptr;
  ui::TextLabel* sessionCrystalText = nullptr;
  ui::TextLabel* sessionKillsText = nullptr;
  ui::TextLabel* bestLPText = nullptr;
  ui::TextLabel* extraCrystalText = nullptr;
  SceneObject* adBtn = nullptr;
  SceneObject* extraBG = nullptr;
  // Shown only while the kept replay of the last run is this run's and can be watched (saved).
  SceneObject* watchBtn = nullptr;
  SceneObject* saveReplayBtn = nullptr;
  // Places the replay's buttons for whether "Save replay" stands beside "Watch". Unbound: as built.
  std::function<void(bool withSave)> arrangeReplayButtons;
  SceneObject* sceneloadUI = nullptr;  // the curtain; carries a group alpha
  SceneObject* reviewScreen = nullptr;
  SceneObject* mainMenuUI = nullptr;
  SceneObject* mainMenuElements = nullptr;
  AdRequests* adMgr = nullptr;
  Camera* mainCam = nullptr;
  RoutineHandle reviewCheckRoutine;
  bool bonusPaid = false;  // the advertisement bonus is paid once

  // The bonus an advertisement adds to a run of `crystals`: max(10, half of it, truncated).
  static int32_t AdBonus(int32_t crystals);
  // Whether the finished run (as the profile holds it) earns the review invitation.
  static bool ReviewDue();

  void EndGame();
  void SetupShrine();
  void SetStats();
  void PressAdButton();
  void RewardCrystals();
  void CloseEndGameMenu();
  void RestartSession();
  void ReloadScene();
  void RestartGame();
  Routine ReviewCheckRoutine();
  // Asks the platform to play this run's replay (the game is left for it) or to hand it out.
  void WatchReplay();
  void SaveReplay();
  // Whether the platform keeps this run's replay, watchable.
  bool ThisRunKept() const;

 private:
  void FadeCurtain(void (EndGameManagerScript::*then)());
  void SetTimeScale(float scale);
  void Save();
  bool leaving_ = false;
};

}  // namespace iaido
