/*
 * Builds the shop over a small 3D stage with its own camera, and runs its views while it is open.
 * BuildShop loads the catalogue and the stage definition, puts the StoreManager on an object of
 * its own, then makes the stage, lists, tabs and powers screens, storing pointers in the store and
 * in ShopViewControls as it goes. Later steps use earlier ones: the lists and the gender toggle
 * need the preview that Stage creates. An unlock or equip click goes to the card's
 * StoreItemDisplay and then has the store refresh the summaries; a tab click switches lists and
 * glides the camera.
 */
#include "game/scenes/ShopScreen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/MainMenuManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/ItemPictures.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/ShrineArt.h"
#include "game/shop/ShopButton.h"
#include "game/shop/ShopListScript.h"
#include "game/shop/ShopTabButtonScript.h"
#include "game/shop/StoreItemDisplay.h"
#include "game/shop/StoreManager.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/ui/ModalCard.h"
#include "game/ui/PopupScript.h"
#include "game/ui/SimpleUIButtonScript.h"

namespace iaido::scenes {

using DM = DataManagerScript;

// ---- The preview's views ----

void ShopViewControls::OnEnable() {
  // The stage goes on first, since the samurai, shrine and camera used below all hang under it.
  if (stage) stage->SetActive(true);
  // The preview wears what is equipped; a look tried on last time is put back.
  if (preview) {
    preview->UpdatePlayerGender();
    preview->UpdatePlayerWeapon(DM::playerWeapon);
    preview->UpdatePlayerMaterial(DM::playerSkin);
  }
  if (previewShrine)
    previewShrine->BasicShrineSetup(DM::runCount, DM::bestLP, DM::playerLevel, DM::playerGender, DM::playerSkin,
                                    DM::playerWeapon, DM::shrinBaseMaterial, DM::shrineStyle, {});
  // ShowTab starts a glide towards the samurai. Cancelling it and setting the rig directly makes
  // the shop open already framed on him, not sliding over from wherever the camera was left; the
  // cancel has to follow ShowTab for that.
  ShowTab(0);
  Engine().tweens->Cancel(shiftTween_);
  if (cameraRig) cameraRig->SetLocalPosition(characterView);
  FitCamera();
}

void ShopViewControls::OnFrame() { FitCamera(); }

void ShopViewControls::FitCamera() {
  if (!camera) return;
  // Example: a 1080 by 2400 screen has aspect 0.45 against the reference 0.5625, so shrink is 0.8
  // and a referenceLift of 2 becomes 1.6. At the reference shape or wider shrink stays 1, and an
  // aspect of 0.01 or less counts as unusable and also gives 1.
  constexpr float kReferenceAspect = 1080.0f / 1920.0f;
  const float aspect = camera->Aspect();
  // The space's centre lies a fixed number of canvas units above the screen's centre; a canvas
  // unit spans fewer world units as the screen grows taller (the view's height is fixed).
  const float shrink = aspect > 0.01f && aspect < kReferenceAspect ? aspect / kReferenceAspect : 1.0f;
  const Vec3 at = camera->Object().LocalPosition();
  // Computed from referenceLift and not from the current height, so repeated calls do not add up.
  // x and z keep their values.
  camera->Object().SetLocalPosition({at.x, referenceLift * shrink, at.z});
}

void ShopViewControls::OnDisable() {
  if (stage) stage->SetActive(false);
}

void ShopViewControls::ShiftTo(Vec3 view) {
  // The exact comparison works because callers pass the characterView or shrineView field itself.
  // Stage content that gave both the same value would leave the toggle showing in both views.
  genderToggle->SetActive(view == characterView);
  // Ends a glide still under way, so two tweens never pull the rig at once; the new one starts
  // from wherever the rig has got to.
  Engine().tweens->Cancel(shiftTween_);
  shiftTween_ = Engine().tweens->MoveLocal(*cameraRig, view, shiftSeconds).Ease(Ease::InOutQuad).Id();
}

// Stage sets these apart from tabs and genderToggle, which BuildShop sets further on.
void ShopViewControls::DeclareReferences(References& r) const {
  r.Required("stage", stage);
  r.Required("cameraRig", cameraRig);
  r.Required("preview", preview);
  r.Required("previewShrine", previewShrine);
  r.Required("tabs", tabs);
  r.Required("camera", camera);
  r.Required("genderToggle", genderToggle);
}

void ShopViewControls::CameraShifttoShopChar() { ShiftTo(characterView); }
void ShopViewControls::CameraShifttoShopShrine() { ShiftTo(shrineView); }

// Tabs 0 and 1 (skins, weapons) are tried on the samurai, 2 and 3 (bases, styles) on the shrine.
// The other tabs are closed in the same pass, so no two lists are left open together.
void ShopViewControls::ShowTab(int k) {
  for (size_t t = 0; t < tabs.size(); ++t) {
    if (!tabs[t]) continue;
    if (static_cast<int>(t) == k)
      tabs[t]->Activate();
    else
      tabs[t]->Deactivate();
  }
  if (k < 2)
    CameraShifttoShopChar();
  else
    CameraShifttoShopShrine();
}

// ---- Content ----

std::shared_ptr<const content::CatalogueDef> CatalogueFrom(const std::string& contentDir) {
  return CachedContent<content::CatalogueDef>(contentDir, [](const std::string& dir) {
    auto loaded = std::make_shared<content::CatalogueDef>(content::LoadCatalogue(dir));
    // Every card shows a look the samurai and the shrines can wear.
    content::CheckCatalogueLooks(*loaded, BattleContentFrom(dir)->looks, dir + "/catalogue.json");
    return loaded;
  });
}

std::shared_ptr<const content::ShopStageDef> ShopStageFrom(const std::string& contentDir) {
  return CachedContent<content::ShopStageDef>(contentDir, [](const std::string& dir) {
    return std::make_shared<const content::ShopStageDef>(content::LoadShopStage(dir));
  });
}

namespace {

// The crystals as a label that counts toward the profile's total.
class CrystalReadout : public Component {
 public:
  ui::TextLabel* label = nullptr;
  static constexpr float kCountSeconds = 0.8f;

