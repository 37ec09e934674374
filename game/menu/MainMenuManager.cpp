#include "game/menu/MainMenuManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"
#include "game/GameTrace.h"
#include "game/Show.h"
#include "game/battle/GameManager.h"
#include "game/progress/AchievementCard.h"
#include "game/progress/DataManagerScript.h"
#include "game/shrines/ShrineCollectionManagerScript.h"
#include "game/ui/BG_Smudge_Animation.h"
#include "game/ui/PopupScript.h"

namespace iaido {

namespace {

using D = DataManagerScript;

SceneObject* ChildOf(SceneObject* o, int index) { return o && index < o->ChildCount() ? o->Child(index) : nullptr; }

ui::GroupAlpha* GroupOf(SceneObject* o) { return o ? o->GetComponent<ui::GroupAlpha>() : nullptr; }

void SetText(ui::TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}

// The achievement screen sits on screen at offset 0 and far to the right while closed.
constexpr float kAchievementsOffScreen = 5000;

// Where the curtains rest after sliding past the screen, below it on the way in and above it on
// the way back.
constexpr float kCurtainBelow = -2110;
constexpr float kCurtainAbove = 2221;

}  // namespace

float MainMenuManager::ZoomFor(float halfWidth) const {
  const float aspect = mainCamera ? mainCamera->Aspect() : 9.0f / 16.0f;
  return std::max(halfWidth / (aspect > 0.01f ? aspect : 9.0f / 16.0f), minHalfHeight);
}

Vec3 MainMenuManager::MenuRigPosition() const {
  const float phoneZoom = std::max(menuHalfWidth * 16.0f / 9.0f, minHalfHeight);
  const float k = phoneZoom > 0 ? std::min(1.0f, ZoomFor(menuHalfWidth) / phoneZoom) : 1.0f;
  // The battle's own framing already sets the samurai lower on such a screen: the rise shrinks
  // by half as much again to make up for it.
  return kBattleRigPosition + (kMenuRigPosition - kBattleRigPosition) * (k - (1 - k) * 0.5f);
}

void MainMenuManager::OnCreate() {
  crystalLTArray.assign(kTransferParticles, 0);
  lpLTArray.assign(kTransferParticles, 0);
  exitMenu = false;
  onMainMenu = true;
  onAchievementScreen = false;
  zenGardenMode = false;
  storeMode = false;
}

void MainMenuManager::OnEnable() {
  if (!firstEnable_) return;
  firstEnable_ = false;
  if (bg && !bgImageArray.empty()) {
    // Drawn from a stream of its own, seeded by the run number, so that the menu's look never
    // shifts the world's draws (a seed plays the same battle whatever the menu showed).
    Random pick(static_cast<uint64_t>(D::runCount) * 0x9E3779B97F4A7C15ull + 1);
    const int r = pick.Range(0, 4);
    bg->sprite = bgImageArray[static_cast<size_t>(std::min<int>(r, static_cast<int>(bgImageArray.size()) - 1))];
  }
  if (shrineCam) {
    const float aspect = shrineCam->Aspect();
    // Framed by width on a phone; on a wider screen (a tablet) never by less height than a 9:16
    // phone sees, so the rows stay clear of the heading band and of the garden switch.
    shrineCam->orthographicSize =
        std::max(shrineCamHalfWidth / (aspect > 0.01f ? aspect : 9.0f / 16.0f), shrineCamHalfWidth * 16.0f / 9.0f);
  }
  if (mainCamera) mainCamera->orthographicSize = ZoomFor(menuHalfWidth);
  if (cameraObj && !started_) cameraObj->SetPosition(MenuRigPosition());
  // A first start hands the menu no run (the profile was just made): show the fresh totals.
  if (!statsSet_) {
    playerLvl = std::max(D::playerLevel, 1);
    initLP = finalLP = D::totalLP;
    initCrystal = finalCrystal = D::totalCrystal;
    SetupLevelBox();
    UpdateStatDisplay();
  }
  // The run that has just ended flies into the totals.
  if (counting_) SessionStartAnimation();
  // The flag is spent here either way: a restart after a run of no LP shows the menu, and a
  // flag left set would start a run by itself at some later launch.
  const bool restart = D::restartButtonPressed && D::sessionLP != 0;
  D::restartButtonPressed = false;
  if (restart) {
    // A run restarted from the results screen: straight back into the battle behind a curtain.
    Show(menuBGMusic, false);
    if (reloadCurtain) {
      Show(reloadCurtain, true);
      if (auto* curtain = GroupOf(reloadCurtain)) {
        curtain->alpha = 1;
        Engine().tweens->Alpha(*curtain, 0, 0.25f).Delay(0.55f).OnComplete([c = reloadCurtain] {
          c->SetActive(false);
        });
      }
    }
    reloadRoutine_.Start(*this, ReloadRoutine());
  }
}

void MainMenuManager::OnFrame() {
  if (!Engine().input->BackPressed()) return;
  // A powers screen over the menu closes first, as its close button does; during a run the menu
  // leaves the key alone.
  if (!started_ && closeOverlay && closeOverlay()) return;
  if (onMainMenu) {
    if (exitMenu) {
      ExitExitMenu();
    } else {
      ExitButtonPress();
    }
  } else if (onAchievementScreen) {
    SortAchievements();
    HideAchievmentScreen();
  } else if (zenGardenMode) {
    // What the shrine view's back button does; the button itself is hidden under the garden.
    if (shrineBackButton && shrineBackButton->IsActiveAndEnabled()) {
      shrineBackButton->Click();
    } else {
      TransitionShrineToMain();
    }
  } else if (storeMode) {
    if (storeBackButton) storeBackButton->Click();
  }
}

// ---- The totals and the count-up ----

void MainMenuManager::SetStats(int32_t prevlp, int32_t prevcrystal) {
  statsSet_ = true;
  playerLvl = D::playerLevel;
  currentlvlLP = D::LevelStartLP(playerLvl);
  nextlvlLP = D::LevelEndLP(playerLvl);
  if (prevlp == 0) {
    initLP = finalLP = D::totalLP;
    initCrystal = finalCrystal = D::totalCrystal;
    UpdateStatDisplay();
    SetupLevelBox();
    return;
  }
  initLP = D::totalLP - prevlp;
  initCrystal = D::totalCrystal - prevcrystal;
  SetupLevelBox();
  finalLP = D::totalLP;
  finalCrystal = D::totalCrystal;
  SetText(sessionLPText, std::to_string(prevlp));
  SetText(sessionCrystalText, std::to_string(prevcrystal));
  UpdateStatDisplay();
  counting_ = true;
  TweenEngine* tweens = Engine().tweens;
  if (finalLP != initLP || finalCrystal != initCrystal)
    GameTrace::Report("countUp", {{"lp", finalLP - initLP}, {"crystals", finalCrystal - initCrystal}});
  tweens
      ->Value(Object(), static_cast<float>(initLP), static_cast<float>(finalLP), 1.0f,
              [this](float v) { UpdateLPDisplay(v); })
      .Ease(Ease::OutSine)
      .OnComplete([this] { UpdateSaveData(); });
  tweens
      ->Value(Object(), static_cast<float>(initCrystal), static_cast<float>(finalCrystal), 0.9f,
              [this](float v) { UpdateCrystalDisplay(v); })
      .Ease(Ease::OutSine)
      .OnComplete([this] { StopTransferFX(); });
}

void MainMenuManager::UpdateStatDisplay() {
  SetText(lpText, std::to_string(initLP) + "/" + std::to_string(nextlvlLP));
  SetText(crystalText, std::to_string(initCrystal));
  SetText(lvlText, std::to_string(playerLvl));
  SetText(runCountText, "#" + std::to_string(int64_t{D::runCount} + 1));
  SetText(bestRunText, D::runCount > 2
                           ? "YOUR BEST\n#" + std::to_string(D::bestRunNumber) + " (" + std::to_string(D::bestLP) + ")"
                           : std::string());
}

void MainMenuManager::UpdateLPDisplay(float value) {
  SetText(lpText, std::to_string(static_cast<int32_t>(value)) + "/" + std::to_string(nextlvlLP));
  SetText(sessionLPText, std::to_string(static_cast<int32_t>(static_cast<float>(finalLP) - value)));
  if (lpMeter && nextlvlLP != currentlvlLP)
    lpMeter->fillAmount =
        (value - static_cast<float>(currentlvlLP)) / static_cast<float>(int64_t{nextlvlLP} - currentlvlLP);
  CheckLevel(value);
}

void MainMenuManager::CheckLevel(float lp) {
  if (lp >= static_cast<float>(D::LevelEndLP(playerLvl))) {
    ++playerLvl;
    GameTrace::Report("levelUp", {{"level", playerLvl}});
    SetupLevelBox();
  }
}

void MainMenuManager::SetupLevelBox() {
  // Past the last ring colour the ring keeps the last one.
  if (auto* ring = ChildOf(levelObj, 6); ring && !lvlOuterColor.empty()) {
    const size_t k = std::min(static_cast<size_t>(std::max(playerLvl / 5, 0)), lvlOuterColor.size() - 1);
    if (auto* image = ring->GetComponent<ui::Image>()) image->color = lvlOuterColor[k];
  }
  if (auto* inner = ChildOf(levelObj, 5); inner && !lvlInnerColor.empty()) {
    const int n = static_cast<int>(lvlInnerColor.size());
    const int k = ((playerLvl % n) + n) % n;
    if (auto* image = inner->GetComponent<ui::Image>()) image->color = lvlInnerColor[static_cast<size_t>(k)];
  }
  SetText(lvlText, std::to_string(playerLvl));
  currentlvlLP = D::LevelStartLP(playerLvl);
  nextlvlLP = D::LevelEndLP(playerLvl);
  if (lpMeter && nextlvlLP != currentlvlLP)
    lpMeter->fillAmount =
        static_cast<float>(int64_t{finalLP} - currentlvlLP) / static_cast<float>(int64_t{nextlvlLP} - currentlvlLP);
}

void MainMenuManager::UpdateCrystalDisplay(float value) {
  SetText(crystalText, std::to_string(static_cast<int32_t>(value)));
  SetText(sessionCrystalText, std::to_string(static_cast<int32_t>(static_cast<float>(finalCrystal) - value)));
}

void MainMenuManager::TweenCrystalValue(float from, float to) {
  Engine().tweens->Value(Object(), from, to, 0.8f, [this](float v) { UpdateCrystalDisplay(v); }).Ease(Ease::OutSine);
}

void MainMenuManager::UpdateSaveData() {
  D::playerLevel = playerLvl;
  D::sessionLP = 0;
  D::sessionCrystal = 0;
  if (dataMgr) dataMgr->SaveData();
}

// ---- The previous run's panel and the transfer effect ----

void MainMenuManager::SessionStartAnimation() {
  Show(prevSessObj, true);
  TweenEngine* tweens = Engine().tweens;
  auto pulse = [&](SceneObject* target) {
    if (!target) return 0;
    return tweens->Scale(*target, {1.2f, 1.2f, 1.2f}, 0.3f).PingPong(-1).Ease(Ease::Shake).Delay(0.15f).Id();
  };
  lpObjTween = pulse(lpEndPoint);
  crystalObjTween = pulse(crystalEndPoint);
  if (auto* fade = GroupOf(ChildOf(prevSessObj, 0)))
    tweens->Alpha(*fade, 0, 0.5f).Delay(0.2f).OnComplete([this] { DisablePrevSessObj(); });
  if (Object().ActiveInHierarchy()) startTransferFXRoutine.Start(*this, StartTransferFX());
}

namespace {

// Where a screen particle must stand (its anchored position) to cover `target`'s centre, from
// the last layout; nothing for objects off the canvas.
std::optional<Vec2> AnchoredTarget(const SceneObject& particle, const SceneObject& target) {
  auto* rect = particle.GetComponent<ui::RectTransform>();
  auto* to = target.GetComponent<ui::RectTransform>();
  auto* parent = particle.Parent() ? particle.Parent()->GetComponent<ui::RectTransform>() : nullptr;
  if (!rect || !to || !parent) return std::nullopt;
  const Rect screen = to->ScreenRect();
  const Vec2 local = parent->ScreenToLocal({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f});
  const Rect area = parent->LayoutRect();
  return local - Vec2{area.x + area.width * rect->anchorMin.x, area.y + area.height * rect->anchorMin.y};
}

// One particle's flight, again and again until told to stop; it hides when the last one lands.
int Fly(TweenEngine& tweens, SceneObject* particle, SceneObject* target) {
  if (!particle || !target) return 0;
  particle->SetActive(true);
  if (std::optional<Vec2> to = AnchoredTarget(*particle, *target)) {
    return ui::TweenAnchoredPosition(tweens, *particle->GetComponent<ui::RectTransform>(), *to, 0.7f)
        .Repeat(-1)
        .Ease(Ease::InOutExpo)
        .OnComplete([particle] { particle->SetActive(false); })
        .Id();
  }
  return tweens.Move(*particle, target->Position(), 0.7f)
      .Repeat(-1)
      .Ease(Ease::InOutExpo)
      .OnComplete([particle] { particle->SetActive(false); })
      .Id();
}

}  // namespace

Routine MainMenuManager::StartTransferFX() {
  // The screen is laid out once before the first particle aims at its counter.
  co_await NextFrame{};
  for (int i = 0; i < kTransferParticles; ++i) {
    const auto k = static_cast<size_t>(i);
    crystalLTArray[k] = Fly(*Engine().tweens, crystalFXArray[k], crystalEndPoint);
    lpLTArray[k] = Fly(*Engine().tweens, lpFXArray[k], lpEndPoint);
    co_await WaitRealSeconds{0.1f};
  }
}

void MainMenuManager::StopTransferFX() {
  TweenEngine* tweens = Engine().tweens;
  for (int i = 0; i < kTransferParticles; ++i) {
    const auto k = static_cast<size_t>(i);
    // The effect never ran (or not this far): nothing more to stop.
    if (k >= crystalLTArray.size() || crystalLTArray[k] == 0) return;
    tweens->Find(crystalLTArray[k]).Repeat(0);
    if (k < lpLTArray.size()) tweens->Find(lpLTArray[k]).Repeat(0);
  }
  tweens->Find(lpObjTween).PingPong(1);
  tweens->Find(crystalObjTween).PingPong(1);
}

void MainMenuManager::DisablePrevSessObj() { Show(prevSessObj, false); }

// ---- Play ----

void MainMenuManager::MoveRig(Vec3 target, float seconds, Ease ease, float delay) {
  if (!cameraObj) return;
  TweenEngine* tweens = Engine().tweens;
  tweens->Cancel(rigTween_);
  rigTween_ = tweens->Move(*cameraObj, target, seconds).Ease(ease).Delay(delay).Id();
}

void MainMenuManager::SetPanelInteractable(bool on) {
  if (auto* group = GroupOf(ChildOf(mainMenuUIObj, 0))) {
    group->interactable = on;
    group->blocksRaycasts = on;
  }
}

void MainMenuManager::GameStart() {
  // A second press while the menu fades out starts nothing more.
  if (started_) return;
  started_ = true;
  onMainMenu = false;
  ExitExitMenu();
  // The menu's music fades out under the flight; the battle's begins with the run.
  Show(menuBGMusic, false);
  SetPanelInteractable(false);
  TweenEngine* tweens = Engine().tweens;
  auto* panel = GroupOf(ChildOf(mainMenuUIObj, 0));
  if (panel) {
    tweens->Alpha(*panel, 0, 0.5f).Ease(Ease::InOutExpo).Delay(0.1f).OnComplete([this] { DeActivate(); });
  } else {
    DeActivate();
  }
  if (cameraObj) {
    tweens->Cancel(rigTween_);
    rigTween_ = tweens->Move(*cameraObj, kBattleRigPosition, 2.0f)
                    .Ease(Ease::OutExpo)
                    .OnComplete([this] {
                      if (gameMgr) gameMgr->FirstTutorialCheck();
                    })
                    .Id();
  } else {
    if (gameMgr) gameMgr->FirstTutorialCheck();
  }
  tweens->Value(Object(), ZoomFor(menuHalfWidth), ZoomFor(battleHalfWidth), 2.0f, [this](float v) { SetCameraZoom(v); })
      .Ease(Ease::OutQuad)
      .IgnoreTimeScale();
  if (menuBGSmudge) {
    for (int i = 0; i < menuBGSmudge->ChildCount(); ++i)
      if (auto* smudge = menuBGSmudge->Child(i)->GetComponent<BG_Smudge_Animation>()) smudge->StopSmudge();
  }
}

void MainMenuManager::EnterBattleAtOnce() {
  if (started_) return;
  started_ = true;
  onMainMenu = false;
  ExitExitMenu();
  Show(menuBGMusic, false);
  Show(mainMenuUIObj, false);
  if (bg) Show(&bg->Object(), false);
  if (menuBGSmudge) Show(menuBGSmudge, false);
  Engine().tweens->Cancel(rigTween_);
  if (cameraObj) cameraObj->SetPosition(kBattleRigPosition);
  SetCameraZoom(ZoomFor(battleHalfWidth));
}

void MainMenuManager::DeActivate() {
  Show(mainMenuUIObj, false);
  // The menu's backdrop belongs to the menu: the battle plays on its own ground.
  if (bg) Show(&bg->Object(), false);
  if (gameMgr) {
    gameMgr->Object().SetActive(true);
    // The session controller remembers the camera it finds for its shakes and close-ups: the
    // flight is still under way, so it gets the place and the zoom the flight ends on.
    if (mainCamera) {
      gameMgr->cameraOriginalPosition = mainCamera->Object().LocalPosition() + kBattleRigPosition;
      gameMgr->cameraOriginalSize = ZoomFor(battleHalfWidth);
    }
    gameMgr->GameStart();
  }
}

void MainMenuManager::HideMainMenu() {
  SetPanelInteractable(false);
  if (auto* panel = GroupOf(ChildOf(mainMenuUIObj, 0)))
    Engine().tweens->Alpha(*panel, 0, 0.4f).Ease(Ease::InOutExpo).Delay(0.01f);
}

Routine MainMenuManager::ReloadRoutine() {
  co_await WaitSeconds{0.1f};
  if (playButton) playButton->Click();
}

void MainMenuManager::SetCameraZoom(float val) {
  if (mainCamera) mainCamera->orthographicSize = val;
}

// ---- The shrine view and the garden ----

void MainMenuManager::ShrineCamMove(float val) {
  if (shrineCam) shrineCam->viewportRect = Rect{0, val, 1, 1};
}

void MainMenuManager::TransitionMainToShrine() {
  if (shrineViewOpen_ || !onMainMenu) return;
  shrineViewOpen_ = true;
  ExitExitMenu();
  // The gallery stands up before its stands are filled: a statue is set up on a live object.
  Show(shrineBGSmudge, true);
  if (buildShrineStands) {
    buildShrineStands();
    buildShrineStands = nullptr;
  }
  if (shrineCollection) shrineCollection->LoadShrineCollection();
  MoveRig({-5, 25, -5}, 0.6f, Ease::InQuad);
  TweenEngine* tweens = Engine().tweens;
  for (auto [curtain, seconds] : {std::pair{shrineTransition1, 0.6f}, std::pair{shrineTransition2, 0.8f}}) {
    auto* rect = curtain ? curtain->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) continue;
    ui::TweenAnchoredPosition(*tweens, *rect, Vec2{0, kCurtainBelow}, seconds).Ease(Ease::OutQuad).Delay(0.1f);
  }
  if (shrineCam) Show(&shrineCam->Object(), true);
  // The menu's buttons and smudges give way to the view's.
  Show(ChildOf(mainMenuUIObj, 0), false);
  Show(menuBGSmudge, false);
  Show(ChildOf(mainMenuUIObj, 1), true);
  ShrineCamMove(1);
  tweens->Cancel(shrineCamTween_);
  shrineCamTween_ =
      tweens->Value(Object(), 1, 0, 0.5f, [this](float v) { ShrineCamMove(v); }).Ease(Ease::OutQuad).Delay(0.1f).Id();
}

