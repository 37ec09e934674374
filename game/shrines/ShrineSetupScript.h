#pragma once
// The shrine builder: the component on every shrine of the scene. A shrine is a small statue for
// one finished run: the player's figure with the player's weapon on a base of the chosen
// material, topped by the chosen decoration, flanked by two crystal stacks whose height records
// the run's kills per enemy kind.
//
// It builds a shrine after a run from the live profile (PostRunShrineSetup, which also enters the
// run into the profile's shrine list and presents the shrine with a pop-in and an endless slow
// spin), or from a stored record (BasicShrineSetup, the gallery and the garden). The shop's
// preview shrine changes its base, decoration and figure through the Update operations.
//
// The shrine's object tree is addressed by child index:
//   0     crystal holder group: holder 0, holder 1 (right stack), holder 2 (left stack), holder 3
//   1     base part that takes the base material
//   2     figure shown when gender != 0; its child 2 is the weapon mesh
//   3     figure shown when gender == 0; its child 2 is the weapon mesh
//   5     second base part that takes the base material
//   last  the style decoration, replaced whenever the style changes
// The statue wears the record's skin and weapon (both figures, so a change of gender shows the same
// statue). A skin, weapon, base or style index the scene's arrays do not hold (a damaged record)
// shows that kind's first look, the default, with a warning; a damaged kill count stacks at most
// kMaxCrystalsPerKind crystals. The tree itself is ShrineArt's (game/scenes/ShrineArt.h).

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "game/content/LooksDef.h"
#include "game/progress/Shrine.h"

namespace iaido {

class References;

class TextRenderer;

class ShrineSetupScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int32_t kMaxShrines = 50;
  static constexpr int kCrystalKinds = 6;  // kind i uses crystal model i mod 6; the sixth is the boss's
  static constexpr float kPillarHeight = 2.5f;
  static constexpr float kPillarBlockDivisor = 2.39f;
  // A stored record's kills come from a file: past this many crystals per kind a stack would
  // only push the pillar block through the roof, so a damaged count cannot fill the scene.
  static constexpr int32_t kMaxCrystalsPerKind = 100;

  // ---- Fields, in order ----
  int32_t shrineBase = 0;  // index into shrineBaseMaterialArray
  int32_t level = 1;
  int32_t gender = 0;  // 0 shows the male figure, anything else the female one
  int32_t skin = 0;    // index into skinArray
  int32_t lpVal = 0;
  int32_t weapon = 0;  // index into weaponMaterialArray
  int32_t shrinePosition = 0;
  int32_t shrineID = 0;                  // the run number, shown as "#N"
  int32_t shrineStyle = 0;               // index into shrineStyleArray
  TextRenderer* lpText = nullptr;        // "1234 LP", on the shrine
  TextRenderer* shrineIDText = nullptr;  // "#12", on the shrine
  // Kills per enemy kind for the crystal stacks: a copy, so that a later change to the source
  // (the next run's kills) never alters a shrine already built or recorded.
  std::vector<int32_t> killStats;
  SceneObject* maleShrineModel = nullptr;
  SceneObject* femmaleShrineModel = nullptr;
  RoutineHandle rotateShrine;
  std::vector<Template> crystalArray;  // at least six; the sixth (index 5) is the bosses' crystal
  std::vector<Color> shrineLvlMaterialArray;
  // The shop's looks by index (looks.json): base materials, the statue's weapons and skins.
  std::vector<content::ShrineBaseLook> shrineBaseMaterialArray;
  std::vector<content::WeaponLook> weaponMaterialArray;
  std::vector<content::SkinLook> skinArray;
  Vec3 enemyCrystalHeight{0, 0.07f, 0};
  Vec3 bossCrystalHeight{0, 0.2f, 0};
  Vec3 nextCrystalPosition{0, 0, 0};
  Vec3 basePosition1{}, basePosition2{}, basePosition3{}, basePosition4{};
  SceneObject* pillarBlockLeft = nullptr;
  SceneObject* pillarBlockRight = nullptr;
  SceneObject* pillarBaseLeft = nullptr;
  SceneObject* pillarBaseRight = nullptr;
  std::vector<Template> shrineStyleArray;
  int32_t i = 0;  // kind counter of the crystal loop; persists between builds
  // The labels are written in the base's colour family's opposite, so they read on every base.
  Color labelOnLightBase = Color::Hex(0x1b1b24);
  Color labelOnDarkBase = Color::Hex(0xf2ead8);

  // ---- Operations ----
  // The results screen's shrine for the run just ended, from the live profile; enters the run
  // into the shrine list and starts the pop-in and the spin.
  void PostRunShrineSetup(int32_t lp, int32_t lvl);
  // A shrine from a stored record's nine fields.
  void BasicShrineSetup(int32_t id, int32_t lp, int32_t lvl, int32_t shrineGender, int32_t shrineSkin,
                        int32_t shrineWeapon, int32_t baseMat, int32_t style, const std::vector<int32_t>& kills);
  void BasicShrineSetup(const Shrine& s) {
    BasicShrineSetup(s.shrineID, s.shrineLP, s.shrineLevel, s.shrineGender, s.shrineSkin, s.shrineWeapon,
                     s.shrineBaseMaterial, s.shrineStyle, s.shrineEnemyKills);
  }
  // Enters the run just ended into DataManagerScript::shrineList (highest LP first, ties after
  // the shrines already there, at most 50) and returns its position, or -1 when it was not kept.
  int AddShrineToDataMgr();
  void UpdateBaseMaterial(int32_t index);
  void UpdateShrineStyle(int32_t index);
  void UpdateShrineGender();
  // The preview shrine's statue in another skin and weapon.
  void UpdateStatueLook(int32_t skinIndex, int32_t weaponIndex);
  void ShrinePulse();
  void ShrineRotate();
  void RemoveShrine();
  void RestartGame();

 protected:
  void OnCreate() override;

 private:
  Routine RotateShrineRoutine();
  void ResetFields();
  void RecordBasePositions();
  void ShowFigure();
  void SetBaseMaterial(bool baseParts, bool pillars);
  void SetWeaponMaterial();
  void SetSkin();
  void ReplaceDecoration();
  // The two crystal stacks from killStats, from kind i on; each crystal climbs by scale * step.
  void StackCrystals(float scale);
  void PlacePillarBlocks(float scale);
  SceneObject* Holder(int index) const;
};

}  // namespace iaido