 protected:
  void OnEnable() override {
    // Starts at the true total, so opening a screen shows the amount at once; only changes made
    // while it is visible are counted through.
    shown_ = static_cast<float>(DM::totalCrystal);
    Show();
  }
  void OnFrame() override {
    const auto total = static_cast<float>(DM::totalCrystal);
    // An exact float comparison is enough here: the min and max below land on total itself, not
    // near it.
    if (shown_ == total) return;
    // Closes the gap in about kCountSeconds, at least one crystal a frame.
    const float seconds = Engine().clock->UnscaledDeltaTime();
    // From 100 towards 500 at 0.016 s a frame the step is 400 * 0.016 / 0.8 = 8, giving 108. The
    // gap is measured afresh each frame, so steps shrink as it closes, and the floor of 1 is what
    // makes it finish. Unscaled time lets it run while the game is paused.
    const float step = std::max(1.0f, std::abs(total - shown_) * seconds / kCountSeconds);
    shown_ = shown_ < total ? std::min(total, shown_ + step) : std::max(total, shown_ - step);
    Show();
  }

 private:
  void Show() {
    if (label) label->text = std::to_string(static_cast<int32_t>(shown_));
  }
  float shown_ = 0;
};

// Index k means the same kind throughout: skins, weapons, shrine bases, shrine styles. BuildShop's
// arrays, the catalogue list keys and ShowTab's split at 2 all rely on this order, so a change
// here has to be made in each of them.
constexpr const char* kTabNames[4] = {"ShowSkins", "ShowWeapons", "ShowShrineBases", "ShowShrineStyles"};
constexpr const char* kTabCaptionKeys[4] = {"skinsTab", "weaponsTab", "basesTab", "stylesTab"};
constexpr int kShopCameraDepth = 6;

// What the building functions share. It holds references and lives on BuildShop's stack, so click
// handlers must copy the pointers they need and never capture it. BuildShop fills it by position,
// so the order of the fields matters.
struct Build {
  Scene& scene;
  const content::BattleContent& content;
  const content::Palette& p;
  const content::Layout& layout;
  MainMenuManager& menu;
  DataManagerScript& data;
  ItemPictures& pictures;