void MainMenuManager::TransitionShrineToMain() {
  if (!shrineViewOpen_) return;
  // Leaving from the garden closes it too, so the menu comes back with every screen flag right.
  if (zenGardenMode) ZenGardenModeOFF();
  shrineViewOpen_ = false;
  if (shrineCam) Show(&shrineCam->Object(), true);
  TweenEngine* tweens = Engine().tweens;
  tweens->Cancel(shrineCamTween_);
  shrineCamTween_ = tweens->Value(Object(), 0, 1, 0.5f, [this](float v) { ShrineCamMove(v); }).Ease(Ease::InQuad).Id();
  bool hidden = false;
  for (auto [curtain, seconds] : {std::pair{shrineTransition1, 0.7f}, std::pair{shrineTransition2, 0.9f}}) {
    auto* rect = curtain ? curtain->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) continue;
    Tween t =
        ui::TweenAnchoredPosition(*tweens, *rect, Vec2{0, kCurtainAbove}, seconds).Ease(Ease::OutQuad).Delay(0.05f);
    if (curtain == shrineTransition2) {
      t.OnComplete([this] { HideShrineCollection(); });
      hidden = true;
    }
  }
  MoveRig(MenuRigPosition(), 0.8f, Ease::OutQuad, 0.1f);
  if (!hidden) HideShrineCollection();
}

