#pragma once
// The live profile and the component that loads, resets and saves it.
//
// The profile is class-wide: every counter, record, unlock and setting that outlives a run is a
// static field here, read and written directly by the battle, the results screen, the menu, the
// shop, the achievements and the shrine views. A save writes whatever these fields hold then.
//
// Before the first load or reset the fields hold zero, false and empty containers (except
// lvlLPThreshold, 3000). After a load or reset the power-count, tutorial and achievement arrays
// hold their full lengths and the two shop lists have equal length.
//
// The one DataManagerScript of the game scene loads the profile and then the shrine file when it
// is created; other screens call SaveData / SaveShrineData on it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/progress/ProfileFields.h"
#include "game/progress/Shrine.h"

namespace iaido {

class References;

class GameManager;
class MainMenuManager;
class StoreManager;

class DataManagerScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int32_t kDefaultLvlLPThreshold = 3000;
  static constexpr float kDefaultGlobalDiff = 0.5f;
  static constexpr float kDefaultDifficultyModifier = 1.0f;
  static constexpr int32_t kTutorialCount = 15;
  static constexpr int32_t kActivePowerKinds = 4;
  static constexpr int32_t kPassivePowerKinds = 3;
  // The most shrines the collection keeps (the shrine builder inserts by LP and drops the 51st).
  static constexpr int32_t kMaxShrines = 50;
  // Bounds a load keeps a profile within, so that every profile the game holds saves within the
  // read limit: an array (tutorial flags, achievement levels, power counts, kills per kind) keeps
  // at most kMaxArrayEntries entries, room for a later build's additions; the shop lists keep
  // each id once, every item the shop sells and at most kMaxUnknownShopRecords others (a later
  // build's items). A shrine keeps one kill count per enemy kind.
  static constexpr size_t kMaxArrayEntries = 256;
  static constexpr size_t kMaxUnknownShopRecords = 1024;

  // ---- Class-wide profile fields ----
  // LP unit of the level curve; 3000, never stored.
  static inline int32_t lvlLPThreshold = kDefaultLvlLPThreshold;
  // The stored fields, one per line of IAIDO_PROFILE_FIELDS (ProfileRecord.h), which says what
  // each holds, what a reset gives it and the range a load keeps it in.
#define IAIDO_LIVE_FIELD(kind, live, ...) static inline ProfileLive<ProfileKind::kind> live{};
  IAIDO_PROFILE_FIELDS(IAIDO_LIVE_FIELD)
#undef IAIDO_LIVE_FIELD
  // The last run's kills per enemy kind; never stored.
  static inline std::vector<int32_t> sessionKills;
  static inline std::vector<Shrine> shrineList;  // highest shrineLP first, at most 50

  // Puts every class-wide field back to its process-start value (tests; one fixture calls it).
  static void ResetStatics();

  // ---- Level curve ----
  // Level L runs from threshold*L*(L-1)/2 LP (inclusive) to threshold*L*(L+1)/2 (exclusive),
  // the products and the halving in wrapping 32-bit integer arithmetic, as the menu and the
  // shrine builder compute them.
  static int32_t LevelStartLP(int32_t level, int32_t threshold = lvlLPThreshold);
  static int32_t LevelEndLP(int32_t level, int32_t threshold = lvlLPThreshold);
  // The level whose span holds lp (1 for anything below the first threshold). The curve stops
  // at the last level whose end still fits in 32 bits: that level holds every LP above it.
  static int32_t LevelForLP(int32_t lp, int32_t threshold = lvlLPThreshold);

  // ---- Instance: references set in the scene ----
  MainMenuManager* mainMenuMgr = nullptr;  // its cards fix the achievement array's length
  StoreManager* storeManager = nullptr;
  GameManager* gameMgr = nullptr;  // its enemyArray fixes a fresh per-enemy kill array's length

  // Calls into the menu and the store. The scene wiring binds them to MainMenuManager and
  // StoreManager (main menu: SetStats, SetupAchievements, SortAchievements, HideShrineButton,
  // HideAchievementsButton; shop: SetupStoreLists, SetupStoreDisplay). An unbound hook does
  // nothing.
  std::function<void(int32_t prevlp, int32_t prevcrystal)> setStats;
  std::function<void()> setupAchievements;
  std::function<void()> sortAchievements;
  std::function<void()> hideShrineButton;
  std::function<void()> hideAchievementsButton;
  std::function<void()> setupStoreLists;
  std::function<void()> setupStoreDisplay;
  // Counts read from the scene: the session controller's enemyArray and the menu's achievement
  // cards. The scene wiring binds them; unbound, the counts below are used.
  std::function<int32_t()> enemyKindCount;
  // Whether the shop sells an item of that id (its catalogue); unbound, no id is known.
  std::function<bool(int32_t id)> sellsItem;
  std::function<int32_t()> achievementCardCount;
  static constexpr int32_t kFallbackEnemyKinds = 18;
  static constexpr int32_t kFallbackAchievementCards = 0;

  // ---- Operations ----
  // Reads the profile file into the class-wide fields, upgrading older profiles, or resets when
  // there is no usable profile. Then sets up the achievement cards and the store lists.
  void LoadData();
  // Reads the shrine file into shrineList; a missing file keeps the current list.
  void LoadShrineData();
  // Every stored field to its default, then writes the shrine file and the profile file.
  void ResetData();
  // The player's reset from the settings screen: every stored field to its default and both
  // files written as one step, the old files kept aside first ("<name>.damaged-<n>"). When the
  // old files cannot be kept aside nothing changes (false).
  bool ResetProgress();
  // The daily run's starting values (DailyRun): every field as a fresh profile has it, but the
  // looks (gender, skin, weapon, shrine base and style, and the shop's records of what is owned
  // and equipped) as the player has them, and every tutorial done. Nothing is written.
  void UseDailyStartingValues();
  // Writes the profile file.
  void SaveData();
  // Writes the shrine file.
  void SaveShrineData();
  // The end of a run: the shrine file and the profile written as one step (SaveSystem::SavePair),
  // so a game killed between the two writes never keeps the run without its shrine.
  void SaveRunEnd();

 protected:
  void OnCreate() override;

 private:
  // Every stored field to its value after a reset (the last run's figures are kept).
  void ResetFields();
  // What a load brings in, kept to what the game itself can produce (one log line per field).
  void KeepInBounds(PlayerData& data) const;
  int32_t EnemyKindCount() const;
  int32_t AchievementCardCount() const;
  int32_t LengthOf(ProfileFields::Length length) const;
};

}  // namespace iaido