  const ui::Placement& At(const std::string& group, const std::string& path) const {
    return layout[group + "/" + path];
  }
  ui::Button& Button(const ui::UiBuilder& ui, const std::string& name, const ui::Placement& face, Color color,
                     const ui::Placement& caption, const std::string& text, Color textColor) const {
    SceneObject& b = ui.Box(name).Place(face).Color(color);
    ui.In(b).Text("Caption").Place(caption).Says(text).Color(textColor);
    return Pressable(b);
  }
};

// A placement from a layout rectangle moved by offset.
ui::Placement Shifted(ui::Placement at, Vec2 offset) {
  at.position = {at.position.x + offset.x, at.position.y + offset.y};
  return at;
}

void Readout(const Build& b, const ui::UiBuilder& ui, const std::string& group) {
  ui.Text("CrystalsCaption")
      .Place(b.At(group, "crystalsCaption"))
      .Says(b.content.captions["shop/crystals"])
      .Color(b.p.paper.WithAlpha(0.8f));
  SceneObject& value = ui.Text("Crystals").Place(b.At(group, "crystals")).Says("0").Color(b.p.gold);
  // The component sits on the label's own object, so it is switched on and off with it; the "0" is
  // replaced when it is first enabled.
  value.AddComponent<CrystalReadout>().label = value.GetComponent<ui::TextLabel>();
}

StoreItemDisplay& ListCard(const Build& b, const ui::UiBuilder& list, const content::CatalogueEntry& e,
                           const StoreItem& item, ui::Placement at, StoreManager& store) {
  const content::Palette& p = b.p;
  const std::string id = std::to_string(e.itemID);
  SceneObject& card = list.Box("PressItem:" + id).Place(at).Color(e.cardColor);
  const ui::UiBuilder face = list.In(card);
  face.Box("Stripe").Place(b.At("shop", "cardStripe")).Color(p.vermilion);
  face.Box("ArtFrame").Place(b.At("shop", "cardArtFrame")).Color(p.paper.WithAlpha(0.7f));
  ui::Image* art = face.Box("Art").Place(b.At("shop", "cardArt")).Color(e.cardColor).Picture();
  ui::TextLabel* name = face.Text("Name").Place(b.At("shop", "cardName")).Says(e.itemName).Color(p.ink).Label();
  ui::TextLabel* level = face.Text("Level").Place(b.At("shop", "cardLevel")).Color(p.ink).Label();
  // The unlock and equip buttons take the same rectangle, so at most one may be active. Equip
  // starts hidden, and StoreItemDisplay gets pointers to both.
  SceneObject& unlock = face.Box("UnlockItem:" + id).Place(b.At("shop", "cardButton")).Color(p.vermilion);
  const ui::UiBuilder unlockFace = face.In(unlock);
  unlockFace.Text("Caption")
      .Place(b.At("shop", "unlockCaption"))
      .Says(b.content.captions["shop/unlock"])
      .Color(p.paper);
  // A price is a chip: gold on ink, whatever the button's face.
  unlockFace.Box("PriceChip").Place(b.At("shop", "cardCostChip")).Color(p.ink);
  ui::TextLabel* cost = unlockFace.Text("Cost").Place(b.At("shop", "cardCost")).Color(p.gold).Label();
  SceneObject& equip = face.Box("EquipItem:" + id).Place(b.At("shop", "cardButton")).Color(p.indigo).Hidden();
  ui::TextLabel* equipText = face.In(equip)
                                 .Text("Caption")
                                 .Place(b.At("shop", "equipCaption"))
                                 .Says(b.content.captions["shop/equip"])
                                 .Color(p.paper)
                                 .Label();

  auto& d = card.AddComponent<StoreItemDisplay>();
  d.dataMgr = &b.data;
  d.mainMenuMgr = &b.menu;
  d.SetItem(item);
  // Set now as well as at the card's creation: the list reconciles its cards when the profile
  // loads, before the shop has ever been shown.
  d.itemID = item.itemID;
  d.itemConnectedPos = item.targetArrayIndex;
  d.connectedAchievement = e.connectedAchievement;
  d.unlockBtn = &unlock;
  d.equipBtn = &equip;
  d.art = art;
  d.cardBG = card.GetComponent<ui::Image>();
  d.description = name;
  d.cost = cost;
  d.levelReq = level;
  d.equipBtnText = equipText;
  d.equipCaption = b.content.captions["shop/equip"];
  d.equippedCaption = b.content.captions["shop/equipped"];
  d.equipColor = p.indigo;
  d.equippedColor = p.ink;
  d.cardColorEquipped = p.gold;
  StoreItemDisplay* self = &d;
  card.AddComponent<ui::Button>().AddClickHandler([self] { self->PressItem(); });
  // The summary cards follow what is worn.
  StoreManager* s = &store;
  // The order matters: the store redraws the summaries from what the press has just changed.
  // Pressable's punch was added before this handler.
  Pressable(unlock).AddClickHandler([self, s] {
    self->UnlockItem();
    s->SetupStoreDisplay();
  });
  Pressable(equip).AddClickHandler([self, s] {
    self->EquipItem();
    s->SetupStoreDisplay();
  });
  return d;
}

// One kind's scrolling list; returns its list component (on the scrolled column).
ShopListScript& BuildList(const Build& b, const ui::UiBuilder& shop, int kind, const content::CatalogueDef& catalogue,
                          std::vector<StoreItem>& itemsOut, StoreManager& store) {
  // The catalogue counts its kinds from 1, the code here from 0.
  const std::vector<content::CatalogueEntry>& entries = catalogue.Kind(kind + 1);
  SceneObject& viewport = shop.Box(std::string(content::kCatalogueListKeys[static_cast<size_t>(kind)]) + "List")
                              .Place(b.At("shop", "list"))
                              .Color(b.p.ink.WithAlpha(0.06f));
  // Cuts the cards off at the viewport's edge as the column slides beneath it; its own faint face
  // stays visible.
  viewport.AddComponent<ui::Mask>().showMaskGraphic = true;
  auto& scroll = viewport.AddComponent<ui::ScrollList>();
  // The cards stand two to a row and the list scrolls down, or two to a column and it scrolls
  // sideways, as the layout chooses.
  const bool sideways = b.layout.Choice("shop/listScroll", {"vertical", "horizontal"}, "vertical") == "horizontal";
  scroll.axis = sideways ? ui::ScrollAxis::Horizontal : ui::ScrollAxis::Vertical;
  const ui::Placement& pitch = b.At("shop", "cardPitch");
  const ui::Placement& cardSize = b.At("shop", "card");
  // Rounds up: 5 entries need 3 lines, the last one half filled, and no entries need 0.
  const int lines = static_cast<int>((entries.size() + 1) / 2);
  SceneObject& column = shop.In(viewport).Rect("Cards");
  auto* rect = column.GetComponent<ui::RectTransform>();
  // The pitch runs from one card's edge to the same edge of the next, so the gap is what the card
  // leaves of it: 300 less 280 is 20.
  const Vec2 gap{pitch.size.x - cardSize.size.x, pitch.size.y - cardSize.size.y};
  // The column fills the viewport across the scroll and has a fixed length along it. It grows from
  // the pivot at the left edge, or at the top edge in the other branch.
  if (sideways) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 1};
    rect->pivot = {0, 0.5f};
    // Each line brings one pitch, plus one more gap so there is a margin at both ends: 3 lines at
    // pitch 300 and gap 20 give 920.
    rect->sizeDelta = {static_cast<float>(lines) * pitch.size.x + gap.x, 0};
  } else {
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, static_cast<float>(lines) * pitch.size.y + gap.y};
  }
  rect->anchoredPosition = {0, 0};
  auto& list = column.AddComponent<ShopListScript>();
  list.unlockBtn = &column.AddComponent<ShopButton>();
  list.unlockBtn->targetShopList = &list;
  const ui::UiBuilder cards = shop.In(column);
  for (size_t k = 0; k < entries.size(); ++k) {
    const content::CatalogueEntry& e = entries[k];
    StoreItem item = StoreItem::From(e, b.pictures.Item(e.cardType, e.targetArrayIndex));
    ui::Placement at = cardSize;
    const auto line = static_cast<float>(k / 2);
    const float side = k % 2 == 0 ? 0.5f : -0.5f;  // the first of a pair on the left, or on top
    if (sideways) {
      at.anchorMin = at.anchorMax = {0, 0.5f};
      at.position = {gap.x + line * pitch.size.x + cardSize.size.x * 0.5f, side * pitch.size.y};
    } else {
      at.anchorMin = at.anchorMax = {0.5f, 1};
      at.position = {-side * pitch.size.x, -(gap.y + line * pitch.size.y + cardSize.size.y * 0.5f)};
    }
    // The card reads item, so it is made before the move hands item over to the store's array.
    // That array keeps the catalogue's order.
    ListCard(b, cards, e, item, at, store);
    itemsOut.push_back(std::move(item));
  }
  return list;
}

