#include "game/scenes/ItemModels.h"

#include <string>

#include "engine/app/StandaloneEngine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scenes/BattlePowers.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido::scenes {

namespace {

// The engine the model scenes are built on: their components never run, so it is only ever asked
// for its context.
EngineContext& ModelEngine() {
  static StandaloneEngine engine;
  return engine.Context();
}

// A throwaway scene to build a model in: never started, so no component runs; the meshes are
// read out of it and it goes when the picture is drawn.
struct ModelScene {
  Scene scene{ModelEngine(), -1, "ItemPicture"};
  SceneObject& root;
  explicit ModelScene(Vec3 turn) : root(scene.CreateObject("Model")) { root.SetLocalEulerAngles(turn); }
};

// The looks' builders: the only calls that know where a look's model comes from.
//
// The samurai in its rest pose wearing skin `skin` and weapon `weapon` of looks.json under root,
// in the battle samurai's child order: 0 its ground shadow, 1 the body, 2 the weapon part.
SceneObject& DressedSamurai(ModelScene& m, const content::BattleContent& c, int skin, int weapon) {
  return BuildSkinnedFigure(m.scene, m.root, c, skin, weapon);
}

// The shrine statue under root in base `base` and decoration `style` of looks.json (the
// decoration its last child).
ShrineSetupScript& ShrineInLook(ModelScene& m, const content::BattleContent& c, int base, int style) {
  ShrineLook look;
  look.base = base;
  look.style = style;
  return BuildShrineWithLook(m.scene, m.root, c, look);
}

// A skin: the samurai wearing it (and the first weapon), without its ground.
std::vector<PaintedMesh> SkinModel(const content::BattleContent& c, int index) {
  ModelScene m(c.pictures.skin.turn);
  SceneObject& figure = DressedSamurai(m, c, index, 0);
  figure.Child(0)->SetActive(false);
  return PaintedMeshesOf(m.root);
}

// A weapon: the samurai's weapon part alone (hilt at the origin, blade up), turned for the card.
std::vector<PaintedMesh> WeaponModel(const content::BattleContent& c, int index) {
  ModelScene m({});
  const SceneObject& weapon = *DressedSamurai(m, c, 0, index).Child(2);
  const Mat4 place = Mat4::Rotation(Quat::Euler(c.pictures.weapon.turn)) * weapon.WorldToLocal();
  std::vector<PaintedMesh> meshes = PaintedMeshesOf(weapon);
  for (PaintedMesh& mesh : meshes) mesh.transform = place * mesh.transform;
  return meshes;
}

// A shrine base: the shrine in that material without its figures and decoration.
std::vector<PaintedMesh> ShrineBaseModel(const content::BattleContent& c, int index) {
  ModelScene m(c.pictures.shrineBase.turn);
  ShrineInLook(m, c, index, 0);
  for (const char* hidden : {"CrystalHolders", "FemaleFigure", "MaleFigure"})
    if (SceneObject* o = m.root.Find(hidden)) o->SetActive(false);
  m.root.Child(m.root.ChildCount() - 1)->SetActive(false);  // the decoration
  return PaintedMeshesOf(m.root);
}

// A style: its decoration on top of the first base's shrine, the statue inside.
std::vector<PaintedMesh> ShrineStyleModel(const content::BattleContent& c, int index) {
  ModelScene m(c.pictures.shrineStyle.turn);
  ShrineInLook(m, c, 0, index);
  return PaintedMeshesOf(m.root);
}

// An active power: its projectile's head as it flies (the kunai tilted up, the way it is thrown).
std::vector<PaintedMesh> ActivePowerModel(const content::BattleContent& c, int type) {
  ModelScene m(c.pictures.power.turn);
  SceneObject& head = m.scene.CreateObject("Head", &m.root);
  if (type == 1) head.SetLocalEulerAngles({0, 0, 45});
  BuildPowerHead(m.scene, head, type, c.battle.palette);
  return PaintedMeshesOf(m.root);
}

MeshRenderer& Flat(ModelScene& m, SceneObject& parent, Mesh mesh, Color color, Vec3 position, Vec3 euler = {}) {
  SceneObject& o = m.scene.CreateObject("Piece", &parent);
  o.SetLocalPosition(position);
  o.SetLocalEulerAngles(euler);
  auto& r = o.AddComponent<MeshRenderer>(MakeMesh(std::move(mesh)), std::vector<Color>{color});
  r.lit = false;  // the shield's look is flat, as its icons and its burst are
  r.cullBackFaces = false;
  return r;
}

// A passive power: the shield's diamond (ink edge, indigo face, paper shine) over as many gold
// pips as the head start it gives the meter (type 1 to 3). Type 0 is an empty diamond frame.
std::vector<PaintedMesh> PassivePowerModel(const content::BattleContent& c, int type) {
  const content::Palette& p = c.battle.palette;
  ModelScene m(c.pictures.power.turn);
  Flat(m, m.root, Mesh::Octahedron({1.0f, 1.0f, 0.04f}), p.ink, {0, 0, 0});
  Flat(m, m.root, Mesh::Octahedron({0.8f, 0.8f, 0.04f}), p.indigo, {0, 0, -0.03f});
  Flat(m, m.root, Mesh::Octahedron({0.28f, 0.28f, 0.04f}), p.paper.WithAlpha(0.85f), {-0.13f, 0.13f, -0.06f});
  for (int k = 0; k < type; ++k) {
    const float x = (static_cast<float>(k) - static_cast<float>(type - 1) * 0.5f) * 0.3f;
    Flat(m, m.root, Mesh::Octahedron({0.24f, 0.24f, 0.04f}), p.ink, {x, -0.62f, 0});
    Flat(m, m.root, Mesh::Octahedron({0.17f, 0.17f, 0.04f}), p.gold, {x, -0.62f, -0.03f});
  }
  return PaintedMeshesOf(m.root);
}

// Nothing equipped: the outline of an empty slot, a faint ink diamond frame.
std::vector<PaintedMesh> EmptySlotModel(const content::BattleContent& c) {
  const Color ink = c.battle.palette.ink.WithAlpha(0.55f);
  ModelScene m(c.pictures.power.turn);
  SceneObject& frame = m.scene.CreateObject("Frame", &m.root);
  frame.SetLocalEulerAngles({0, 0, 45});
  const float side = 0.72f, bar = 0.07f;
  Flat(m, frame, Mesh::Box({side + bar, bar, 0.04f}), ink, {0, side * 0.5f, 0});
  Flat(m, frame, Mesh::Box({side + bar, bar, 0.04f}), ink, {0, -side * 0.5f, 0});
  Flat(m, frame, Mesh::Box({bar, side - bar, 0.04f}), ink, {side * 0.5f, 0, 0});
  Flat(m, frame, Mesh::Box({bar, side - bar, 0.04f}), ink, {-side * 0.5f, 0, 0});
  return PaintedMeshesOf(m.root);
}

PixelImage Paint(const content::BattleContent& c, const std::vector<PaintedMesh>& meshes,
                 const content::ItemPictureView& v) {
  if (meshes.empty()) return {};
  PictureView view;
  view.sizePixels = c.pictures.sizePixels;
  view.samples = c.pictures.samples;
  view.eulerDegrees = v.camera;
  view.margin = v.margin;
  view.frameFrom = v.frameFrom;
  view.frameTo = v.frameTo;
  return PaintMeshes(meshes, view);
}

const content::ItemPictureView* ViewOf(const content::BattleContent& c, int cardType) {
  switch (cardType) {
    case kSkinCard: return &c.pictures.skin;
    case kWeaponCard: return &c.pictures.weapon;
    case kShrineBaseCard: return &c.pictures.shrineBase;
    case kShrineStyleCard: return &c.pictures.shrineStyle;
    default: return nullptr;
  }
}

}  // namespace