void MainMenuManager::HideShrineCollection() {
  if (shrineViewOpen_) return;  // opened again while the curtains were on their way
  if (shrineCam) Show(&shrineCam->Object(), false);
  Show(ChildOf(mainMenuUIObj, 0), true);
  Show(menuBGSmudge, true);
  SceneObject* layer = ChildOf(mainMenuUIObj, 1);
  Show(layer, false);
  Show(ChildOf(layer, 0), true);
  Show(shrineBGSmudge, false);
}

void MainMenuManager::ZenGardenModeON() {
  if (!shrineViewOpen_ || zenGardenMode) return;
  onMainMenu = false;
  zenGardenMode = true;
  Show(zenGarden, true);  // fills itself before its first frame
  Show(zenGardenLayer, true);
  Show(ChildOf(ChildOf(mainMenuUIObj, 1), 0), false);
  if (shrineCam) Show(&shrineCam->Object(), false);
}

void MainMenuManager::ZenGardenModeOFF() {
  if (!zenGardenMode) return;
  onMainMenu = true;
  zenGardenMode = false;
  Show(zenGarden, false);
  Show(zenGardenLayer, false);
  Show(ChildOf(ChildOf(mainMenuUIObj, 1), 0), true);
  if (shrineCam && shrineViewOpen_) Show(&shrineCam->Object(), true);
}