// Shows one worn thing and takes no clicks. k from 0 to 3 is spread evenly about the row's middle,
// so a pitch of 200 gives x of -300, -100, 100 and 300.
StoreItemDisplay& SummaryCard(const Build& b, const ui::UiBuilder& row, int k) {
  const ui::Placement& pitch = b.At("shop", "summaryPitch");
  ui::Placement at = b.At("shop", "summaryCard");
  at.position = {(static_cast<float>(k) - 1.5f) * pitch.size.x, 0};
  SceneObject& card = row.Box("Worn" + std::to_string(k)).Place(at).Color(b.p.paper);
  const ui::UiBuilder face = row.In(card);
  ui::Image* art = face.Box("Art").Place(b.At("shop", "summaryArt")).Color(b.p.paper).Picture();
  ui::TextLabel* name = face.Text("Name").Place(b.At("shop", "summaryName")).Color(b.p.ink).Label();
  auto& d = card.AddComponent<StoreItemDisplay>();
  d.dataMgr = &b.data;
  d.mainMenuMgr = &b.menu;
  d.art = art;
  d.cardBG = card.GetComponent<ui::Image>();
  d.description = name;
  d.cardColorEquipped = b.p.paper;
  return d;
}

// The samurai the skins and weapons are tried on: the battle's rig in its rest pose, dressed from
// the same looks as the battle samurai. Its controller only dresses it (it is disabled: no battle
// steps run).
PlayerObjectControl& PreviewSamurai(const Build& b, SceneObject& stage, const content::ShopStageDef& def) {
  const content::BattleContent& c = b.content;
  SceneObject& stand = b.scene.CreateObject("ShopCharacter", &stage);
  stand.SetLocalPosition(def.character);
  stand.SetLocalEulerAngles({0, def.characterYaw, 0});
  SceneObject& samurai = BuildSkinnedFigure(b.scene, stand, c, 0, 0);
  auto& preview = samurai.AddComponent<PlayerObjectControl>();
  preview.SetEnabled(false);
  preview.playerObject = &samurai;
  // Skins and weapons are the battle's own arrays and the bodies keep the order of genderBodies,
  // so an index from the profile means the same look here as in the battle.
  preview.skinArray = c.looks.skins;
  preview.weaponSkinArray = c.looks.weapons;
  for (const auto& extra : c.figure.genderBodies) preview.playerMeshArray.push_back(BodyMesh(c.figure, extra));
  return preview;
}

