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

  // ---- Class-wide profile fields, in declaration order ----
  // What the profile file stores of them, and what a reset gives them: ProfileFields.
  // LP unit of the level curve; 3000, never stored.
  static inline int32_t lvlLPThreshold = kDefaultLvlLPThreshold;
  static inline int32_t runCount = 0;  // finished runs; also the id of the newest shrine
  static inline int32_t totalLP = 0;
  static inline int32_t sessionLP = 0;  // LP of the last run until the menu has shown it
  static inline int32_t playerLevel = 0;
  static inline int32_t bestLP = 0;
  static inline int32_t totalCrystal = 0;
  // Crystals of the last run until the menu has shown them.
  static inline int32_t sessionCrystal = 0;
  static inline int32_t equippedPowerActive = 0;   // 0 none, else 1-based into activePowerCount
  static inline int32_t equippedPowerPassive = 0;  // 0 none, else 1-based into passivePowerCount
  static inline int32_t playerGender = 0;          // 0 male, 1 female
  static inline int32_t playerSkin = 0;
  static inline int32_t playerWeapon = 0;
  static inline int32_t shrinBaseMaterial = 0;
  static inline int32_t shrineStyle = 0;
  static inline int32_t totalKills = 0;
  static inline int32_t bestRunNumber = 0;
  static inline int32_t reviewRequestNumber = 0;
  // The last run's kills per enemy kind; never stored.
  static inline std::vector<int32_t> sessionKills;
  static inline std::vector<int32_t> perEnemyTotalKills;  // empty when a stored profile had none
  static inline std::vector<int32_t> activePowerCount;    // 4 entries once loaded
  static inline std::vector<int32_t> passivePowerCount;   // 3 entries once loaded
  static inline std::vector<int32_t> achievementArray;    // indexed by the card's cardID
  static inline std::vector<bool> tutorialCompletion;     // at least 15 entries once loaded
  static inline float globalDiff = 0.0f;
  static inline float sessionDifficultyLevelModifier = 0.0f;
  static inline float timeplayed = 0.0f;  // unscaled seconds over all runs
  static inline bool restartButtonPressed = false;
  static inline std::vector<Shrine> shrineList;  // highest shrineLP first, at most 50
  static inline std::vector<int32_t> shopDataID;
  static inline std::vector<int32_t> shopDataStatus;  // same length as shopDataID
  static inline int32_t bestPerfectCount = 0;
  static inline int32_t bestKillCount = 0;
  static inline int32_t kunaiUseCounter = 0;
  static inline int32_t shurikenUseCounter = 0;
  static inline int32_t bombUseCounter = 0;
  static inline int32_t lightningUseCounter = 0;
  static inline int32_t shieldUseCounter = 0;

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
  // Writes the profile file.
  void SaveData();
  // Writes the shrine file.
  void SaveShrineData();

 protected:
  void OnCreate() override;

 private:
  int32_t EnemyKindCount() const;
  int32_t AchievementCardCount() const;
  int32_t LengthOf(ProfileFields::Length length) const;
};

}  // namespace iaido
