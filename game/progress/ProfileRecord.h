#pragma once
// The profile record, declared once. Every field of the live profile that the profile file
// stores is one line of IAIDO_PROFILE_FIELDS, in the order the file stores them:
//
//   X(KIND, live field, file member, value after a reset, lowest, highest, reset length, load length)
//
// From it come the class-wide fields of DataManagerScript (one `static inline` each, holding the
// type's zero until the first load or reset), the members of PlayerData (the record a save builds
// and a load reads), and ProfileFields::All(), which the save layout, the reset, the load (with
// its padding and clamps) and the harness dump walk.
//
// KIND: Int32, LastRun (an Int32 figure of the last run, which waits for the menu across a reset),
// Single, Boolean, IntArray, BoolArray, IntList (a generic list of Int32 in the file).
// Lowest and highest bound what the game itself can produce (for an array or a list: each entry);
// a loaded value outside them is brought inside with one log line per field. Lengths (ProfileLength)
// say how long a reset makes an array and the fewest entries a load leaves in it.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace iaido {

enum class ProfileKind { Int32, LastRun, Single, Boolean, IntArray, BoolArray, IntList };

// How long a reset makes an array, and the fewest entries a load leaves in it (older profiles are
// padded with zeros).
enum class ProfileLength { None, Tutorials, ActivePowers, PassivePowers, EnemyKinds, AchievementCards };

template <ProfileKind K>
struct ProfileKindTypes;
template <>
struct ProfileKindTypes<ProfileKind::Int32> {
  using Live = int32_t;
  using Record = int32_t;
};
template <>
struct ProfileKindTypes<ProfileKind::LastRun> : ProfileKindTypes<ProfileKind::Int32> {};
template <>
struct ProfileKindTypes<ProfileKind::Single> {
  using Live = float;
  using Record = float;
};
template <>
struct ProfileKindTypes<ProfileKind::Boolean> {
  using Live = bool;
  using Record = bool;
};
// An absent array or list (a null in the file, as older builds wrote) is std::nullopt in the
// record, so loading can tell it from an empty one.
template <>
struct ProfileKindTypes<ProfileKind::IntArray> {
  using Live = std::vector<int32_t>;
  using Record = std::optional<std::vector<int32_t>>;
};
template <>
struct ProfileKindTypes<ProfileKind::IntList> : ProfileKindTypes<ProfileKind::IntArray> {};
template <>
struct ProfileKindTypes<ProfileKind::BoolArray> {
  using Live = std::vector<bool>;
  using Record = std::optional<std::vector<bool>>;
};

template <ProfileKind K>
using ProfileLive = typename ProfileKindTypes<K>::Live;
template <ProfileKind K>
using ProfileRecordType = typename ProfileKindTypes<K>::Record;

namespace profile_bounds {
inline constexpr double kMaxInt = std::numeric_limits<int32_t>::max();
// The highest level the level curve reaches (DataManagerScript::LevelForLP): the first level whose
// end product, L * (L + 1) * threshold, no longer fits in 32 bits holds every LP above it.
constexpr int32_t MaxLevel(int64_t threshold) {
  int64_t level = 1;
  while (level * (level + 1) * threshold <= std::numeric_limits<int32_t>::max()) ++level;
  return static_cast<int32_t>(level);
}
inline constexpr double kMaxLevel = MaxLevel(3000);
inline constexpr double kMaxSeconds = std::numeric_limits<float>::max();
}  // namespace profile_bounds

