/*
 * Writes look data onto the renderers of a figure's parts. The headgear and glow objects, and a
 * renderer where a shown piece lacks one, are made on demand and found again on the next call, so
 * a figure can be dressed repeatedly.
 */
#include "game/player/FigureLooks.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/content/FigureDef.h"

namespace iaido {

namespace {

constexpr size_t kInkSlot = static_cast<size_t>(content::MaterialSlot::Ink);

SceneObject& ChildNamed(SceneObject& parent, const char* name) {
  if (SceneObject* found = parent.Find(name)) return *found;
  return parent.OwnerScene().CreateObject(name, &parent);
}

MeshRenderer& RendererOn(SceneObject& o) {
  if (auto* r = o.GetComponent<MeshRenderer>()) return *r;
  return o.AddComponent<MeshRenderer>();
}

void Show(SceneObject& o, const content::PieceMesh& m, bool lit) {
  MeshRenderer& r = RendererOn(o);
  r.mesh = m.mesh;
  r.materials = m.colors;
  r.lit = lit;
}

}  // namespace

// The position in the list is the material slot, so the order must not change. DressSkin also
// reads the ink back by its slot at the next dressing.
std::vector<Color> SkinColors(const content::SkinLook& look, Color ink) {
  return {look.robe, look.hakama, look.skin, look.sash, look.sash, ink, look.trim};
}

void DressSkin(SceneObject& figure, const content::SkinLook& look) {
  SceneObject* body = figure.Child(1);
  if (!body) return;
  // Fetched before the loop so that the loop can skip it: its colours come from its own piece
  // mesh, not from the body's slots.
  SceneObject& headgear = ChildNamed(*body, kHeadgearObject);
  for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>()) {
    if (&r->Object() == &headgear) continue;
    // The ink (hair, belt, sandals, eyes) is the figure's own.
    const Color ink = r->materials.size() > kInkSlot ? r->materials[kInkSlot] : look.robe;
    r->materials = SkinColors(look, ink);
  }
  Show(headgear, look.headgearMesh, true);
}

void DressWeapon(SceneObject& figure, const content::WeaponLook& look) {
  SceneObject* weapon = figure.Child(2);
  if (!weapon) return;
  Show(*weapon, look.solidMesh, true);
  Show(ChildNamed(*weapon, kGlowObject), look.glowMesh, false);
}

}  // namespace iaido
