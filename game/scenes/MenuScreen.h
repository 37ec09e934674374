#pragma once
// The main menu of the game scene: the level box with its ring, the LP meter and "N/M", the
// crystals, the last run's panel and its particles, the run number and the best run, PLAY, the
// shrine view's, the shop's and the achievements' buttons, the exit dialog; the shop's layer and
// the achievement screen the other builders fill; the camera rig, the backgrounds and the smudges.
// Wires the menu to the session controller, the profile's hooks and the results screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class Camera;
class DataManagerScript;
class GameManager;
class MainMenuManager;
namespace ui {
class RectTransform;
}
}  // namespace iaido

namespace iaido::scenes {

struct MenuScreenRefs {
  MainMenuManager* menu = nullptr;
  // The shop's layer (a canvas with a group alpha): empty but for its back button
  // (TransitionShoptoMain); the shop's builder adds its lists under it.
  SceneObject* storeMenu = nullptr;
  // The achievement cards' parent (the content of the screen's scrolling list), holding the cards
  // built from content/achievements.json (menu->achievementArray).
  SceneObject* achievementCardsObject = nullptr;
  // For the results screen: the menu layer shown behind it and the menu's controls hidden.
  SceneObject* mainMenuUI = nullptr;
  SceneObject* mainMenuElements = nullptr;
  // What swaps sides in the left-handed layout, as the battle's pause button does: exit, and the
  // shrine view's and the garden's back with their headings.
  std::vector<ui::RectTransform*> leftHandedMirrored;
};

// Builds the menu into the game scene after the battle part (its camera, the session controller
// inactive until play) and before the scene's first creation pass, so that the profile's load
// reaches the menu through `data`'s hooks.
MenuScreenRefs BuildMenuScreen(Scene& scene, GameManager& gm, DataManagerScript& data,
                               std::shared_ptr<const content::BattleContent> content, const std::string& contentDir);

}  // namespace iaido::scenes
