/*
 * Turns the battle content into a shrine: a fixed order of child objects under a root that carries
 * ShrineSetupScript, with that component's arrays, statues, pillars and labels filled in.
 * BuildShrine does the whole assembly in the starting looks; BuildShrineWithLook runs it and then
 * applies chosen indices through the component; ShrineTemplate puts it off until the template is
 * instantiated. Children are addressed by index elsewhere, so the order of creation is part of the
 * result. Crystals and styles are stored as templates that share their meshes between copies.
 */
#include "game/scenes/ShrineArt.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/player/FigureLooks.h"
#include "game/scenes/FigureBuilder.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido::scenes {

namespace {

// Joins all the shapes into one mesh with a single material in the given colour. BuildShrine later
// appends a second material to some of the objects made here.
SceneObject& MeshObject(Scene& scene, SceneObject& parent, const char* name, Vec3 position,
                        const std::vector<MeshPartDef>& shapes, Color color) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLocalPosition(position);
  o.AddComponent<MeshRenderer>(MakeMesh(Mesh::FromParts(shapes, name)), std::vector<Color>{color});
  return o;
}

// A model made of coloured pieces: one piece's shapes go straight on the root, several become
// children of it.
Template ModelTemplate(std::string name, const std::vector<content::ColoredShapes>& pieces) {
  struct Piece {
    MeshPtr mesh;
    Color color;
    bool glow;
  };
  std::vector<Piece> built;
  // The meshes are made here, once. The lambda below keeps the handles, so each instance shares
  // the geometry instead of building it again.
  for (const auto& p : pieces) built.push_back({MakeMesh(Mesh::FromParts(p.shapes, name)), p.color, p.glow});
  return Template{name, [built](SceneObject& root) {
                    auto show = [](SceneObject& o, const Piece& p) {
                      o.AddComponent<MeshRenderer>(p.mesh, std::vector<Color>{p.color}).lit = !p.glow;
                    };
                    if (built.size() == 1) {
                      show(root, built[0]);
                      return;
                    }
                    for (size_t k = 0; k < built.size(); ++k)
                      show(root.OwnerScene().CreateObject("Piece" + std::to_string(k), &root), built[k]);
                  }};
}

// genderBody indexes genderBodies unchecked; BuildShrine passes 1 for the female and 0 for the
// male. The footing is made before BuildFigure runs so that it takes child 0 of the figure.
SceneObject& BuildStatue(Scene& scene, SceneObject& root, const char* name, const content::BattleContent& c,
                         int genderBody) {
  const content::ShrineDef& d = c.shrine;
  SceneObject& figure = scene.CreateObject(name, &root);
  figure.SetLocalPosition(d.figurePosition);
  figure.SetLocalEulerAngles(d.figureEuler);
  MeshObject(scene, figure, "Footing", {}, d.footing, c.battle.palette.ink);
  BuildFigure(scene, figure, c.figure, c.samurai.look, c.figure.genderBodies[static_cast<size_t>(genderBody)],
              c.battle.palette.ink);
  // The first skin and weapon are the starting dress, so both lists need at least one entry.
  DressSkin(figure, c.looks.skins[0]);
  DressWeapon(figure, c.looks.weapons[0]);
  return figure;
}

// def.position is in the shrine root's space, so the parent's own offset is taken off: a label at
// y 1.5 under a parent at y 0.5 gets local y 1. This holds while the parent is neither turned nor
// scaled.
TextRenderer& Label(Scene& scene, SceneObject& parent, const char* name, const content::ShrineLabelDef& def,
                    Vec3 parentPosition, Color color) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLocalPosition(def.position - parentPosition);
  auto& text = o.AddComponent<TextRenderer>();
  text.sizeUnits = def.size;
  text.color = color;
  return text;
}

}  // namespace