SceneObject& Stage(const Build& b, const content::ShopStageDef& def, ShopViewControls& views) {
  SceneObject& stage = b.scene.CreateObject("ShopStage");
  stage.SetLocalPosition(def.origin);
  views.preview = &PreviewSamurai(b, stage, def);
  SceneObject& shrineRoot = b.scene.CreateObject("ShopShrine", &stage);
  shrineRoot.SetLocalPosition(def.shrine);
  shrineRoot.SetLocalEulerAngles({0, def.shrineYaw, 0});
  // The scale has an object to itself between the turned root and the shrine, so whatever
  // BuildShrine puts together is sized as one.
  SceneObject& shrineScale = b.scene.CreateObject("Stand", &shrineRoot);
  shrineScale.SetLocalScale({def.shrineScale, def.shrineScale, def.shrineScale});
  views.previewShrine = &BuildShrine(b.scene, b.scene.CreateObject("Shrine", &shrineScale), b.content);

  // Three nested objects, each with one job: the rig slides between the views, the pivot holds the
  // tilt, and the camera sits back from the pivot. A glide therefore changes neither angle nor
  // distance, and FitCamera can move the camera's height without disturbing the rig.
  SceneObject& rig = b.scene.CreateObject("ShopCameraRig", &stage);
  rig.SetLocalPosition(def.characterView);
  SceneObject& pivot = b.scene.CreateObject("ShopCameraPivot", &rig);
  pivot.SetLocalEulerAngles(def.cameraEuler);
  SceneObject& camObject = b.scene.CreateObject("ShopCamera", &pivot);
  camObject.SetLocalPosition({0, def.cameraLift, -def.cameraDistance});
  auto& cam = camObject.AddComponent<Camera>();
  cam.orthographicSize = def.orthographicSize;
  cam.backgroundColor = def.background;
  cam.depth = kShopCameraDepth;
  views.camera = &cam;
  views.referenceLift = def.cameraLift;
  views.stage = &stage;
  views.cameraRig = &rig;
  views.characterView = def.characterView;
  views.shrineView = def.shrineView;
  views.shiftSeconds = def.shiftSeconds;
  // Off until ShopViewControls::OnEnable, so the shop's camera does not draw over the other
  // screens.
  stage.SetActive(false);
  return stage;
}