// clang-format off
#define IAIDO_PROFILE_FIELDS(X)                                                                                  \
  /* finished runs; also the id of the newest shrine */                                                         \
  X(Int32, runCount, runCount, 0, 0, profile_bounds::kMaxInt, None, None)                                        \
  /* LP summed over all runs; decides the player level */                                                       \
  X(Int32, totalLP, totalLP, 0, 0, profile_bounds::kMaxInt, None, None)                                          \
  /* the player level as last shown by the menu */                                                              \
  X(Int32, playerLevel, playerLevel, 1, 0, profile_bounds::kMaxLevel, None, None)                                \
  X(Int32, bestLP, bestLP, 0, 0, profile_bounds::kMaxInt, None, None)                                            \
  /* the crystal balance */                                                                                     \
  X(Int32, totalCrystal, totalCrystal, 0, 0, profile_bounds::kMaxInt, None, None)                                \
  /* LP and crystals of the last run until the menu has shown them */                                           \
  X(LastRun, sessionLP, previousSessionLP, 0, 0, profile_bounds::kMaxInt, None, None)                            \
  X(LastRun, sessionCrystal, previousSessionCrystal, 0, 0, profile_bounds::kMaxInt, None, None)                  \
  /* the runCount of the run that set bestLP */                                                                 \
  X(Int32, bestRunNumber, bestRunNumber, 0, 0, profile_bounds::kMaxInt, None, None)                              \
  X(Int32, reviewRequestNumber, reviewRequestNumber, 0, 0, profile_bounds::kMaxInt, None, None)                  \
  /* difficulty carried into the next run: 0.9, 0.5 or 0 after a run */                                         \
  X(Single, globalDiff, globalDiff, 0.5, 0, 0.9, None, None)                                                     \
  /* difficulty modifier read when a battle starts (a stored 0 is read as 1); it scales the perfect window */  \
  X(Single, sessionDifficultyLevelModifier, sessionDifficultyLevelModifier, 1.0, 0, 2.0, None, None)             \
  /* unscaled seconds of play over all runs */                                                                  \
  X(Single, timeplayed, timeplayed, 0, 0, profile_bounds::kMaxSeconds, None, None)                               \
  /* the results screen's restart was used: the reloaded menu starts the next run */                            \
  X(Boolean, restartButtonPressed, restartButtonPressed, 0, 0, 1, None, None)                                    \
  /* 0 male, 1 female */                                                                                        \
  X(Int32, playerGender, equippedGender, 0, 0, 1, None, None)                                                    \
  X(Int32, playerSkin, equippedSkin, 0, 0, profile_bounds::kMaxInt, None, None)                                  \
  X(Int32, shrinBaseMaterial, equippedShrineBaseMat, 0, 0, profile_bounds::kMaxInt, None, None)                  \
  X(Int32, playerWeapon, equippedWeapon, 0, 0, profile_bounds::kMaxInt, None, None)                              \
  X(Int32, shrineStyle, equippedShrineStyle, 0, 0, profile_bounds::kMaxInt, None, None)                          \
  /* 0 none, else 1-based into activePowerCount / passivePowerCount */                                          \
  X(Int32, equippedPowerActive, equippedPowerActive, 0, 0, 4, None, None)                                        \
  X(Int32, equippedPowerPassive, equippedPowerPassive, 0, 0, 3, None, None)                                      \
  /* kills over all runs (the sum of perEnemyTotalKills) */                                                     \
  X(Int32, totalKills, totalKills, 0, 0, profile_bounds::kMaxInt, None, None)                                    \
  /* kills per enemy kind; taken as stored when loaded (the end of a run sizes it) */                           \
  X(IntArray, perEnemyTotalKills, perEnemyTotalKills, 0, 0, profile_bounds::kMaxInt, EnemyKinds, None)           \
  /* owned uses of each power */                                                                                \
  X(IntArray, activePowerCount, activePowerCount, 0, 0, profile_bounds::kMaxInt, ActivePowers, ActivePowers)     \
  X(IntArray, passivePowerCount, passivePowerCount, 0, 0, profile_bounds::kMaxInt, PassivePowers, PassivePowers) \
  /* the level of each achievement card, indexed by the card's cardID */                                        \
  X(IntArray, achievementArray, achievementArray, 0, 0, profile_bounds::kMaxInt, AchievementCards,               \
    AchievementCards)                                                                                            \
  /* which battle tutorials were completed */                                                                   \
  X(BoolArray, tutorialCompletion, tutorialCompletion, 0, 0, 1, Tutorials, Tutorials)                            \
  X(Int32, bestPerfectCount, bestPerfectCount, 0, 0, profile_bounds::kMaxInt, None, None)                        \
  X(Int32, bestKillCount, bestKillCount, 0, 0, profile_bounds::kMaxInt, None, None)                              \
  X(Int32, kunaiUseCounter, kunaiUseCounter, 0, 0, profile_bounds::kMaxInt, None, None)                          \
  X(Int32, shurikenUseCounter, shurikenUseCounter, 0, 0, profile_bounds::kMaxInt, None, None)                    \
  X(Int32, bombUseCounter, bombUseCounter, 0, 0, profile_bounds::kMaxInt, None, None)                            \
  X(Int32, lightningUseCounter, lightningUseCounter, 0, 0, profile_bounds::kMaxInt, None, None)                  \
  /* deaths absorbed by the shield */                                                                           \
  X(Int32, shieldUseCounter, shieldUseCounter, 0, 0, profile_bounds::kMaxInt, None, None)                        \
  /* shop item ids with a recorded status, and the status at the same position (same length) */                 \
  X(IntList, shopDataID, shopDataID, 0, -profile_bounds::kMaxInt - 1, profile_bounds::kMaxInt, None, None)       \
  X(IntList, shopDataStatus, shopDataStatus, 0, 0, 3, None, None)
// clang-format on

}  // namespace iaido
