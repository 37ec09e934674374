/*
 * Builds one shrine from a few numbers: base colours, statue, crystal piles for the kills, pillar
 * blocks and a decoration. BasicShrineSetup takes those numbers from its caller;
 * PostRunShrineSetup takes most of them from the profile, then also files the run in the shrine
 * list and starts the animations. In both, StackCrystals must run before PlacePillarBlocks, which
 * reads the height the piles reached. The piles start from positions recorded on creation, and
 * RestartGame clears the crystals and the counters for the next build.
 */
#include "game/shrines/ShrineSetupScript.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "game/GameTrace.h"
#include "game/player/FigureLooks.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

using DM = DataManagerScript;

// A look index from the profile or a stored shrine, checked against the scene's array: an index
// the scene has no entry for (a damaged file) shows the kind's first look, the default.
template <class T>
const T* Entry(const std::vector<T>& array, int32_t index, const char* what) {
  // A bad index is only logged here; the lookup below picks the replacement, and callers still
  // test the result for null.
  if (index < 0 || static_cast<size_t>(index) >= array.size())
    Log::Warning("shrine: no " + std::string(what) + " " + std::to_string(index) + " (the shrine has " +
                 std::to_string(array.size()) + "); it shows the first");
  return content::LookOrDefault(array, index);
}

void SetMaterials(SceneObject* part, std::vector<Color> colors) {
  if (!part) return;
  if (auto* r = part->GetComponent<MeshRenderer>()) r->materials = std::move(colors);
}

// The weights add up to 1, so white gives 1 and black 0. SetBaseMaterial compares the result with
// 0.35: pure green (0.7152) counts as a light ground and pure red (0.2126) as a dark one.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

void ShrineSetupScript::OnCreate() {
  ResetFields();
  RecordBasePositions();
}

// Puts the stacking counter i and nextCrystalPosition back to the start along with the look.
// Crystals already in the scene and killStats are not touched.
void ShrineSetupScript::ResetFields() {
  i = 0;
  shrineBase = 0;
  level = 1;
  shrinePosition = 0;
  shrineID = 0;
  shrineStyle = 0;
  gender = 0;
  skin = 0;
  lpVal = 0;
  weapon = 0;
  enemyCrystalHeight = {0, 0.07f, 0};
  bossCrystalHeight = {0, 0.2f, 0};
  nextCrystalPosition = {0, 0, 0};
}

SceneObject* ShrineSetupScript::Holder(int index) const {
  SceneObject* group = Object().Child(0);
  return group ? group->Child(index) : nullptr;
}

// Later steps use these stored positions instead of asking the holders, so a shrine that has been
// moved needs them recorded again before it stacks crystals.
void ShrineSetupScript::RecordBasePositions() {
  Vec3* positions[] = {&basePosition1, &basePosition2, &basePosition3, &basePosition4};
  for (int k = 0; k < 4; ++k)
    if (SceneObject* h = Holder(k)) *positions[k] = h->Position();
}

void ShrineSetupScript::ShowFigure() {
  if (maleShrineModel) maleShrineModel->SetActive(gender == 0);
  if (femmaleShrineModel) femmaleShrineModel->SetActive(gender != 0);
}

// The two flags let the setups colour the base first and the pillars once the blocks are placed;
// UpdateBaseMaterial does both at once.
void ShrineSetupScript::SetBaseMaterial(bool baseParts, bool pillars) {
  const content::ShrineBaseLook* look = Entry(shrineBaseMaterialArray, shrineBase, "base material");
  if (!look) return;
  if (baseParts) {
    SetMaterials(Object().Child(1), {look->base, look->accent});
    SetMaterials(Object().Child(5), {look->plinth, look->accent});
    // The run's LP sits on the base's front, the run number on the plinth's.
    auto labelOn = [&](Color ground) { return Luminance(ground) > 0.35f ? labelOnLightBase : labelOnDarkBase; };
    if (lpText) lpText->color = labelOn(look->base);
    if (shrineIDText) shrineIDText->color = labelOn(look->plinth);
  }
  if (!pillars) return;
  for (SceneObject* part : {pillarBlockLeft, pillarBlockRight, pillarBaseLeft, pillarBaseRight})
    SetMaterials(part, {look->pillar, look->accent});
}