// One powers screen: a shade (child 0) and the panel that pops in (child 1) holding the cards.
SceneObject& PowersScreen(const Build& b, StoreManager& store, bool active, const content::CatalogueDef& catalogue) {
  const content::Palette& p = b.p;
  const std::string group = "powersStore";
  SceneObject& canvas = ui::UiBuilder::Canvas(b.scene, active ? "PowersStoreActive" : "PowersStorePassive", 60);
  const ui::UiBuilder screen(b.scene, canvas);
  screen.Box("Shade").Place(b.At(group, "shade")).Color(p.ink.WithAlpha(0.45f));
  SceneObject& panel = screen.Box("Panel").Place(b.At(group, active ? "panel" : "passivePanel")).Color(p.paper);
  const ui::UiBuilder ui = screen.In(panel);
  ui.Box("Stripe").Place(b.At(group, "stripe")).Color(p.gold);
  ui.Text("Title").Place(b.At(group, "title")).Says(active ? "Active powers" : "Passive powers").Color(p.ink);
  StoreManager* s = &store;
  b.Button(ui, active ? "CloseConsumablesActive" : "CloseConsumablesPassive", b.At(group, "close"), p.indigo,
           b.At(group, "closeCaption"), b.content.captions["powersStore/close"], p.paper)
      .AddClickHandler([s, active] { active ? s->CloseConsumablesActive() : s->CloseConsumablesPassive(); });
  {
    SceneObject& band =
        ui.Box("CrystalBand").Place(Shifted(b.At(group, "crystals"), {0, -25})).Color(p.ink.WithAlpha(0.85f));
    // The band takes its position from the crystals' rectangle, lowered by 25, but not its size,
    // which is replaced here.
    band.GetComponent<ui::RectTransform>()->sizeDelta = {240, 160};
    Readout(b, ui, group);
  }
  const size_t kinds = active ? catalogue.active.size() : catalogue.passive.size();
  const ui::Placement& pitch = b.At(group, "rowPitch");
  for (size_t k = 0; k < kinds; ++k) {
    const content::PowerOffer& offer = active ? catalogue.active[k] : catalogue.passive[k];
    // Power types count from 1 in names, pictures and calls to the store, while the card pointers
    // are kept from 0: the third offer is Power3, type 3, in slot 2.
    const std::string type = std::to_string(k + 1);
    SceneObject& card = ui.Box("Power" + type)
                            .Place(Shifted(b.At(group, "row"), {0, -static_cast<float>(k) * pitch.size.y}))
                            .Color(p.ink.WithAlpha(0.07f));
    const ui::UiBuilder face = ui.In(card);
    const SpritePtr art = b.pictures.Power(active ? PowerGroup::Active : PowerGroup::Passive, static_cast<int>(k) + 1);
    // The trailing numbers 0 to 6 are each part's child position under the card. The store is
    // handed the card alone, with no pointers to its parts, so keep this order and put a new part
    // after Count. Without a picture the art shows as a pale indigo block.
    face.Box("Art").Place(b.At(group, "art")).Color(art ? Color::White() : p.indigo.WithAlpha(0.4f)).Sprite(art);  // 0
    SceneObject& marker = face.Box("Equipped").Place(b.At(group, "marker")).Color(p.gold).Hidden();                // 1
    face.In(marker)
        .Text("Caption")
        .Place(b.At(group, "markerCaption"))
        .Says(b.content.captions["powersStore/equipped"])
        .Color(p.ink);
    face.Text("Name").Place(b.At(group, "name")).Says(offer.name).Color(p.ink);                   // 2
    face.Text("Text").Place(b.At(group, "text")).Says(offer.text).Color(p.ink.WithAlpha(0.75f));  // 3
    const int32_t t = static_cast<int32_t>(k) + 1;
    b.Button(face, (active ? "SetActiveConsumable:" : "SetPassiveConsumable:") + type, b.At(group, "equip"), p.indigo,
             b.At(group, "equipCaption"), b.content.captions["powersStore/equip"], p.paper)  // 4
        .AddClickHandler([s, active, t] { active ? s->SetActiveConsumable(t) : s->SetPassiveConsumable(t); });
    SceneObject& buy = face.Box((active ? "PurchaseActiveConsumable:" : "PurchasePassiveConsumable:") + type)
                           .Place(b.At(group, "buy"))
                           .Color(p.vermilion);  // 5
    face.In(buy).Box("PriceChip").Place(b.At(group, "priceChip")).Color(p.ink);
    face.In(buy).Text("Price").Place(b.At(group, "price")).Says("0").Color(p.gold);
    face.In(buy)
        .Text("Caption")
        .Place(b.At(group, "buyCaption"))
        .Says(b.content.captions["powersStore/buy"])
        .Color(p.paper);
    Pressable(buy).AddClickHandler(
        [s, active, t] { active ? s->PurchaseActiveConsumable(t) : s->PurchasePassiveConsumable(t); });
    face.Text("Count").Place(b.At(group, "count")).Says("x 0").Color(p.ink);  // 6
    // The store gets the card by slot, so the catalogue must not offer more powers than these
    // arrays hold.
    if (active)
      store.activeConsumableItems[k] = &card;
    else
      store.passiveConsumableItems[k] = &card;
  }
  canvas.SetActive(false);
  return canvas;
}

void BuildPopup(const Build& b) {
  SceneObject& canvas = ui::UiBuilder::Canvas(b.scene, "Popups", 80);
  const ui::UiBuilder ui(b.scene, canvas);
  SceneObject& box = ui.Box("PopupAlert").Place(b.At("shop", "popup")).Color(b.p.ink.WithAlpha(0.9f));
  box.AddComponent<ui::GroupAlpha>();
  box.AddComponent<ModalCard>().what = "the message popup";
  auto& animator = box.AddComponent<Animator>(b.content.animation.FindController("Popup"));
  auto& popup = box.AddComponent<PopupScript>();
  popup.animator = &animator;
  popup.message = ui.In(box).Text("Message").Place(b.At("shop", "popupText")).Color(b.p.paper).Label();
  box.SetActive(false);
  // From here on BuildShop finds the popup set and does not build a second.
  b.menu.popupAlertBox = &popup;
}

}  // namespace

