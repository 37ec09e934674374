#pragma once
// The shop in the game scene: the four cosmetic lists under their tabs, the summary cards of what
// is worn, the preview samurai and shrine on a stage of their own with the shop's camera, and the
// two powers screens with their quick-access buttons. Built into the layer the main menu shows
// and hides (storeMenu); the powers screens stand on layers of their own, over any screen.
//
// Button names (the harness presses them): UnlockItem:ID, EquipItem:ID and PressItem:ID on every
// card; ShowSkins, ShowWeapons, ShowShrineBases, ShowShrineStyles (the tabs);
// CameraShifttoShopChar, CameraShifttoShopShrine; TransitionShoptoMain (back);
// ShowConsumablesActive / ShowConsumablesPassive (the quick-access buttons),
// CloseConsumablesActive / CloseConsumablesPassive, PurchaseActiveConsumable:T,
// SetActiveConsumable:T, PurchasePassiveConsumable:T, SetPassiveConsumable:T.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"
#include "game/content/CatalogueDef.h"

namespace iaido {
class Camera;
class References;
class DataManagerScript;
class MainMenuManager;
class PlayerObjectControl;
class ShrineSetupScript;
class ShopTabButtonScript;
class StoreManager;
namespace ui {
class Button;
}
}  // namespace iaido

namespace iaido::scenes {

// The preview stage and its camera, shown while the shop's layer is (it sits on that layer).
// The camera moves between the samurai and the shrine.
class ShopViewControls : public Component {
 public:
  SceneObject* stage = nullptr;      // the preview samurai, the preview shrine and the camera
  SceneObject* cameraRig = nullptr;  // moved between the two views
  PlayerObjectControl* preview = nullptr;
  ShrineSetupScript* previewShrine = nullptr;
  std::array<ShopTabButtonScript*, 4> tabs{};
  Vec3 characterView{};
  Vec3 shrineView{};
  float shiftSeconds = 0.6f;
  // The preview's camera and how far it sits down its up axis on the 1080x1920 portrait, where
  // the model stands centred in the space between the band and the lists. A taller screen
  // keeps the lists and the band at their sizes (the canvas matches the width) and the space
  // between them grows: the lift shrinks so that the model stays in the middle of it.
  Camera* camera = nullptr;
  float referenceLift = 0;
  // The gender toggle: up in the character view, where the samurai is dressed.
  SceneObject* genderToggle = nullptr;

  void DeclareReferences(References& refs) const override;

  void CameraShifttoShopChar();
  void CameraShifttoShopShrine();
  // Opens tab k (0 skins, 1 weapons, 2 shrine bases, 3 shrine styles) and turns the camera to
  // what it previews.
  void ShowTab(int k);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void ShiftTo(Vec3 view);
  void FitCamera();
  int shiftTween_ = 0;
};

struct ShopRefs {
  StoreManager* store = nullptr;
  ShopViewControls* views = nullptr;
  ui::Button* backButton = nullptr;  // TransitionShoptoMain; the caller binds its click
};

// The shop's catalogue and stage of a content folder, loaded on first use and kept for the
// process; a bad file throws a ContentError naming it.
std::shared_ptr<const content::CatalogueDef> CatalogueFrom(const std::string& contentDir);
std::shared_ptr<const content::ShopStageDef> ShopStageFrom(const std::string& contentDir);

// Builds the shop into storeMenu, the powers screens on their own layers, and the store
// controller, wired to the menu (popups, crystal counter) and the data store (saves). The menu's
// popup box is built too when the menu has none. Bind DataManagerScript's setupStoreLists /
// setupStoreDisplay to the returned store.
ShopRefs BuildShop(Scene& scene, const content::BattleContent& content, const std::string& contentDir,
                   SceneObject& storeMenu, MainMenuManager& menu, DataManagerScript& data);

// Adds the two quick-access buttons of the powers screens under parent, at the layout's
// rectangles activePlace and passivePlace; onResults picks which pair of the store they are.
void AddPowerQuickButtons(Scene& scene, const content::BattleContent& content, SceneObject& parent, StoreManager& store,
                          const std::string& activePlace, const std::string& passivePlace, bool onResults);

}  // namespace iaido::scenes
