#include "app/HarnessDump.h"

#include "engine/app/Application.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"

namespace iaido::app {

namespace {

using nlohmann::json;

GameManager* FindGameManager(Application& app) {
  Scene* scene = app.Scenes().ActiveScene();
  return scene ? scene->FindComponent<GameManager>() : nullptr;
}

json BoolArray(const std::vector<bool>& v) {
  json a = json::array();
  for (bool b : v) a.push_back(b);
  return a;
}

json GameManagerJson(GameManager* gm) {
  json j;
  j["currentEnemyStatus"] = GameManager::currentEnemyStatus;
  j["playerAlive"] = GameManager::playerAlive;
  j["killerEnemyType"] = GameManager::killerEnemyType;
  j["killerEnemyDir"] = GameManager::killerEnemyDir;
  j["killerEnemyState"] = GameManager::killerEnemyState;
  j["enemyReadyCount"] = GameManager::enemyReadyCount;
  j["bossShakeOn"] = GameManager::bossShakeOn;
  j["spawnedPowerType"] = GameManager::spawnedPowerType;
  j["powerSpawned"] = GameManager::powerSpawned;
  j["blockedDir"] = GameManager::blockedDir;
  j["shakeOn"] = GameManager::shakeOn;
  j["killCount"] = GameManager::killCount;
  j["global_diff_scale"] = GameManager::global_diff_scale;
  j["flashON"] = GameManager::flashON;
  j["lpScore"] = GameManager::lpScore;
  j["bossFight"] = GameManager::bossFight;
  j["bossAlive"] = GameManager::bossAlive;
  j["aggroDeath"] = GameManager::aggroDeath;
  if (!gm) return j;
  j["difficulty_Level"] = gm->difficulty_Level;
  j["waveNumber"] = gm->waveNumber;
  j["LPLeft"] = gm->LPLeft;
  j["tempLPLeft"] = gm->tempLPLeft;
  j["maxEnemyCount"] = gm->maxEnemyCount;
  j["perfectCount"] = gm->perfectCount;
  j["maxPerfectCount"] = gm->maxPerfectCount;
  j["gameOver"] = gm->gameOver;
  j["gamespeed"] = gm->gamespeed;
  j["killArray"] = gm->killArray;
  j["lpCheckPoint"] = gm->lpCheckPoint;
  j["prevLPCheckpoint"] = gm->prevLPCheckpoint;
  j["powerUpPoints"] = gm->powerUpPoints;
  j["powerUPNextGoal"] = gm->powerUPNextGoal;
  j["powerUpLevel"] = gm->powerUpLevel;
  j["shieldCount"] = gm->shieldCount;
  j["equippedPower"] = gm->equippedPower;
  j["equippedPowerUsesLeft"] = gm->equippedPowerUsesLeft;
  j["crystalReviveCost"] = gm->crystalReviveCost;
  j["adReviveChancesLeft"] = gm->adReviveChancesLeft;
  j["fixedEnemyType"] = gm->fixedEnemyType;
  j["endgameModifier"] = gm->endgameModifier;
  j["nextSpawnTime"] = gm->nextSpawnTime;
  j["lastSpawnTime"] = gm->lastSpawnTime;
  json lanes = json::array();
  for (SceneObject* e : gm->currentEnemy) {
    EnemyRoughScript* enemy = e && !e->IsDestroyed() ? e->GetComponentInChildren<EnemyRoughScript>() : nullptr;
    if (!enemy) {
      lanes.push_back(nullptr);
      continue;
    }
    lanes.push_back({{"enemyState", enemy->enemyState},
                     {"enemyDiff", enemy->enemyDiff},
                     {"enemyType", enemy->enemyType},
                     {"killable", enemy->killable},
                     {"enemyDead", enemy->enemyDead},
                     {"enemySnipable", enemy->enemySnipable},
                     {"enemyStartTime", enemy->enemyStartTime}});
  }
  j["lanes"] = lanes;
  return j;
}

json PlayerJson() {
  return {{"playerDir", PlayerObjectControl::playerDir},
          {"playerLastDir", PlayerObjectControl::playerLastDir},
          {"playerState", PlayerObjectControl::playerState},
          {"playerLastState", PlayerObjectControl::playerLastState},
          {"hasControl", PlayerObjectControl::hasControl}};
}

json ProfileJson() {
  using D = DataManagerScript;
  json shrines = json::array();
  for (const Shrine& s : D::shrineList)
    shrines.push_back({{"shrineID", s.shrineID},
                       {"shrineLP", s.shrineLP},
                       {"shrineLevel", s.shrineLevel},
                       {"shrineGender", s.shrineGender},
                       {"shrineSkin", s.shrineSkin},
                       {"shrineWeapon", s.shrineWeapon},
                       {"shrineBaseMaterial", s.shrineBaseMaterial},
                       {"shrineStyle", s.shrineStyle},
                       {"shrineEnemyKills", s.shrineEnemyKills}});
  return {{"lvlLPThreshold", D::lvlLPThreshold},
          {"runCount", D::runCount},
          {"totalLP", D::totalLP},
          {"sessionLP", D::sessionLP},
          {"playerLevel", D::playerLevel},
          {"bestLP", D::bestLP},
          {"totalCrystal", D::totalCrystal},
          {"sessionCrystal", D::sessionCrystal},
          {"equippedPowerActive", D::equippedPowerActive},
          {"equippedPowerPassive", D::equippedPowerPassive},
          {"playerGender", D::playerGender},
          {"playerSkin", D::playerSkin},
          {"playerWeapon", D::playerWeapon},
          {"shrinBaseMaterial", D::shrinBaseMaterial},
          {"shrineStyle", D::shrineStyle},
          {"totalKills", D::totalKills},
          {"bestRunNumber", D::bestRunNumber},
          {"reviewRequestNumber", D::reviewRequestNumber},
          {"sessionKills", D::sessionKills},
          {"perEnemyTotalKills", D::perEnemyTotalKills},
          {"activePowerCount", D::activePowerCount},
          {"passivePowerCount", D::passivePowerCount},
          {"achievementArray", D::achievementArray},
          {"tutorialCompletion", BoolArray(D::tutorialCompletion)},
          {"globalDiff", D::globalDiff},
          {"sessionDifficultyLevelModifier", D::sessionDifficultyLevelModifier},
          {"timeplayed", D::timeplayed},
          {"restartButtonPressed", D::restartButtonPressed},
          {"shrineList", shrines},
          {"shopDataID", D::shopDataID},
          {"shopDataStatus", D::shopDataStatus},
          {"bestPerfectCount", D::bestPerfectCount},
          {"bestKillCount", D::bestKillCount},
          {"kunaiUseCounter", D::kunaiUseCounter},
          {"shurikenUseCounter", D::shurikenUseCounter},
          {"bombUseCounter", D::bombUseCounter},
          {"lightningUseCounter", D::lightningUseCounter},
          {"shieldUseCounter", D::shieldUseCounter}};
}

}  // namespace

const char* ScreenName(Application& app) {
  Scene* scene = app.Scenes().ActiveScene();
  if (!scene) return "none";
  if (scene->BuildIndex() == 0) return "loading";
  GameManager* gm = scene->FindComponent<GameManager>();
  if (gm && gm->IsActiveAndEnabled()) return gm->gameOver ? "gameover" : "battle";
  return "menu";
}

json DumpState(Application& app) {
  const Clock& clock = app.GetClock();
  json j;
  j["frame"] = clock.FrameCount();
  j["time"] = clock.Time();
  j["unscaledTime"] = clock.UnscaledTime();
  j["timeScale"] = clock.TimeScale();
  j["screen"] = ScreenName(app);
  j["GameManager"] = GameManagerJson(FindGameManager(app));
  j["PlayerObjectControl"] = PlayerJson();
  j["DataManagerScript"] = ProfileJson();
  j["TutorialManagerScript"] = {{"tutorialOn", TutorialManagerScript::tutorialOn}};
  return j;
}

}  // namespace iaido::app
