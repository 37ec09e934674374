#include "game/scenes/ShrineArt.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/scenes/FigureBuilder.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido::scenes {

namespace {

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
  };
  std::vector<Piece> built;
  for (const auto& p : pieces) built.push_back({MakeMesh(Mesh::FromParts(p.shapes, name)), p.color});
  return Template{name, [built](SceneObject& root) {
                    if (built.size() == 1) {
                      root.AddComponent<MeshRenderer>(built[0].mesh, std::vector<Color>{built[0].color});
                      return;
                    }
                    for (size_t k = 0; k < built.size(); ++k) {
                      SceneObject& o = root.OwnerScene().CreateObject("Piece" + std::to_string(k), &root);
                      o.AddComponent<MeshRenderer>(built[k].mesh, std::vector<Color>{built[k].color});
                    }
                  }};
}

SceneObject& BuildStatue(Scene& scene, SceneObject& root, const char* name, const content::BattleContent& c,
                         int genderBody) {
  const content::ShrineDef& d = c.shrine;
  SceneObject& figure = scene.CreateObject(name, &root);
  figure.SetLocalPosition(d.figurePosition);
  figure.SetLocalEulerAngles(d.figureEuler);
  MeshObject(scene, figure, "Footing", {}, d.footing, c.battle.palette.ink);
  BuildFigure(scene, figure, c.figure, d.statue, c.figure.genderBodies[static_cast<size_t>(genderBody)],
              c.battle.palette.ink);
  return figure;
}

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

ShrineSetupScript& BuildShrine(Scene& scene, SceneObject& root, const content::BattleContent& c) {
  const content::ShrineDef& d = c.shrine;
  const Color base = d.baseMaterials[0];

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
  SceneObject& blockLeft = MeshObject(scene, pillars, "PillarBlockLeft", d.holders[2], d.pillarBlock, base);
  blockLeft.SetLocalScale(emptyBlock);
  SceneObject& blockRight = MeshObject(scene, pillars, "PillarBlockRight", d.holders[1], d.pillarBlock, base);
  blockRight.SetLocalScale(emptyBlock);

  SceneObject& plinth = MeshObject(scene, root, "Plinth", {}, d.plinth, base);

  auto& shrine = root.AddComponent<ShrineSetupScript>();
  for (size_t k = 0; k < d.crystals.size(); ++k)
    shrine.crystalArray.push_back(ModelTemplate("Crystal" + std::to_string(k), {d.crystals[k]}));
  for (const auto& style : d.styles) shrine.shrineStyleArray.push_back(ModelTemplate(style.name, style.pieces));
  shrine.shrineBaseMaterialArray = d.baseMaterials;
  shrine.labelOnLightBase = d.labelOnLightBase;
  shrine.labelOnDarkBase = d.labelOnDarkBase;
  shrine.weaponMaterialArray = c.samurai.weaponSkinArray;
  shrine.maleShrineModel = &male;
  shrine.femmaleShrineModel = &female;
  female.SetActive(false);
  shrine.pillarBlockLeft = &blockLeft;
  shrine.pillarBlockRight = &blockRight;
  shrine.pillarBaseLeft = &baseLeft;
  shrine.pillarBaseRight = &baseRight;
  shrine.shrineIDText = &Label(scene, plinth, "IdText", d.idLabel, plinth.LocalPosition(), d.labelOnLightBase);
  shrine.lpText = &Label(scene, baseObject, "LpText", d.lpLabel, baseObject.LocalPosition(), d.labelOnLightBase);

  // The decoration is always the last child: builds replace it with the shrine's style.
  SceneObject& decoration = scene.CreateObject(d.styles[0].name, &root);
  decoration.SetLocalPosition(d.decorationPosition);
  shrine.shrineStyleArray[0].build(decoration);
  return shrine;
}

Template ShrineTemplate(std::shared_ptr<const content::BattleContent> content) {
  return Template{"Shrine", [content](SceneObject& root) { BuildShrine(root.OwnerScene(), root, *content); }};
}

}  // namespace iaido::scenes
