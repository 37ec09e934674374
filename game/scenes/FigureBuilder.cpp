/*
 * Turns a figure's rig into a tree of objects whose meshes are coloured from a look. BuildFigure
 * walks the rig once and records each object by name, so later parts can hang from earlier ones.
 * BuildSkinnedFigure puts a shadow before that rig and then dresses the result in the chosen skin
 * and weapon.
 */
#include "game/scenes/FigureBuilder.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/player/FigureLooks.h"
#include "game/scenes/BattleArt.h"

namespace iaido::scenes {

std::vector<Color> LookColors(const content::FigureLook& look, Color ink) {
  // An enemy's collar is its trim's colour.
  return {look.robe, look.trim, look.skin, look.weaponColor, look.sash, ink, look.trim};
}

MeshPtr BodyMesh(const content::FigureDef& figure, const std::vector<MeshPartDef>& extra) {
  std::vector<MeshPartDef> shapes;
  // With no body part in the rig, the mesh is made of the extra shapes alone.
  if (const content::FigurePartDef* body = figure.Find(figure.bodyPart)) shapes = body->shapes;
  shapes.insert(shapes.end(), extra.begin(), extra.end());
  return SharedMesh(shapes, figure.bodyPart);
}

FigureParts BuildFigure(Scene& scene, SceneObject& root, const content::FigureDef& figure,
                        const content::FigureLook& look, const std::vector<MeshPartDef>& extraBody, Color ink) {
  FigureParts out;
  const std::vector<Color> colors = LookColors(look, ink);
  for (const content::FigurePartDef& part : figure.rig) {
    // A parent must come earlier in the rig than its children: a name not built yet is not found,
    // and the part lands under root instead.
    SceneObject* parent = part.parent.empty() ? &root : out.Part(part.parent);
    SceneObject& o = scene.CreateObject(part.name, parent ? parent : &root);
    o.SetLocalPosition(part.position);
    o.SetLocalEulerAngles(part.eulerDegrees);
    // A copy, because the extra body and weapon shapes are appended to it while the figure's
    // definition is shared and const.
    std::vector<MeshPartDef> shapes = part.shapes;
    if (part.name == figure.bodyPart) shapes.insert(shapes.end(), extraBody.begin(), extraBody.end());
    if (part.name == figure.weaponPart) {
      auto it = figure.weapons.find(look.weapon);
      if (it != figure.weapons.end()) shapes.insert(shapes.end(), it->second.begin(), it->second.end());
    }
    // A part without shapes still gets its object, so it can carry children and keeps its place in
    // the child order.
    if (!shapes.empty()) o.AddComponent<MeshRenderer>(SharedMesh(shapes, part.name), colors);
    out.parts[part.name] = &o;
  }
  return out;
}

SceneObject& BuildSkinnedFigure(Scene& scene, SceneObject& parent, const content::BattleContent& c, int32_t skin,
                                int32_t weapon, int32_t gender) {
  SceneObject& figure = scene.CreateObject("Figure", &parent);
  // Built before the rig to stay child 0; the item pictures hide the shadow and pick the weapon by
  // child index.
  BuildShadow(scene, figure, 1.5f, c.battle.palette.ink).SetLocalPosition({0, 0.02f, 0});
  const auto& bodies = c.figure.genderBodies;
  const std::vector<MeshPartDef> none;
  // The empty case is handled here because body is dereferenced below without a null check.
  const auto* body = bodies.empty() ? &none : content::LookOrDefault(bodies, gender);
  BuildFigure(scene, figure, c.figure, c.samurai.look, *body, c.battle.palette.ink);
  // The rig already wears the samurai's own look, which remains if no skin or weapon look is
  // found.
  if (const auto* look = content::LookOrDefault(c.looks.skins, skin)) DressSkin(figure, *look);
  if (const auto* look = content::LookOrDefault(c.looks.weapons, weapon)) DressWeapon(figure, *look);
  return figure;
}

}  // namespace iaido::scenes
