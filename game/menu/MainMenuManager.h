#pragma once
// The main menu of the game scene: the player level, total LP and crystals and the last run,
// counted into the totals once (the level rising as the LP passes each threshold); play; the
// camera rig's moves between the menu, the shrine view, the shop and the battle; the achievement
// screen; the back key with its exit dialog; the zen garden switch; popups for the other screens.
//
// The scene is rebuilt after every run, so a new menu is made each time and its first task is to
// show the run that has just ended.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/tween/Ease.h"
#include "game/progress/CrystalCounter.h"
#include "game/shrines/ZenGardenShrineManagerScript.h"

namespace iaido {

class References;

class AchievementCard;
class Camera;
class DataManagerScript;
class GameManager;
class PopupScript;
class ShrineCollectionManagerScript;
class SpriteRenderer;
namespace ui {
class Button;
class Image;
class TextLabel;
}  // namespace ui

class MainMenuManager : public Component, public CrystalCounter {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kTransferParticles = 9;
  // Where the camera rig stands on the menu, and in the battle once play has flown it there.
  static constexpr Vec3 kMenuRigPosition{-5, 7, -5};
  static constexpr Vec3 kBattleRigPosition{-5, 2.5f, -5};

  // ---- Fields (references set in the scene) ----
  SceneObject* mainMenuUIObj = nullptr;  // child 0 the menu panel (group alpha), child 1 a shrine-view layer
  SceneObject* prevSessObj = nullptr;    // previous-run panel; child 0 has a group alpha
  SceneObject* levelObj = nullptr;       // level box; child 5 the inner image, child 6 the outer ring
  GameManager* gameMgr = nullptr;
  DataManagerScript* dataMgr = nullptr;
  ui::Button* playButton = nullptr;
  SceneObject* shrineTransition1 = nullptr;
  SceneObject* shrineTransition2 = nullptr;
  SceneObject* shrineBGSmudge = nullptr;
  Camera* shrineCam = nullptr;
  SceneObject* storeMenu = nullptr;  // shop layer, with a group alpha
  SceneObject* shrineButton = nullptr;
  SceneObject* achievementsButton = nullptr;
  SceneObject* cameraObj = nullptr;  // the main camera's rig
  std::array<SceneObject*, kTransferParticles> crystalFXArray{};
  std::array<SceneObject*, kTransferParticles> lpFXArray{};
  std::vector<int> crystalLTArray;  // tween ids, 0 = empty
  std::vector<int> lpLTArray;
  SceneObject* crystalEndPoint = nullptr;
  SceneObject* lpEndPoint = nullptr;
  int32_t finalLP = 0;
  int32_t initLP = 0;
  int32_t finalCrystal = 0;
  int32_t initCrystal = 0;
  int32_t playerLvl = 1;
  int32_t currentlvlLP = 0;
  int32_t nextlvlLP = 0;
  ui::TextLabel* lpText = nullptr;
  ui::TextLabel* crystalText = nullptr;
  ui::TextLabel* lvlText = nullptr;
  ui::TextLabel* sessionLPText = nullptr;
  ui::TextLabel* sessionCrystalText = nullptr;
  ui::TextLabel* runCountText = nullptr;
  ui::TextLabel* bestRunText = nullptr;
  ui::Image* lpMeter = nullptr;
  SceneObject* menuBGSmudge = nullptr;
  int lpObjTween = 0;
  int crystalObjTween = 0;
  RoutineHandle startTransferFXRoutine;
  std::vector<Color> lvlOuterColor;
  std::vector<Color> lvlInnerColor;
  std::vector<AchievementCard*> achievementArray;  // its length is the number of cards
  SceneObject* achievementCardsObject = nullptr;   // children: the cards in display order
  SceneObject* achievemntPanel = nullptr;          // child 1 shown only while open
  SceneObject* achievmentAvailableNotification = nullptr;
  PopupScript* popupAlertBox = nullptr;
  SceneObject* reloadCurtain = nullptr;  // with a group alpha
  SceneObject* menuBGMusic = nullptr;
  bool exitMenu = false;
  SceneObject* exitMenuDisplay = nullptr;
  bool onMainMenu = true;
  bool onAchievementScreen = false;
  bool storeMode = false;
  ui::Button* shrineBackButton = nullptr;
  ui::Button* storeBackButton = nullptr;
  SpriteRenderer* bg = nullptr;
  std::vector<SpritePtr> bgImageArray;
  // The garden is the current screen: the garden's own flag, which its scrolling reads.
  static inline bool& zenGardenMode = ZenGardenShrineManagerScript::gardenOpen;