int ItemLookCount(const content::BattleContent& c, int cardType) { return static_cast<int>(c.looks.CountOf(cardType)); }

bool HasItemPicture(const content::BattleContent& c, int cardType, int index) {
  return index >= 0 && index < ItemLookCount(c, cardType);
}

bool HasPowerPicture(PowerGroup group, int type) {
  return type >= 0 && type <= (group == PowerGroup::Active ? kActivePowerTypes : kPassivePowerTypes);
}

std::vector<PaintedMesh> ItemModel(const content::BattleContent& c, int cardType, int index) {
  if (!HasItemPicture(c, cardType, index)) return {};
  switch (cardType) {
    case kSkinCard: return SkinModel(c, index);
    case kWeaponCard: return WeaponModel(c, index);
    case kShrineBaseCard: return ShrineBaseModel(c, index);
    case kShrineStyleCard: return ShrineStyleModel(c, index);
    default: return {};
  }
}

std::vector<PaintedMesh> PowerModel(const content::BattleContent& c, PowerGroup group, int type) {
  if (!HasPowerPicture(group, type)) return {};
  if (type == 0) return EmptySlotModel(c);
  return group == PowerGroup::Active ? ActivePowerModel(c, type) : PassivePowerModel(c, type);
}

PixelImage PaintItemPicture(const content::BattleContent& c, int cardType, int index) {
  const content::ItemPictureView* view = ViewOf(c, cardType);
  return view ? Paint(c, ItemModel(c, cardType, index), *view) : PixelImage{};
}

PixelImage PaintPowerPicture(const content::BattleContent& c, PowerGroup group, int type) {
  return Paint(c, PowerModel(c, group, type), c.pictures.power);
}

}  // namespace iaido::scenes