// ---- The shop ----

void MainMenuManager::TransitionMaintoShop() {
  if (!onMainMenu || shrineViewOpen_) return;
  ExitExitMenu();
  storeMode = true;
  onMainMenu = false;
  MoveRig({-5, 7, -8}, 0.6f, Ease::InOutQuad);
  HideMainMenu();
  if (!storeMenu) return;
  auto* group = GroupOf(storeMenu);
  if (group) group->alpha = 0;
  Show(storeMenu, true);
  if (group) Engine().tweens->Alpha(*group, 1, 0.25f).Ease(Ease::InOutExpo).Delay(0.1f);
}

void MainMenuManager::TransitionShoptoMain() {
  if (!storeMode) return;
  storeMode = false;
  onMainMenu = true;
  MoveRig(MenuRigPosition(), 0.6f, Ease::InOutQuad);
  SetPanelInteractable(true);
  if (auto* panel = GroupOf(ChildOf(mainMenuUIObj, 0))) {
    Engine().tweens->Alpha(*panel, 1, 0.4f).Ease(Ease::InOutExpo).Delay(0.5f);
  }
  if (gameMgr) gameMgr->LoadCustomData();
  Show(storeMenu, false);
}

void MainMenuManager::CameraShifttoShopShrine() { MoveRig({-5, 40, -8}, 0.6f, Ease::InOutQuad); }
void MainMenuManager::CameraShifttoShopChar() { MoveRig({-5, 7, -8}, 0.6f, Ease::InOutQuad); }
void MainMenuManager::CameraShifttoShopSpl() { MoveRig({-5, 40, -5}, 0.6f, Ease::InOutQuad); }