void ShrineSetupScript::SetWeaponMaterial() {
  const content::WeaponLook* look = Entry(weaponMaterialArray, weapon, "weapon");
  if (!look) return;
  // Both figures carry it, so that a change of gender shows the same statue.
  for (SceneObject* figure : {maleShrineModel, femmaleShrineModel})
    if (figure) DressWeapon(*figure, *look);
}

void ShrineSetupScript::SetSkin() {
  const content::SkinLook* look = Entry(skinArray, skin, "skin");
  if (!look) return;
  for (SceneObject* figure : {maleShrineModel, femmaleShrineModel})
    if (figure) DressSkin(*figure, *look);
}

// The decoration is recognised by being the shrine's last child, so nothing else may be added
// after it. Its position and rotation are read before it is destroyed and handed to the new one;
// with no children the shrine's own are used. If no style is found, the old decoration stays.
void ShrineSetupScript::ReplaceDecoration() {
  const Template* style = Entry(shrineStyleArray, shrineStyle, "shrine style");
  if (!style) return;
  SceneObject& shrine = Object();
  Vec3 position = shrine.Position();
  Quat rotation = shrine.Rotation();
  if (SceneObject* old = shrine.ChildCount() > 0 ? shrine.Child(shrine.ChildCount() - 1) : nullptr) {
    position = old->Position();
    rotation = old->Rotation();
    OwnerScene().Destroy(*old);
  }
  SceneObject& decoration = OwnerScene().Instantiate(*style, position, rotation, &shrine);
  decoration.SetLocalScale({1, 1, 1});
}

// Builds two equal piles, right and left, by adding the same growing offset to each base position.
// The counter and the offset are members, so a second call goes on where the last one stopped
// unless ResetFields ran in between. Kills of {25, 4, 0, 7} give two crystals, then one, then stop
// at the zero; the 7 is not reached.
void ShrineSetupScript::StackCrystals(float scale) {
  SceneObject* right = Holder(1);
  SceneObject* left = Holder(2);
  for (; static_cast<size_t>(i) < killStats.size(); ++i) {
    const int32_t k = killStats[static_cast<size_t>(i)];
    // No kills of a kind ends the stacking there; the counter stays on that kind.
    if (k >= -9 && k <= 0) break;
    // Values of -10 and below add no crystals but let the stacking go on to the next kind, unlike
    // -9 to 0, which end it.
    if (k <= -10) continue;
    // One crystal stands for ten kills, rounded down, but 1 to 9 kills still earn one: 7 gives 1,
    // 19 gives 1 and 25 gives 2, up to the cap.
    int32_t n = k <= 9 ? 1 : k / 10;
    if (n > kMaxCrystalsPerKind) n = kMaxCrystalsPerKind;
    // A kill list longer than the number of crystal kinds starts over with the first model.
    const int model = i % kCrystalKinds;
    const Vec3 step = model == kCrystalKinds - 1 ? bossCrystalHeight : enemyCrystalHeight;
    const Template* crystal = static_cast<size_t>(model) < crystalArray.size() ? &crystalArray[model] : nullptr;
    for (int32_t c = 0; c < n; ++c) {
      if (crystal) {
        SceneObject& a =
            OwnerScene().Instantiate(*crystal, basePosition2 + nextCrystalPosition, Quat::Identity(), right);
        a.SetLocalScale({1, 1, 1});
        SceneObject& b =
            OwnerScene().Instantiate(*crystal, basePosition3 + nextCrystalPosition, Quat::Identity(), left);
        b.SetLocalScale({1, 1, 1});
      }
      // The offset grows even when the model is missing, which leaves a gap of the right height.
      // At scale 0.5 an enemy crystal adds 0.035 instead of 0.07.
      nextCrystalPosition += step * scale;
    }
  }
}

