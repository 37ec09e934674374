#pragma once
// The shrine view and the zen garden in the game scene: the gallery of the ten best shrines and
// the garden of regions, each standing apart in the world with its own camera, built from
// content/garden.json, and the controls that move between them and the menu.
//
// The stands are built the first time the shrine view opens, so a scene load that never shows
// them pays nothing for their statues.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"
#include "game/content/GardenDef.h"

namespace iaido {
class Camera;
class ShrineCollectionManagerScript;
class ZenGardenShrineManagerScript;
}  // namespace iaido

namespace iaido::scenes {

// Opens and closes the two views. Its operations carry the names of the buttons that call them.
class ShrineViewControls : public Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kSlideDelay = 0.1f;

  SceneObject* menuLayer = nullptr;     // hidden while a view is open, shown again on the way back
  SceneObject* shrineCamera = nullptr;  // the gallery's camera object, active while the view is up
  SceneObject* viewLayer = nullptr;     // the gallery's buttons
  SceneObject* gardenLayer = nullptr;   // the garden's buttons
  SceneObject* garden = nullptr;        // the garden root with its manager and camera
  SceneObject* galleryRoot = nullptr;   // the gallery's stands and scenery, drawn only while open
  ShrineCollectionManagerScript* gallery = nullptr;
  std::function<void()> buildStands;  // builds every stand once, on the first opening

  void TransitionMainToShrine();
  void TransitionShrineToMain();
  void ZenGardenModeON();
  void ZenGardenModeOFF();
  // The gallery's camera rectangle starts at y = val: 1 is above the screen, 0 in place.
  void ShrineCamMove(float val);

  bool ShrineViewOpen() const { return open_; }

 private:
  bool open_ = false;
  bool built_ = false;
  int slideTween_ = 0;
};

// Builds both views and their controls into the game scene; `menuLayer` is the screen the views
// are opened from and return to. Returns the controls.
ShrineViewControls& BuildShrineViews(Scene& scene, std::shared_ptr<const content::BattleContent> content,
                                     const std::string& contentDir, SceneObject* menuLayer);

// The views' content file of a content folder; a bad file throws a ContentError naming it.
content::ShrineViewsDef ShrineViewsFrom(const std::string& contentDir);

}  // namespace iaido::scenes