// ---- The achievement screen ----

void MainMenuManager::ShowAchievmentScreen() {
  if (!onMainMenu) return;
  ExitExitMenu();
  onMainMenu = false;
  onAchievementScreen = true;
  if (auto* rect = achievemntPanel ? achievemntPanel->GetComponent<ui::RectTransform>() : nullptr)
    rect->anchoredPosition = {0, 0};
  Show(ChildOf(achievemntPanel, 1), true);
}

void MainMenuManager::HideAchievmentScreen() {
  if (!onAchievementScreen) return;
  onMainMenu = true;
  onAchievementScreen = false;
  if (auto* rect = achievemntPanel ? achievemntPanel->GetComponent<ui::RectTransform>() : nullptr)
    rect->anchoredPosition = {kAchievementsOffScreen, 0};
  Show(ChildOf(achievemntPanel, 1), false);
}

namespace {

AchievementCard* CardAt(SceneObject* parent, int index) {
  SceneObject* o = ChildOf(parent, index);
  return o ? o->GetComponent<AchievementCard>() : nullptr;
}

}  // namespace

void MainMenuManager::SetupAchievements() {
  if (!achievementCardsObject) return;
  for (int i = 0; i < achievementCardsObject->ChildCount(); ++i)
    if (AchievementCard* card = CardAt(achievementCardsObject, i)) card->SetupCard();
}