void ShrineSetupScript::PlacePillarBlocks(float scale) {
  // Dividing by the scale undoes the shrinking done while stacking. Three enemy crystals reach
  // 0.21 at scale 1 and 0.105 at scale 0.5, and both take 0.21 off the pillar height, so the
  // block's local scale is the same.
  const float height = (kPillarHeight - nextCrystalPosition.y / scale) / kPillarBlockDivisor;
  if (pillarBlockLeft) {
    pillarBlockLeft->SetPosition(basePosition3 + nextCrystalPosition);
    pillarBlockLeft->SetLocalScale({1, height, 1});
  }
  if (pillarBlockRight) {
    pillarBlockRight->SetPosition(basePosition2 + nextCrystalPosition);
    pillarBlockRight->SetLocalScale({1, height, 1});
  }
}

// Works from the arguments alone and writes nothing to the profile, so it can show stored shrines.
void ShrineSetupScript::BasicShrineSetup(int32_t id, int32_t lp, int32_t lvl, int32_t shrineGender, int32_t shrineSkin,
                                         int32_t shrineWeapon, int32_t baseMat, int32_t style,
                                         const std::vector<int32_t>& kills) {
  shrineBase = baseMat;
  level = lvl;
  gender = shrineGender;
  skin = shrineSkin;
  weapon = shrineWeapon;
  shrineStyle = style;
  shrineID = id;
  lpVal = lp;
  // A stand scaled down climbs by as much less; a shrine shrunk to nothing climbs as if whole.
  float s = Object().LocalScale().y;
  if (s == 0) s = 1;

  if (shrineIDText) shrineIDText->text = "#" + std::to_string(id);
  if (lpText) lpText->text = std::to_string(lp) + " LP";
  ShowFigure();
  SetBaseMaterial(true, false);
  killStats = kills;
  StackCrystals(s);
  PlacePillarBlocks(s);
  SetBaseMaterial(false, true);
  SetWeaponMaterial();
  SetSkin();
  ReplaceDecoration();
}

void ShrineSetupScript::PostRunShrineSetup(int32_t lp, int32_t lvl) {
  shrineID = DM::runCount;
  if (shrineIDText) shrineIDText->text = "#" + std::to_string(shrineID);
  lpVal = lp;

  // The smallest level from lvl up whose span still holds the profile's total LP. The climb stops
  // at the last level the 32-bit curve can represent (and at once without a usable threshold).
  level = lvl;
  const int32_t threshold = DM::lvlLPThreshold;
  // Widening level first makes the product 64-bit: level 50000 with threshold 1 gives
  // 2,500,050,000, which would overflow 32 bits. The limit is tested before LevelEndLP is called.
  // With threshold 100, level 4633 still passes and the climb stops at 4634.
  while (threshold > 0 && int64_t{level} * (level + 1) * threshold <= INT32_MAX &&
         static_cast<float>(DM::totalLP) >= static_cast<float>(DM::LevelEndLP(level, threshold)))
    ++level;

  gender = DM::playerGender;
  ShowFigure();
  shrineBase = DM::shrinBaseMaterial;
  SetBaseMaterial(true, false);
  shrineStyle = DM::shrineStyle;
  weapon = DM::playerWeapon;
  skin = DM::playerSkin;
  if (lpText) lpText->text = std::to_string(lp) + " LP";

  killStats = DM::sessionKills;
  // Scale 1 is used because ShrinePulse ends at full size, whatever the shrine's scale is now.
  StackCrystals(1);
  PlacePillarBlocks(1);
  SetBaseMaterial(false, true);
  SetWeaponMaterial();
  SetSkin();
  ReplaceDecoration();

  // Must follow the climb above, since the stored record takes the level found there.
  AddShrineToDataMgr();
  // Comes after the building because it drops the shrine to a hundredth of its size, while the
  // piles were spaced for full size.
  ShrinePulse();
  ShrineRotate();
}