void AddPowerQuickButtons(Scene& scene, const content::BattleContent& content, SceneObject& parent, StoreManager& store,
                          const std::string& activePlace, const std::string& passivePlace, bool onResults) {
  const content::Palette& p = content.battle.palette;
  const content::Layout& layout = content.layout;
  const ui::UiBuilder ui(scene, parent);
  StoreManager* s = &store;
  for (const bool active : {true, false}) {
    SceneObject& button = ui.Box(active ? "ShowConsumablesActive" : "ShowConsumablesPassive")
                              .Place(layout[active ? activePlace : passivePlace])
                              .Color(p.indigo);
    const ui::UiBuilder face = ui.In(button);
    face.Box("Picture").Place(layout["powersStore/quickPicture"]).Color(p.paper.WithAlpha(0.9f));
    face.Text("Name").Place(layout["powersStore/quickName"]).Says(active ? "Active" : "Passive").Color(p.paper);
    Pressable(button).AddClickHandler(
        [s, active] { active ? s->ShowConsumablesActive() : s->ShowConsumablesPassive(); });
    // A reference to one of the store's four pointers, so the assignment below writes into the
    // store. Another call with the same onResults would replace the pair kept there, though the
    // earlier buttons would remain in the scene.
    SceneObject*& slot = active
                             ? (onResults ? store.activeConsumableEndScreenBtn : store.activeConsumableMainMenuBtn)
                             : (onResults ? store.passiveConsumableEndScreenBtn : store.passiveConsumableMainMenuBtn);
    slot = &button;
  }
}