  // ---- Scene values and references of the views the menu opens ----
  Camera* mainCamera = nullptr;  // the camera on cameraObj
  // The view's half-width in world units at the menu and in the battle: the zoom of play runs
  // from the first to the second, over the screen's aspect.
  float menuHalfWidth = 5;
  float battleHalfWidth = 6;
  float minHalfHeight = 0;  // landscape screens: never less than this tall
  float shrineCamHalfWidth = 4.75f;
  ShrineCollectionManagerScript* shrineCollection = nullptr;  // filled each time the view opens
  std::function<void()> buildShrineStands;                    // the stands' statues, once
  SceneObject* zenGarden = nullptr;                           // the garden with its camera
  SceneObject* zenGardenLayer = nullptr;                      // the garden's own buttons
  // Closes a screen open over the menu's (the powers screens) and says whether there was one:
  // the back key closes it before anything else.
  std::function<bool()> closeOverlay;

  static void ResetStatics() { zenGardenMode = false; }
  // The camera's orthographic size for a view of that half-width on this screen.
  float ZoomFor(float halfWidth) const;
  // The rig's place on the menu for this screen: on a screen wider than a phone's (a tablet) the
  // view is zoomed in, and the rig rises less above the battle's place so that the field and the
  // samurai keep their part of the screen instead of sinking under the menu's buttons.
  Vec3 MenuRigPosition() const;

  // ---- Operations ----
  void SetStats(int32_t prevlp, int32_t prevcrystal);
  void UpdateLPDisplay(float value);
  void UpdateCrystalDisplay(float value);
  // Animates the crystal counter (the shop and the achievements call it).
  void TweenCrystalValue(float from, float to) override;
  void CheckLevel(float lp);
  void SetupLevelBox();
  void UpdateStatDisplay();
  void UpdateSaveData();
  void SessionStartAnimation();
  Routine StartTransferFX();
  void StopTransferFX();
  void DisablePrevSessObj();
  void GameStart();
  // The battle at once, without the menu's fade and flight (a launch straight into a run): the
  // menu hidden, the rig and the zoom where the flight would have left them. The caller starts
  // the session controller.
  void EnterBattleAtOnce();
  void DeActivate();
  void HideMainMenu();
  Routine ReloadRoutine();
  void TransitionMainToShrine();
  void TransitionShrineToMain();
  void HideShrineCollection();
  void ShrineCamMove(float val);
  void TransitionMaintoShop();
  void TransitionShoptoMain();
  void CameraShifttoShopShrine();
  void CameraShifttoShopChar();
  void CameraShifttoShopSpl();
  void SetCameraZoom(float val);
  void ZenGardenModeON();
  void ZenGardenModeOFF();
  void ShowAchievmentScreen();
  void HideAchievmentScreen();
  void SetupAchievements();
  void SortAchievements();
  void HideShrineButton();
  void HideAchievementsButton();
  void ExitButtonPress();
  void ExitExitMenu();
  void ExitGame();
  // Shows `text` in the popup box (the shop's refusals).
  void PlayPopup(const std::string& text);

  // The shrine view is up (the shrine camera shows), with or without the garden.
  bool ShrineViewOpen() const { return shrineViewOpen_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  void MoveRig(Vec3 target, float seconds, Ease ease, float delay = 0);
  void SetPanelInteractable(bool on);
  bool firstEnable_ = true;
  bool shrineViewOpen_ = false;
  bool started_ = false;   // GameStart ran
  bool counting_ = false;  // SetStats started a count-up
  bool statsSet_ = false;
  int rigTween_ = 0;
  int shrineCamTween_ = 0;
  RoutineHandle reloadRoutine_;
};

}  // namespace iaido