// Keeps the list in falling order of LP and at most kMaxShrines long, and returns the new place,
// or -1 if the run did not make it. With 500, 300, 300 stored, a run of 400 goes in at 1 and a run
// of 300 is appended at 3.
int ShrineSetupScript::AddShrineToDataMgr() {
  Shrine record(DM::runCount, DM::sessionLP, level, DM::playerGender, DM::playerSkin, DM::playerWeapon,
                DM::shrinBaseMaterial, DM::shrineStyle, DM::sessionKills);
  std::vector<Shrine>& list = DM::shrineList;
  int position = -1;
  for (size_t p = 0;; ++p) {
    // Reaching the end of a list with room left appends the run. Testing this first also keeps the
    // comparison below from reading past the end.
    if (p < static_cast<size_t>(kMaxShrines) && p == list.size()) {
      list.push_back(std::move(record));
      position = static_cast<int>(p);
      break;
    }
    if (p >= static_cast<size_t>(kMaxShrines)) break;
    // Ties go after the shrines already there.
    if (record.shrineLP > list[p].shrineLP) {
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(p), std::move(record));
      // The insertion can make the list one too long; the entry that falls off is the lowest.
      if (list.size() > static_cast<size_t>(kMaxShrines)) list.erase(list.begin() + kMaxShrines);
      position = static_cast<int>(p);
      break;
    }
  }
  GameTrace::Report("shrineAdded", {{"position", position}});
  return position;
}

void ShrineSetupScript::UpdateBaseMaterial(int32_t index) {
  shrineBase = index;
  SetBaseMaterial(true, true);
}

void ShrineSetupScript::UpdateShrineStyle(int32_t index) {
  shrineStyle = index;
  ReplaceDecoration();
}

void ShrineSetupScript::UpdateStatueLook(int32_t skinIndex, int32_t weaponIndex) {
  skin = skinIndex;
  weapon = weaponIndex;
  SetSkin();
  SetWeaponMaterial();
}

// Reads the gender from the profile, while the other update calls take their values as arguments.
void ShrineSetupScript::UpdateShrineGender() {
  gender = DM::playerGender;
  ShowFigure();
}

void ShrineSetupScript::ShrinePulse() {
  Object().SetLocalScale({0.01f, 0.01f, 0.01f});
  Engine().tweens->Scale(Object(), {1, 1, 1}, 0.25f).Ease(Ease::OutBack);
}

void ShrineSetupScript::ShrineRotate() {
  // Stopping the earlier routine keeps a second call from running two at once, which would double
  // the speed.
  rotateShrine.Stop();
  rotateShrine.Start(*this, RotateShrineRoutine());
}

Routine ShrineSetupScript::RotateShrineRoutine() {
  for (;;) {
    // Scaling by the frame time gives 15 degrees a second at any frame rate: 0.3 degrees in a
    // frame of 0.02 s, and a full turn in 24 s.
    const float degrees = 15.0f * Engine().clock->DeltaTime();
    Object().SetLocalRotation(Object().LocalRotation() * Quat::AngleAxis(degrees, Vec3::Up()));
    co_await NextFrame{};
  }
}

// Shrinks the shrine to nothing but does not destroy it, so it can be built again.
void ShrineSetupScript::RemoveShrine() { Engine().tweens->Scale(Object(), {0, 0, 0}, 0.5f).Ease(Ease::OutQuad); }

// Resetting the counters goes together with clearing the four holders: the next build then starts
// its piles at the bottom, with the first kind.
void ShrineSetupScript::RestartGame() {
  ResetFields();
  for (int k = 0; k < 4; ++k)
    if (SceneObject* h = Holder(k))
      for (int c = 0; c < h->ChildCount(); ++c) OwnerScene().Destroy(*h->Child(c));
  RecordBasePositions();
}

void ShrineSetupScript::DeclareReferences(References& r) const {
  r.Required("lpText", lpText);
  r.Required("shrineIDText", shrineIDText);
  r.Required("maleShrineModel", maleShrineModel);
  r.Required("femmaleShrineModel", femmaleShrineModel);
  r.Required("crystalArray", crystalArray);
  r.Required("shrineStyleArray", shrineStyleArray);
  r.Required("pillarBlockLeft", pillarBlockLeft);
  r.Required("pillarBlockRight", pillarBlockRight);
  r.Required("pillarBaseLeft", pillarBaseLeft);
  r.Required("pillarBaseRight", pillarBaseRight);
}

}  // namespace iaido