ShopRefs BuildShop(Scene& scene, const content::BattleContent& content, const std::string& contentDir,
                   SceneObject& storeMenu, MainMenuManager& menu, DataManagerScript& data) {
  const auto catalogue = CatalogueFrom(contentDir);
  const auto stage = ShopStageFrom(contentDir);
  const Build b{scene, content, content.battle.palette, content.layout, menu, data, ItemPicturesFor(contentDir)};
  const content::Palette& p = b.p;
  // The popup belongs to the menu; one that is already set is reused.
  if (!menu.popupAlertBox) BuildPopup(b);

  // On its own object, not on storeMenu, because the powers screens and quick buttons call the
  // store too, and the shop may be closed then.
  SceneObject& storeObject = scene.CreateObject("StoreManager");
  auto& store = storeObject.AddComponent<StoreManager>();
  store.mainMenuMgr = &menu;
  store.dataMgr = &data;

  auto& views = storeMenu.AddComponent<ShopViewControls>();
  // Comes before the lists and the gender toggle, which take views.preview and views.previewShrine
  // from it.
  Stage(b, *stage, views);

  const ui::UiBuilder shop(scene, storeMenu);
  // The preview shows through the top of the screen; the lists stand on paper below it.
  shop.Box("ListGround").Place(b.At("shop", "ground")).Color(p.paper);
  shop.Box("Band").Place(b.At("shop", "band")).Color(p.ink.WithAlpha(0.72f));
  shop.Text("Heading").Place(b.At("shop", "heading")).Says(b.content.captions["shop/heading"]).Color(p.paper);
  // No handler is added here: the button goes back in ShopRefs, and the caller decides where it
  // leads.
  ui::Button& back = b.Button(shop, "TransitionShoptoMain", b.At("shop", "back"), p.indigo, b.At("shop", "backCaption"),
                              b.content.captions["shop/back"], p.paper);
  Readout(b, shop, "shop");
  ShopViewControls* v = &views;
  b.Button(shop, "CameraShifttoShopChar", b.At("shop", "toCharacter"), p.indigo, b.At("shop", "viewCaption"),
           b.content.captions["shop/samurai"], p.paper)
      .AddClickHandler([v] { v->CameraShifttoShopChar(); });
  b.Button(shop, "CameraShifttoShopShrine", b.At("shop", "toShrine"), p.indigo, b.At("shop", "viewCaption"),
           b.content.captions["shop/shrine"], p.paper)
      .AddClickHandler([v] { v->CameraShifttoShopShrine(); });
  // The samurai's body, chosen where he is dressed: the preview wears it at once, the battle and
  // the shrines raised from then on wear it too (the profile's playerGender).
  SceneObject& toggleFace = shop.Box("GenderToggle").Place(b.At("shop", "genderToggle")).Color(p.indigo);
  // Runs in its toggle mode: the two strings are its captions for either state, male when off and
  // female when on.
  auto& toggle = toggleFace.AddComponent<SimpleUIButtonScript>();
  toggle.buttonType = SimpleUIButtonScript::kGenderToggle;
  toggle.toggleOFFString = content.captions["shop/genderMale"];
  toggle.toggleONString = content.captions["shop/genderFemale"];
  toggle.displayText = shop.In(toggleFace).Text("Caption").Place(b.At("shop", "viewCaption")).Color(p.paper).Label();
  toggle.dataManager = &data;
  PlayerObjectControl* preview = views.preview;
  SimpleUIButtonScript* gender = &toggle;
  // A plain Button calls ToggleButtonPress in place of Pressable's ButtonPress. The toggle goes
  // first, because UpdatePlayerGender takes no argument and has to find the new choice already in
  // the profile.
  toggleFace.AddComponent<ui::Button>().AddClickHandler([gender, preview] {
    gender->ToggleButtonPress();
    preview->UpdatePlayerGender();
  });
  views.genderToggle = &toggleFace;

  // What is worn now: the summary cards.
  const ui::UiBuilder worn = shop.In(shop.Rect("Worn").Place(b.At("shop", "summaryRow")));
  StoreItemDisplay* summaries[4];
  for (int k = 0; k < 4; ++k) summaries[k] = &SummaryCard(b, worn, k);
  store.charSkin = summaries[0];
  store.charWeapon = summaries[1];
  store.shrineSkin = summaries[2];
  store.shrineStyle = summaries[3];

  // The tab row and the four lists.
  SceneObject& tabRow = shop.Rect("Tabs").Place(b.At("shop", "tabRow"));
  const ui::UiBuilder tabs = shop.In(tabRow);
  // Pointers to the store's own fields, in tab order, let one loop fill all four kinds.
  std::vector<StoreItem>* arrays[4] = {&store.charSkinArray, &store.charWeaponArray, &store.shrineSkinArray,
                                       &store.shrineStyleArray};
  ShopListScript** shops[4] = {&store.charSkinShop, &store.weaponShop, &store.shrineSkinShop, &store.shrineStyleShop};
  for (int k = 0; k < 4; ++k) {
    ShopListScript& list = BuildList(b, shop, k, *catalogue, *arrays[k], store);
    *shops[k] = &list;
    // Each list gets just the figure its looks are tried on; the other pointer is left unset.
    if (k < 2)
      list.player = views.preview;
    else
      list.shopShrine = views.previewShrine;

    ui::Placement at = b.At("shop", "tab");
    at.position = {(static_cast<float>(k) - 1.5f) * b.At("shop", "tabPitch").size.x, 0};
    SceneObject& tab = tabs.Box(kTabNames[k]).Place(at).Color(p.indigo);
    tab.AddComponent<ui::GroupAlpha>();
    tabs.In(tab)
        .Text("Caption")
        .Place(b.At("shop", "tabCaption"))
        .Says(b.content.captions[std::string("shop/") + kTabCaptionKeys[k]])
        .Color(p.paper);
    SceneObject& dash = tabs.In(tab).Box("Dash").Place(b.At("shop", "tabDash")).Color(p.gold);
    auto& script = tab.AddComponent<ShopTabButtonScript>();
    script.bg = &tab;
    script.dash = &dash;
    // The column's parent is the viewport, so a tab shows or hides the mask and background
    // together with the cards.
    script.contentBot = list.Object().Parent();
    script.activeColor = p.indigo;
    // Ink where the chosen tab is indigo: apart at a glance, and dark enough for its caption.
    script.inactiveColor = p.ink.WithAlpha(0.8f);
    views.tabs[static_cast<size_t>(k)] = &script;
    // No punch: its face colour says which tab is open, and a punch would put back the one it had.
    tab.AddComponent<ui::Button>().AddClickHandler([v, k] { v->ShowTab(k); });
  }

  // The powers store.
  for (size_t k = 0; k < catalogue->activeCosts.size(); ++k) store.activeConsumableCosts[k] = catalogue->activeCosts[k];
  for (size_t k = 0; k < catalogue->passiveCosts.size(); ++k)
    store.passiveConsumableCosts[k] = catalogue->passiveCosts[k];
  // Slot 0 stands for no particular power and carries the group's word, the same one the quick
  // buttons start with; types begin at slot 1.
  store.activeConsumableItemNames[0] = "Active";
  store.passiveConsumableItemNames[0] = "Passive";
  // Runs through kActiveKinds inclusive because of slot 0. Type t is the catalogue's entry t - 1,
  // so type 2 takes active[1], and the catalogue has to offer at least kActiveKinds powers.
  for (int t = 0; t <= StoreManager::kActiveKinds; ++t) {
    store.activeConsumableItemArt[static_cast<size_t>(t)] = b.pictures.Power(PowerGroup::Active, t);
    if (t > 0)
      store.activeConsumableItemNames[static_cast<size_t>(t)] = catalogue->active[static_cast<size_t>(t - 1)].name;
  }
  for (int t = 0; t <= StoreManager::kPassiveKinds; ++t) {
    store.passiveConsumableItemArt[static_cast<size_t>(t)] = b.pictures.Power(PowerGroup::Passive, t);
    if (t > 0)
      store.passiveConsumableItemNames[static_cast<size_t>(t)] = catalogue->passive[static_cast<size_t>(t - 1)].name;
  }
  // Building a screen also fills the store's card slots for its group.
  store.activeConsumablesScreen = &PowersScreen(b, store, true, *catalogue);
  store.passiveConsumablesScreen = &PowersScreen(b, store, false, *catalogue);

  return {&store, &views, &back};
}

}  // namespace iaido::scenes