ShrineSetupScript& BuildShrine(Scene& scene, SceneObject& root, const content::BattleContent& c, int32_t style) {
  const content::ShrineDef& d = c.shrine;
  const content::ShrineBaseLook& look = c.looks.shrineBases[0];
  const Color base = look.base;

  SceneObject& holders = scene.CreateObject("CrystalHolders", &root);
  for (size_t k = 0; k < d.holders.size(); ++k)
    scene.CreateObject("Holder" + std::to_string(k), &holders).SetLocalPosition(d.holders[k]);

  SceneObject& baseObject = MeshObject(scene, root, "Base", {}, d.base, base);
  SceneObject& female = BuildStatue(scene, root, "FemaleFigure", c, 1);
  SceneObject& male = BuildStatue(scene, root, "MaleFigure", c, 0);

  SceneObject& pillars = scene.CreateObject("Pillars", &root);
  SceneObject& baseLeft = MeshObject(scene, pillars, "PillarBaseLeft", d.pillarBaseLeft, d.pillarBase, base);
  SceneObject& baseRight = MeshObject(scene, pillars, "PillarBaseRight", d.pillarBaseRight, d.pillarBase, base);
  // Until a build places them, the blocks stand on the empty holders at full height.
  const Vec3 emptyBlock{1, ShrineSetupScript::kPillarHeight / ShrineSetupScript::kPillarBlockDivisor, 1};
  // The left block stands on holder 2 and the right one on holder 1, so the holders have to reach
  // index 2.
  SceneObject& blockLeft = MeshObject(scene, pillars, "PillarBlockLeft", d.holders[2], d.pillarBlock, base);
  blockLeft.SetLocalScale(emptyBlock);
  SceneObject& blockRight = MeshObject(scene, pillars, "PillarBlockRight", d.holders[1], d.pillarBlock, base);
  blockRight.SetLocalScale(emptyBlock);

  SceneObject& plinth = MeshObject(scene, root, "Plinth", {}, d.plinth, look.plinth);
  // The accent becomes the second material of these parts, after the main colour in slot 0.
  for (SceneObject* part : {&baseObject, &plinth, &baseLeft, &baseRight, &blockLeft, &blockRight})
    part->GetComponent<MeshRenderer>()->materials.push_back(look.accent);

  auto& shrine = root.AddComponent<ShrineSetupScript>();
  for (size_t k = 0; k < d.crystals.size(); ++k)
    shrine.crystalArray.push_back(ModelTemplate("Crystal" + std::to_string(k), {d.crystals[k]}));
  // Styles keep the order of the looks list, so one index means the same style in both; the
  // decoration below relies on that.
  for (const auto& s : c.looks.shrineStyles) shrine.shrineStyleArray.push_back(ModelTemplate(s.name, s.pieces));
  shrine.shrineBaseMaterialArray = c.looks.shrineBases;
  shrine.labelOnLightBase = d.labelOnLightBase;
  shrine.labelOnDarkBase = d.labelOnDarkBase;
  shrine.weaponMaterialArray = c.looks.weapons;
  shrine.skinArray = c.looks.skins;
  shrine.maleShrineModel = &male;
  shrine.femmaleShrineModel = &female;
  // Both statues exist from the start and one is hidden; the male shows until a gender is applied.
  female.SetActive(false);
  shrine.pillarBlockLeft = &blockLeft;
  shrine.pillarBlockRight = &blockRight;
  shrine.pillarBaseLeft = &baseLeft;
  shrine.pillarBaseRight = &baseRight;
  shrine.shrineIDText = &Label(scene, plinth, "IdText", d.idLabel, plinth.LocalPosition(), d.labelOnLightBase);
  shrine.lpText = &Label(scene, baseObject, "LpText", d.lpLabel, baseObject.LocalPosition(), d.labelOnLightBase);

  // The decoration is always the last child: builds replace it with the shrine's style.
  const auto* first = content::LookOrDefault(c.looks.shrineStyles, style);
  // The distance from the start of the list is the index of the look really chosen: for the third
  // style it is 2. Indexing with the requested style instead could run past the array when the
  // default was taken.
  const size_t styleIndex = static_cast<size_t>(first - c.looks.shrineStyles.data());
  SceneObject& decoration = scene.CreateObject(first->name, &root);
  decoration.SetLocalPosition(d.decorationPosition);
  shrine.shrineStyleArray[styleIndex].build(decoration);
  return shrine;
}

// The build comes first because the statues and materials must exist before the component can
// change them.
ShrineSetupScript& BuildShrineWithLook(Scene& scene, SceneObject& root, const content::BattleContent& c,
                                       const ShrineLook& look) {
  ShrineSetupScript& shrine = BuildShrine(scene, root, c, look.style);
  shrine.shrineStyle = look.style;
  shrine.gender = look.gender;
  // Gender 0 shows the male and any other value the female, so exactly one statue is active.
  shrine.maleShrineModel->SetActive(look.gender == 0);
  shrine.femmaleShrineModel->SetActive(look.gender != 0);
  shrine.UpdateBaseMaterial(look.base);
  shrine.UpdateStatueLook(look.skin, look.weapon);
  return shrine;
}

// The lambda holds the shared pointer, so the content lives as long as the template does. Each
// instance starts in style 0.
Template ShrineTemplate(std::shared_ptr<const content::BattleContent> content) {
  return Template{"Shrine", [content](SceneObject& root) { BuildShrine(root.OwnerScene(), root, *content); }};
}

}  // namespace iaido::scenes
