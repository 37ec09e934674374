#include "app/Autoplay.h"

#include <string_view>

#include "app/HarnessScript.h"
#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"

namespace iaido::app {

namespace {

// Buttons the bot presses, as a player would, whenever one is showing and interactable: the
// tutorial cards' dismiss control, the first post-wave reward, play on the menu (GameStart),
// restart on the results screen.
constexpr const char* kPressThrough[] = {"TutorialDismissButton", "RewardButton1", "GameStart", "RestartSession"};
// How long a screen is up before the bot taps it: 0.75 s.
constexpr int kReadFrames = 45;

EnemyRoughScript* LaneEnemy(const GameManager& gm, int lane) {
  SceneObject* o = gm.currentEnemy[static_cast<size_t>(lane)];
  if (!o || o->IsDestroyed()) return nullptr;
  return o->GetComponentInChildren<EnemyRoughScript>();
}

// Living enemies that have set off along their lanes.
int OnField(const GameManager& gm) {
  int n = 0;
  for (int lane = 0; lane < 4; ++lane) {
    const EnemyRoughScript* e = LaneEnemy(gm, lane);
    if (e && !e->enemyDead && e->enemyState >= 1) ++n;
  }
  return n;
}

// Where a readied throw goes: the first lane whose enemy a power can kill, else the first lane
// with anyone in it.
int AimDirection(const GameManager& gm) {
  int fallback = 0;
  for (int lane = 0; lane < 4; ++lane) {
    const EnemyRoughScript* e = LaneEnemy(gm, lane);
    if (!e || e->enemyDead) continue;
    if (e->enemySnipable) return lane + 1;
    if (!fallback) fallback = lane + 1;
  }
  return fallback ? fallback : 1;
}

}  // namespace

ui::Button* Autoplay::Shown(Application& app, const char* name) {
  Scene* scene = app.Scenes().ActiveScene();
  SceneObject* o = scene ? scene->Find(name) : nullptr;
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  auto* b = o->GetComponent<ui::Button>();
  if (!b || !b->interactable || !b->IsActiveAndEnabled()) return nullptr;
  // Under a card that covers the screen a player could not press it either.
  return CardOver(app, *b).empty() ? b : nullptr;
}

void Autoplay::Strike(Application& app, int frame, int dir, std::vector<InputEvent>& now) {
  auto p = SwipeStrokePoints(app.GetRenderer().FramebufferPixels(), dir);
  now.push_back(InputEvent::Down(0, p[0]));
  pending_.push_back({frame + 1, InputEvent::Up(0, p[2])});
  busyUntilFrame_ = frame + 2;
  ++swipes_;
}

void ReleaseDueEvents(ScheduledEvents& scheduled, int frame, std::vector<InputEvent>& now) {
  for (auto it = scheduled.begin(); it != scheduled.end();) {
    if (it->first <= frame) {
      now.push_back(it->second);
      it = scheduled.erase(it);
    } else {
      ++it;
    }
  }
}

void Autoplay::BeforeFrame(Application& app, int frame, std::vector<InputEvent>& now) {
  if (mode_ == AutoplayMode::Off) return;
  ReleaseDueEvents(pending_, frame, now);
  // Screens and cards: a look every quarter second, at most one press every half second, as a
  // person would (and the search through the scene stays off most frames).
  if (frame - lastMenuPressFrame_ >= 30 && frame % 15 == 0) {
    for (const char* name : kPressThrough) {
      ui::Button* button = Shown(app, name);
      if (!button) {
        // Found by the name's text: no string made for a button that is not up (most frames).
        if (auto gone = shownSince_.find(std::string_view(name)); gone != shownSince_.end()) shownSince_.erase(gone);
        continue;
      }
      auto [it, fresh] = shownSince_.emplace(name, frame);
      if (fresh || frame - it->second < kReadFrames) continue;
      shownSince_.erase(it);
      if (onPress) onPress(name);
      button->Click();
      lastMenuPressFrame_ = frame;
      return;
    }
  }
  if (frame < busyUntilFrame_) return;
  Scene* scene = app.Scenes().ActiveScene();
  GameManager* gm = scene ? scene->FindComponent<GameManager>() : nullptr;
  if (!gm || !gm->IsActiveAndEnabled() || gm->gameOver || !GameManager::playerAlive) return;

  // A readied throw waits for its swipe with time nearly stopped: aim it at once.
  if (gm->powerupDirInputEnabled) return Strike(app, frame, AimDirection(*gm), now);
  // The perfect player spends the equipped power when the field fills up.
  if (mode_ == AutoplayMode::Perfect && gm->equippedPowerUsesLeft > 0 && PlayerObjectControl::hasControl &&
      OnField(*gm) >= 3) {
    if (ui::Button* power = Shown(app, "ExecuteActivePower")) {
      if (onPress) onPress("ExecuteActivePower");
      power->Click();
      busyUntilFrame_ = frame + 2;
      return;
    }
  }
  // A pickup is caught when its lane has nobody to strike right now.
  if (mode_ != AutoplayMode::Random && GameManager::powerSpawned && PlayerObjectControl::hasControl &&
      gm->powerSpawnDir >= 1 && gm->powerSpawnDir <= 4) {
    const EnemyRoughScript* e = LaneEnemy(*gm, gm->powerSpawnDir - 1);
    const int k = e && !e->enemyDead ? static_cast<int>(e->enemyState) : 0;
    if (k != 2 && k != 3) return Strike(app, frame, gm->powerSpawnDir, now);
  }

  // Planned strikes (human mode) come due.
  for (auto it = planned_.begin(); it != planned_.end(); ++it) {
    if (it->frame <= frame) {
      int dir = it->dir;
      planned_.erase(it);
      Strike(app, frame, dir, now);
      return;
    }
  }

  for (int lane = 0; lane < 4; ++lane) {
    EnemyRoughScript* e = LaneEnemy(*gm, lane);
    if (!e || e->enemyDead) continue;
    int k = static_cast<int>(e->enemyState);
    bool killable = e->killable == 1;
    switch (mode_) {
      case AutoplayMode::Perfect:
        // Every perfect window, the guarded ones of a boss too: left unanswered, their blow lands.
        if (k == 3) return Strike(app, frame, lane + 1, now);
        break;
      case AutoplayMode::Swing:
        if (k == 2 && killable) return Strike(app, frame, lane + 1, now);
        break;
      case AutoplayMode::Human: {
        // A person reacts to the swing window opening, 180 to 350 ms later, and now and then
        // picks the wrong lane.
        bool alreadyPlanned = false;
        for (const Planned& p : planned_) alreadyPlanned |= p.dir == lane + 1;
        if (k == 2 && !alreadyPlanned && planned_.empty()) {
          int reactionFrames = random_.Range(11, 22);  // 180..350 ms at 60 fps
          int dir = lane + 1;
          if (random_.Range(0, 100) < 6) dir = (dir % 4) + 1;
          planned_.push_back({frame + reactionFrames, dir});
        }
        break;
      }
      case AutoplayMode::Random:
        if (random_.Range(0, 40) == 0) return Strike(app, frame, random_.Range(1, 5), now);
        return;
      case AutoplayMode::Off: return;
    }
  }
}

}  // namespace iaido::app
