#include "game/scenes/FigureBuilder.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace iaido::scenes {

std::vector<Color> LookColors(const content::FigureLook& look, Color ink) {
  return {look.robe, look.trim, look.skin, look.weaponColor, look.sash, ink};
}

MeshPtr BodyMesh(const content::FigureDef& figure, const std::vector<MeshPartDef>& extra) {
  std::vector<MeshPartDef> shapes;
  if (const content::FigurePartDef* body = figure.Find(figure.bodyPart)) shapes = body->shapes;
  shapes.insert(shapes.end(), extra.begin(), extra.end());
  return MakeMesh(Mesh::FromParts(shapes, figure.bodyPart));
}

FigureParts BuildFigure(Scene& scene, SceneObject& root, const content::FigureDef& figure,
                        const content::FigureLook& look, const std::vector<MeshPartDef>& extraBody, Color ink) {
  FigureParts out;
  const std::vector<Color> colors = LookColors(look, ink);
  for (const content::FigurePartDef& part : figure.rig) {
    SceneObject* parent = part.parent.empty() ? &root : out.Part(part.parent);
    SceneObject& o = scene.CreateObject(part.name, parent ? parent : &root);
    o.SetLocalPosition(part.position);
    o.SetLocalEulerAngles(part.eulerDegrees);
    std::vector<MeshPartDef> shapes = part.shapes;
    if (part.name == figure.bodyPart) shapes.insert(shapes.end(), extraBody.begin(), extraBody.end());
    if (part.name == figure.weaponPart) {
      auto it = figure.weapons.find(look.weapon);
      if (it != figure.weapons.end()) shapes.insert(shapes.end(), it->second.begin(), it->second.end());
    }
    if (!shapes.empty()) o.AddComponent<MeshRenderer>(MakeMesh(Mesh::FromParts(shapes, part.name)), colors);
    out.parts[part.name] = &o;
  }
  return out;
}

}  // namespace iaido::scenes