void MainMenuManager::SortAchievements() {
  Show(achievemntPanel, true);
  if (!achievementCardsObject) return;
  const int n = achievementCardsObject->ChildCount();
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      AchievementCard* a = CardAt(achievementCardsObject, i);
      AchievementCard* b = CardAt(achievementCardsObject, j);
      if (!a || !b || !(a->progress < b->progress)) continue;
      a->Object().SetSiblingIndex(j);
      b->Object().SetSiblingIndex(i);
    }
  }
  bool claimable = false;
  for (int i = 0; i < n; ++i)
    if (AchievementCard* card = CardAt(achievementCardsObject, i)) claimable |= card->progress >= 1;
  Show(achievmentAvailableNotification, claimable);
}

void MainMenuManager::HideShrineButton() { Show(shrineButton, false); }
void MainMenuManager::HideAchievementsButton() { Show(achievementsButton, false); }

// ---- The exit dialog ----

void MainMenuManager::ExitButtonPress() {
  Show(exitMenuDisplay, true);
  exitMenu = true;
}

void MainMenuManager::ExitExitMenu() {
  Show(exitMenuDisplay, false);
  exitMenu = false;
}

void MainMenuManager::ExitGame() { Engine().requestQuit(); }

void MainMenuManager::PlayPopup(const std::string& text) {
  if (popupAlertBox) popupAlertBox->PopupAlert(text);
}

