/*
 * Turns the state of the running game into one JSON object. DumpState is the entry point: it reads
 * the clock, then calls one helper per topic and stores each result under its own key. The helpers
 * look components up in the active scene at the moment of the call and also read class-wide
 * fields, so a dump is a snapshot of that moment. A missing scene or component becomes JSON null
 * or a shorter object instead of an error. The helpers only read game state; the one step that
 * depends on order is in DumpState, where the achievements go into the store entry after it is
 * assigned.
 */
#include "app/HarnessDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/menu/AdManagerScript.h"
#include "game/menu/MainMenuManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/AchievementCard.h"
#include "game/progress/DailyResultsScript.h"
#include "game/progress/DailyRun.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/progress/ProfileFields.h"
#include "game/settings/GameSettings.h"
#include "game/shop/ShopListScript.h"
#include "game/shop/StoreItemDisplay.h"
#include "game/shop/StoreManager.h"
#include "game/shrines/ShrineCollectionManagerScript.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/shrines/ZenGardenShrineManagerScript.h"

namespace iaido::app {

namespace {

using nlohmann::json;

// Null when no scene is active or the scene has no GameManager. GameManagerJson and PlayerJson
// both accept that null.
GameManager* FindGameManager(Application& app) {
  Scene* scene = app.Scenes().ActiveScene();
  return scene ? scene->FindComponent<GameManager>() : nullptr;
}

// A vector<bool> hands out packed-bit proxies, so each element is copied into a plain bool before
// it goes into the array. Order is kept, and an empty vector gives an empty array, not null.
json BoolArray(const std::vector<bool>& v) {
  json a = json::array();
  for (bool b : v) a.push_back(b);
  return a;
}

// The session controller's dumped fields, class-wide and per instance, under the game's names.
struct DumpedField {
  const char* name;
  bool perInstance;  // read from the scene's GameManager, when there is one
  // May be called with a null gm only when perInstance is false.
  json (*read)(const GameManager* gm);
};

// Member is either a pointer to an instance member or, for a static field, an ordinary pointer.
// One reader is instantiated per field, so the table can hold plain function pointers.
template <auto Member>
json ReadField(const GameManager* gm) {
  // The choice has to be made at compile time: gm->*Member does not compile for an ordinary
  // pointer, nor *Member for a member pointer.
  if constexpr (std::is_member_object_pointer_v<decltype(Member)>) {
    return json(gm->*Member);
  } else {
    // A static field is read without touching gm, which is why these rows work with no GameManager
    // in the scene.
    return json(*Member);
  }
}

// The flag and the reader both come from the type of the same pointer, so they cannot disagree. If
// a field changes between static and instance, its row here needs no edit.
template <auto Member>
constexpr DumpedField Field(const char* name) {
  return {name, std::is_member_object_pointer_v<decltype(Member)>, &ReadField<Member>};
}

// The macro list expands to one row per static field, with the field's name as the JSON key; its
// type and start arguments are dropped here. A static added to that list therefore shows up in the
// dump by itself, while an instance field needs a row of its own below.
const DumpedField kGameManagerFields[] = {
#define IAIDO_DUMP_STATIC(type, name, start) Field<&GameManager::name>(#name),
    IAIDO_GAME_MANAGER_STATICS(IAIDO_DUMP_STATIC)
#undef IAIDO_DUMP_STATIC
        Field<&GameManager::difficulty_Level>("difficulty_Level"),
    Field<&GameManager::waveNumber>("waveNumber"),
    Field<&GameManager::LPLeft>("LPLeft"),
    Field<&GameManager::tempLPLeft>("tempLPLeft"),
    Field<&GameManager::maxEnemyCount>("maxEnemyCount"),
    Field<&GameManager::perfectCount>("perfectCount"),
    Field<&GameManager::maxPerfectCount>("maxPerfectCount"),
    Field<&GameManager::gameOver>("gameOver"),
    Field<&GameManager::gamespeed>("gamespeed"),
    Field<&GameManager::killArray>("killArray"),
    Field<&GameManager::lpCheckPoint>("lpCheckPoint"),
    Field<&GameManager::prevLPCheckpoint>("prevLPCheckpoint"),
    Field<&GameManager::powerUpPoints>("powerUpPoints"),
    Field<&GameManager::powerUPNextGoal>("powerUPNextGoal"),
    Field<&GameManager::powerUpLevel>("powerUpLevel"),
    Field<&GameManager::shieldCount>("shieldCount"),
    Field<&GameManager::equippedPower>("equippedPower"),
    Field<&GameManager::equippedPowerUsesLeft>("equippedPowerUsesLeft"),
    Field<&GameManager::powerSpawnDir>("powerSpawnDir"),
    Field<&GameManager::powerupDirInputEnabled>("powerupDirInputEnabled"),
    Field<&GameManager::crystalReviveCost>("crystalReviveCost"),
    Field<&GameManager::adReviveChancesLeft>("adReviveChancesLeft"),
    Field<&GameManager::adRunning>("adRunning"),
    Field<&GameManager::bonusCrystals>("bonusCrystals"),
    Field<&GameManager::sessionDuration>("sessionDuration"),
    Field<&GameManager::fixedEnemyType>("fixedEnemyType"),
    Field<&GameManager::endgameModifier>("endgameModifier"),
    Field<&GameManager::nextSpawnTime>("nextSpawnTime"),
    Field<&GameManager::lastSpawnTime>("lastSpawnTime"),
};

json GameManagerJson(GameManager* gm) {
  json j;
  for (const DumpedField& f : kGameManagerFields) {
    // First pass: the class-wide rows, which must stay readable while gm is null.
    if (!f.perInstance) j[f.name] = f.read(gm);
  }
  // Without a GameManager the object ends here: the instance keys and "lanes" are absent, not
  // null, so a reader has to test for the key.
  if (!gm) return j;
  for (const DumpedField& f : kGameManagerFields) {
    if (f.perInstance) j[f.name] = f.read(gm);
  }
  json lanes = json::array();
  // One entry is pushed per slot of currentEnemy, so an index in "lanes" is the same index in
  // currentEnemy. With an enemy only in slot 1 of three, the result is null, object, null.
  for (SceneObject* e : gm->currentEnemy) {
    // The destroyed test comes before the component lookup because a slot can still point at an
    // object already marked destroyed. An empty slot, a destroyed object and an object without the
    // script all end up as null.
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

// The class-wide fields, and what the battle samurai wears (null without the game scene).
json PlayerJson(const GameManager* gm) {
  // Null with no GameManager and also with a GameManager that has no player set; both worn fields
  // are then null, while the class-wide ones are still written.
  const PlayerObjectControl* samurai = gm ? gm->player : nullptr;
  return {{"playerDir", PlayerObjectControl::playerDir},
          {"playerLastDir", PlayerObjectControl::playerLastDir},
          {"playerState", PlayerObjectControl::playerState},
          {"playerLastState", PlayerObjectControl::playerLastState},
          {"hasControl", PlayerObjectControl::hasControl},
          {"wornSkin", samurai ? json(samurai->wornSkin) : json(nullptr)},
          {"wornWeapon", samurai ? json(samurai->wornWeapon) : json(nullptr)}};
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
  json j = {{"lvlLPThreshold", D::lvlLPThreshold}, {"sessionKills", D::sessionKills}, {"shrineList", shrines}};
  // Adds the fields listed in ProfileFields to the same object under their live names. The kind
  // decides which pointer of the field is valid to read. The switch has no default, so a new kind
  // needs a case here or its fields are silently left out of the dump.
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    switch (f.kind) {
      case ProfileFields::Kind::Int32: j[f.live] = *f.i32; break;
      case ProfileFields::Kind::Single: j[f.live] = *f.f32; break;
      case ProfileFields::Kind::Boolean: j[f.live] = *f.b; break;
      case ProfileFields::Kind::IntArray:
      case ProfileFields::Kind::IntList: j[f.live] = *f.ints; break;
      // Goes through BoolArray to turn the packed bits into plain booleans.
      case ProfileFields::Kind::BoolArray: j[f.live] = BoolArray(*f.bools); break;
    }
  }
  return j;
}

// The same lookup as FindGameManager for a chosen component type, null when either the scene or
// the component is missing.
template <class T>
T* FindIn(Application& app) {
  Scene* scene = app.Scenes().ActiveScene();
  return scene ? scene->FindComponent<T>() : nullptr;
}

// A null object counts as not shown, so callers can pass optional references unchecked.
bool Up(const SceneObject* o) { return o && o->ActiveInHierarchy(); }

json EndGameJson(Application& app) {
  EndGameManagerScript* end = FindIn<EndGameManagerScript>(app);
  if (!end) return nullptr;
  // adBonus is worked out from the current session crystals at dump time; bonusPaid is the stored
  // value.
  return {{"shown", Up(end->endgameUI)},
          {"newHighScore", Up(end->newhighScore)},
          {"adBonus", EndGameManagerScript::AdBonus(DataManagerScript::sessionCrystal)},
          {"bonusPaid", end->bonusPaid},
          {"reviewShown", Up(end->reviewScreen)},
          {"watchShown", Up(end->watchBtn)},
          {"saveReplayShown", Up(end->saveReplayBtn)}};
}

json AdManagerJson(Application& app) {
  AdManagerScript* ads = FindIn<AdManagerScript>(app);
  if (!ads) return nullptr;
  // With no ad object, loaded is false and not null.
  return {{"rewardType", ads->rewardType},
          {"rewardEarned", ads->rewardEarned.load()},
          {"loaded", ads->rewardedAd && ads->rewardedAd->IsLoaded()}};
}

}  // namespace

// Every achievement card of the scene, by cardID.
json AchievementsJson(Scene& scene) {
  std::vector<const AchievementCard*> cards;
  // The cast gives null for components of other types, so only the cards are collected.
  scene.ForEachComponent([&cards](Component& c) {
    if (auto* card = ComponentCast<AchievementCard>(&c)) cards.push_back(card);
  });
  // Makes the output independent of the scene's visiting order for distinct IDs. Cards that share
  // an ID keep their visiting order: 3, 1a, 1b becomes 1a, 1b, 3.
  std::stable_sort(cards.begin(), cards.end(),
                   [](const AchievementCard* a, const AchievementCard* b) { return a->cardID < b->cardID; });
  json a = json::array();
  for (const AchievementCard* c : cards) {
    a.push_back({{"cardID", c->cardID},
                 {"card_level", c->card_level},
                 {"nextMilestone", c->nextMilestone},
                 {"nextReward", c->nextReward},
                 {"progress", c->progress},
                 {"rewardAvailable", c->rewardAvailable}});
  }
  return a;
}

// The run number on each stand, or null for a hidden stand.
json StandsJson(const std::vector<ShrineSetupScript*>& stands) {
  json a = json::array();
  for (const ShrineSetupScript* s : stands) {
    // Looks at the stand's own active flag, not at its parents, so a stand inside a hidden parent
    // still reports its number. Hidden and missing stands keep their place as null: run 4, hidden,
    // run 7 gives 4, null, 7.
    if (s && s->Object().ActiveSelf()) {
      a.push_back(s->shrineID);
    } else {
      a.push_back(nullptr);
    }
  }
  return a;
}

json GalleryJson(Scene* scene) {
  auto* g = scene ? scene->FindComponent<ShrineCollectionManagerScript>() : nullptr;
  if (!g) return nullptr;
  return {{"shrineBases", StandsJson(g->shrineBases)}};
}

json GardenJson(Scene* scene) {
  auto* g = scene ? scene->FindComponent<ZenGardenShrineManagerScript>() : nullptr;
  if (!g) return nullptr;
  // A class-wide flag of the main menu, repeated in MenuJson.
  return {{"zenGardenMode", MainMenuManager::zenGardenMode},
          {"regionNumber", g->regionNumber},
          {"maxRegionCount", g->maxRegionCount},
          {"speedModifier", g->speedModifier},
          {"bottomLimit", g->bottomLimit},
          {"topLimit", g->topLimit},
          {"mainCamY", g->mainCam ? json(g->mainCam->LocalPosition().y) : json(nullptr)},
          {"shrineBases", StandsJson(g->shrineBases)}};
}

// What the stand-in notification service holds, in sending order.
json NotificationsJson(Application& app) {
  json a = json::array();
  for (const RecordedNotificationService::Pending& p : app.StandInServices().Notifications().Scheduled())
    a.push_back({{"title", p.notification.title},
                 {"text", p.notification.text},
                 {"fireTime", p.notification.fireTime.ToString()}});
  return a;
}

// Every card of the shop's four lists, list by list in display order; null without a shop.
json StoreJson(Scene* scene) {
  auto* store = scene ? scene->FindComponent<StoreManager>() : nullptr;
  if (!store) return nullptr;
  json cards = json::array();
  for (const ShopListScript* list :
       {store->charSkinShop, store->weaponShop, store->shrineSkinShop, store->shrineStyleShop}) {
    if (!list) continue;
    // Walks the child positions and skips those where Card returns null. Three children with no
    // card at the second give two entries, so an index in "cards" is not a child position;
    // identify a card by its itemID and cardType.
    for (int p = 0; p < list->Object().ChildCount(); ++p) {
      const StoreItemDisplay* c = list->Card(p);
      if (!c) continue;
      cards.push_back({{"itemID", c->itemID},
                       {"cardType", c->item.cardType},
                       {"cost", c->item.cost},
                       {"targetArrayIndex", c->itemConnectedPos},
                       {"itemStatus", c->itemStatus},
                       {"defaultItemStatus", c->defaultItemStatus}});
    }
  }
  return {{"cards", cards}};
}

bool PowersStoreOpen(Scene& scene) {
  const auto* store = scene.FindComponent<StoreManager>();
  return store && (Up(store->activeConsumablesScreen) || Up(store->passiveConsumablesScreen));
}

bool ShopOpen(Scene& scene) {
  // The lists hang in the shop's layer: the layer is up while the shop is.
  const auto* store = scene.FindComponent<StoreManager>();
  // charSkinShop stands for all the lists here. The layer is two parents up from it, and a missing
  // step on the way counts as closed.
  if (!store || !store->charSkinShop) return false;
  const SceneObject* viewport = store->charSkinShop->Object().Parent();
  return viewport && Up(viewport->Parent());
}

// Keeps a missing label (null) apart from a label whose text is empty (an empty string).
json TextOf(const ui::TextLabel* label) { return label ? json(label->text) : json(nullptr); }

json MenuJson(Scene* scene) {
  auto* m = scene ? scene->FindComponent<MainMenuManager>() : nullptr;
  if (!m) return nullptr;
  return {{"finalLP", m->finalLP},
          {"initLP", m->initLP},
          {"finalCrystal", m->finalCrystal},
          {"initCrystal", m->initCrystal},
          {"playerLvl", m->playerLvl},
          {"currentlvlLP", m->currentlvlLP},
          {"nextlvlLP", m->nextlvlLP},
          {"lpText", TextOf(m->lpText)},
          {"crystalText", TextOf(m->crystalText)},
          {"lvlText", TextOf(m->lvlText)},
          {"sessionLPText", TextOf(m->sessionLPText)},
          {"sessionCrystalText", TextOf(m->sessionCrystalText)},
          {"runCountText", TextOf(m->runCountText)},
          {"bestRunText", TextOf(m->bestRunText)},
          {"lpMeter", m->lpMeter ? json(m->lpMeter->fillAmount) : json(nullptr)},
          {"exitMenu", m->exitMenu},
          {"onMainMenu", m->onMainMenu},
          {"onAchievementScreen", m->onAchievementScreen},
          {"storeMode", m->storeMode},
          {"zenGardenMode", MainMenuManager::zenGardenMode},
          {"shrineButton", Up(m->shrineButton)},
          {"achievementsButton", Up(m->achievementsButton)},
          {"achievmentAvailableNotification", Up(m->achievmentAvailableNotification)}};
}

// Names one screen even when several conditions hold: the first match wins, so the order of the
// tests is the priority. Moving a test changes what the dump reports for overlapping screens.
const char* ScreenName(Application& app) {
  Scene* scene = app.Scenes().ActiveScene();
  if (!scene) return "none";
  if (scene->BuildIndex() == 0) return "loading";
  if (PowersStoreOpen(*scene)) return "powersStore";
  if (auto* menu = scene->FindComponent<MainMenuManager>()) {
    // The exit dialog is tested before the other menu states, so it is reported even when it is
    // open over one of them.
    if (menu->exitMenu) return "exitDialog";
    if (MainMenuManager::zenGardenMode) return "zenGarden";
    if (menu->onAchievementScreen) return "achievements";
    if (menu->storeMode) return "shop";
    if (menu->ShrineViewOpen()) return "shrineView";
  }
  GameManager* gm = scene->FindComponent<GameManager>();
  // Must precede the GameManager tests: with gameOver set and the end-game UI up, the answer is
  // "results", not "gameover".
  if (auto* end = scene->FindComponent<EndGameManagerScript>(); end && Up(end->endgameUI)) return "results";
  if (auto* daily = scene->FindComponent<DailyResultsScript>(); daily && daily->Shown()) return "dailyResults";
  if (gm && gm->IsActiveAndEnabled()) {
    // A finished run counts as a revive offer only while preEndGameObj is up; otherwise it is
    // "gameover".
    if (gm->gameOver && Up(gm->preEndGameObj)) return "reviveOffer";
    return gm->gameOver ? "gameover" : "battle";
  }
  // The fallback for a scene with no active GameManager and none of the states above.
  return "menu";
}

// The daily run: the date the game goes by (the daily run's while one is played, else today's by
// the local clock), its seed, the best result of that date in the records and the days in a row.
json DailyJson(Application& app) {
  const std::string date = DailyRun::Active() ? DailyRun::date : DailyRun::DateOf(app.GetServices().localClock->Now());
  // Loaded again through the app's files on each dump, so it shows what has been saved, not a
  // result still held in memory.
  const DailyRecords records = DailyRecords::Load(app.Files());
  // Stays null when the records hold no result for the date.
  json best = nullptr;
  if (const auto b = records.Best(date))
    best = {{"lp", b->lp}, {"kills", b->kills}, {"perfectStreak", b->perfectStreak}, {"frames", b->frames}};
  const ReplayService* replays = app.GetServices().replays;
  return {{"date", date},
          {"seed", DailyRun::Seed(date)},
          {"best", best},
          {"streak", records.Streak(date)},
          {"active", DailyRun::Active()},
          {"requested", replays && replays->DailyRequested()}};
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
  j["PlayerObjectControl"] = PlayerJson(FindGameManager(app));
  j["DataManagerScript"] = ProfileJson();
  j["EndGameManagerScript"] = EndGameJson(app);
  // Gives null for a missing replay service and for one of another class, and watchRequested is
  // then null, as it is when nothing is requested.
  auto* kept = dynamic_cast<KeptReplays*>(app.GetServices().replays);
  j["watchRequested"] = kept && kept->Requested() ? json(KeptReplayName(*kept->Requested())) : json(nullptr);
  j["AdManagerScript"] = AdManagerJson(app);
  j["TutorialManagerScript"] = {{"tutorialOn", TutorialManagerScript::tutorialOn}};
  j["ShrineCollectionManagerScript"] = GalleryJson(app.Scenes().ActiveScene());
  j["ZenGardenShrineManagerScript"] = GardenJson(app.Scenes().ActiveScene());
  // Has to run before the achievements are added at the end, since this assignment replaces the
  // whole entry. If the game scene has no shop, the null stored here becomes an object holding
  // only "achievements", because indexing a null JSON value by key turns it into an object.
  j["StoreManager"] = StoreJson(app.Scenes().ActiveScene());
  j["MainMenuManager"] = MenuJson(app.Scenes().ActiveScene());
  j["notifications"] = NotificationsJson(app);
  j["daily"] = DailyJson(app);
  const Settings& s = GameSettings::current;
  // The volumes are written unscaled under keys without the Percent suffix: a setting of 80
  // appears as 80, not 0.8.
  j["settings"] = {
      {"musicVolume", s.musicVolumePercent}, {"effectsVolume", s.effectsVolumePercent}, {"haptics", s.haptics},
      {"reduceFlashes", s.reduceFlashes},    {"reduceShaking", s.reduceShaking},        {"leftHanded", s.leftHanded}};
  // The achievement cards go with the store's other cards, in the game scene only.
  if (Scene* scene = app.Scenes().ActiveScene(); scene && scene->BuildIndex() == 1)
    j["StoreManager"]["achievements"] = AchievementsJson(*scene);
  return j;
}

}  // namespace iaido::app
