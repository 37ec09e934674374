#pragma once
// The shrine view and the zen garden in the game scene: the gallery of the ten best shrines and
// the garden of regions, each standing apart in the world with its own camera, built from
// content/garden.json, and their buttons. The menu opens and closes them.
//
// The stands are built the first time the shrine view opens, so a scene load that never shows
// them pays nothing for their statues.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"
#include "game/content/GardenDef.h"

namespace iaido {
class Camera;
class ShrineCollectionManagerScript;
class ZenGardenShrineManagerScript;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace iaido

namespace iaido::scenes {

// What the menu needs of the two views: the gallery and its camera, the garden, their buttons,
// and the stands' statues, built the first time the view opens.
struct ShrineViewParts {
  SceneObject* galleryRoot = nullptr;  // the gallery's stands and scenery, drawn only while open
  Camera* shrineCamera = nullptr;      // the gallery's camera, on an object inactive until opened
  ShrineCollectionManagerScript* gallery = nullptr;
  SceneObject* garden = nullptr;        // the garden root with its manager and camera
  SceneObject* galleryLayer = nullptr;  // the gallery's buttons (child 0 of the view layer)
  SceneObject* gardenLayer = nullptr;   // the garden's buttons (child 1 of the view layer)
  ui::Button* shrineBack = nullptr;     // TransitionShrineToMain
  ui::Button* gardenOn = nullptr;       // ZenGardenModeON
  ui::Button* gardenOff = nullptr;      // ZenGardenModeOFF
  std::function<void()> buildStands;
  // Back and the heading beside it, on both screens: mirrored in the left-handed layout.
  std::vector<ui::RectTransform*> leftHandedMirrored;
  // The gallery's camera's half-width in world units (its size is set for a 9:16 screen).
  float galleryHalfWidth = 5;
};

// Builds both views into the game scene, their buttons under `viewLayer` (the menu's layer of
// the shrine view).
ShrineViewParts BuildShrineViews(Scene& scene, std::shared_ptr<const content::BattleContent> content,
                                 const std::string& contentDir, SceneObject& viewLayer);

// The views' content file of a content folder; a bad file throws a ContentError naming it.
std::shared_ptr<const content::ShrineViewsDef> ShrineViewsFrom(const std::string& contentDir);

}  // namespace iaido::scenes