void MainMenuManager::DeclareReferences(References& r) const {
  r.Required("mainMenuUIObj", mainMenuUIObj);
  r.Required("prevSessObj", prevSessObj);
  r.Required("levelObj", levelObj);
  r.Required("gameMgr", gameMgr);
  r.Required("dataMgr", dataMgr);
  r.Required("playButton", playButton);
  r.Required("shrineTransition1", shrineTransition1);
  r.Required("shrineTransition2", shrineTransition2);
  r.Required("shrineBGSmudge", shrineBGSmudge);
  r.Required("shrineCam", shrineCam);
  r.Required("storeMenu", storeMenu);
  r.Required("shrineButton", shrineButton);
  r.Required("achievementsButton", achievementsButton);
  r.Required("cameraObj", cameraObj);
  r.Required("crystalFXArray", crystalFXArray);
  r.Required("lpFXArray", lpFXArray);
  r.Required("crystalEndPoint", crystalEndPoint);
  r.Required("lpEndPoint", lpEndPoint);
  r.Required("lpText", lpText);
  r.Required("crystalText", crystalText);
  r.Required("lvlText", lvlText);
  r.Required("sessionLPText", sessionLPText);
  r.Required("sessionCrystalText", sessionCrystalText);
  r.Required("runCountText", runCountText);
  r.Required("bestRunText", bestRunText);
  r.Required("lpMeter", lpMeter);
  r.Required("menuBGSmudge", menuBGSmudge);
  r.Required("achievementArray", achievementArray);
  r.Required("achievementCardsObject", achievementCardsObject);
  r.Required("achievemntPanel", achievemntPanel);
  r.Required("achievmentAvailableNotification", achievmentAvailableNotification);
  r.Required("popupAlertBox", popupAlertBox);
  r.Required("reloadCurtain", reloadCurtain);
  r.Required("menuBGMusic", menuBGMusic);
  r.Required("exitMenuDisplay", exitMenuDisplay);
  r.Required("shrineBackButton", shrineBackButton);
  r.Required("storeBackButton", storeBackButton);
  r.Required("bg", bg);
  r.Required("mainCamera", mainCamera);
  r.Required("shrineCollection", shrineCollection);
  r.Optional("buildShrineStands", buildShrineStands, "it builds the stands once, the first time the view opens");
  r.Required("zenGarden", zenGarden);
  r.Required("zenGardenLayer", zenGardenLayer);
  r.Required("closeOverlay", closeOverlay);
}

}  // namespace iaido
