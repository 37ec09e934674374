#include "game/scenes/MenuScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundBank.h"
#include "engine/render/Camera.h"
#include "engine/render/PolygonPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/GameManager.h"
#include "game/content/ContentError.h"
#include "game/content/MenuDef.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/AchievementCards.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/SceneRegistry.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/ShrineViews.h"
#include "game/ui/BG_Smudge_Animation.h"
#include "game/ui/ModalCard.h"
#include "game/ui/PopupScript.h"
#include "game/ui/UIButtonScript.h"

namespace iaido::scenes {

namespace {

constexpr float kPi = 3.14159265f;

// A white disc, or a ring of it (inner radius as a fraction of the outer), for images to tint.
SpritePtr RoundSprite(float innerFraction, int sizePixels = 256) {
  constexpr int kSides = 64;
  PolygonShape shape{Color::White(), {}};
  for (int i = 0; i <= kSides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i % kSides) / kSides;
    shape.points.push_back({0.5f + 0.49f * std::cos(a), 0.5f + 0.49f * std::sin(a)});
  }
  // The hole: the same circle smaller, walked back (even-odd leaves it empty).
  if (innerFraction > 0) {
    for (int i = kSides; i >= 0; --i) {
      const float a = 2 * kPi * static_cast<float>(i % kSides) / kSides;
      shape.points.push_back({0.5f + 0.49f * innerFraction * std::cos(a), 0.5f + 0.49f * innerFraction * std::sin(a)});
    }
  }
  return MakeSprite(MakeTextureOnDemand(sizePixels, sizePixels,
                                        [shape, sizePixels] {
                                          PolygonPainter painter(sizePixels);
                                          painter.Fill(shape);
                                          return painter.StraightRgba();
                                        }),
                    100.0f);
}

// A soft blob for the smudges: as if 24 discs of 6 % white were laid one over the other, each a
// little smaller, worked out per pixel (a smooth fall instead of 24 steps, and no painting).
SpritePtr SoftSprite(int sizePixels = 256) {
  constexpr float kRings = 24;
  constexpr float kLayerAlpha = 0.06f;
  auto paint = [sizePixels] {
    const auto n = static_cast<size_t>(sizePixels);
    std::vector<uint8_t> px(n * n * 4, 255);
    const float half = 0.5f * static_cast<float>(sizePixels);
    const float rim = 0.49f * static_cast<float>(sizePixels);
    for (size_t y = 0; y < n; ++y)
      for (size_t x = 0; x < n; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - half;
        const float dy = static_cast<float>(y) + 0.5f - half;
        const float layers = kRings * std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / rim);
        const float a = 1.0f - std::pow(1.0f - kLayerAlpha, layers);
        px[(y * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
      }
    return px;
  };
  return MakeSprite(MakeTextureOnDemand(sizePixels, sizePixels, paint), 100.0f);
}

ui::UiElement Disc(const ui::UiBuilder& ui, const std::string& name, const ui::Placement& at, const SpritePtr& sprite,
                   Color color) {
  return ui.Box(name).Place(at).Sprite(sprite).Color(color);
}

// A small square turned on its corner: the crystal's mark.
ui::UiElement Diamond(const ui::UiBuilder& ui, const std::string& name, const ui::Placement& at, Color color) {
  ui::UiElement d = ui.Box(name).Place(at).Color(color);
  d.Object().SetLocalEulerAngles({0, 0, 45});
  return d;
}

ui::Button& Bind(SceneObject& o, std::function<void()> click) {
  auto& b = Pressable(o);
  b.AddClickHandler(std::move(click));
  return b;
}

// An indigo button with a paper caption (the secondary actions).
ui::Button& SecondaryButton(const ui::UiBuilder& ui, const std::string& name, const ui::Placement& face,
                            const ui::Placement& caption, const std::string& text, const content::Palette& p,
                            std::function<void()> click) {
  SceneObject& b = ui.Box(name).Place(face).Color(p.indigo);
  ui.In(b).Text("Caption").Place(caption).Says(text).Color(p.paper);
  return Bind(b, std::move(click));
}

SceneObject& CanvasLayer(Scene& scene, const char* name, int sortOrder) {
  return ui::UiBuilder::Canvas(scene, name, sortOrder);
}

// Shows what another label says (the achievement screen's crystals follow the menu's counter).
class LabelEcho : public Component {
 public:
  const ui::TextLabel* from = nullptr;
  ui::TextLabel* to = nullptr;

 protected:
  void OnEnable() override { OnFrame(); }
  void OnFrame() override {
    if (from && to && to->text != from->text) to->text = from->text;
  }
};

// The menu screen's build, part by part in the order its objects are made: each part makes its
// objects and wires them to the menu and to the references handed back.
struct MenuBuild {
  Scene& scene;
  MainMenuManager& menu;
  const content::Palette& p;
  const content::Layout& layout;
  MenuScreenRefs& refs;
  const decltype(content::BattleContent::captions)& captions;

  const ui::Placement& L(const std::string& key) const { return layout["menu/" + key]; }
  // What the menu says (captions.json's "menu" group).
  const std::string& W(const std::string& key) const { return captions["menu/" + key]; }

  // The menu's music, under the menu so that a restart hides it before it ever sounds. The loop
  // may still be rendering when the first menu shows: it begins once it is there rather than
  // holding up the launch.
  void Music(SceneObject& menuObject, const content::MenuDef& def, const std::string& contentDir) {
    const SoundBank& bank = GameSoundBank();
    if (bank.HasAnyMusic() && !bank.HasMusic(def.music.track))
      throw content::ContentError(contentDir + "/menu.json", "/music/track", "the name of a track of music.json");
    SceneObject& music = scene.CreateObject("MenuMusic", &menuObject);
    auto& musicPlayer = music.AddComponent<MusicPlayer>(bank.PendingMusic(def.music.track), def.music.volume);
    musicPlayer.SetStartWhenReady(true);
    musicPlayer.SetFadeSeconds(def.music.fadeInSeconds, def.music.fadeOutSeconds);
    menu.menuBGMusic = &music;
  }

  // The camera rig: the battle's camera hangs under it where the battle frames it with the rig
  // at the battle's place; on the menu the rig stands higher (the field low on the screen).
  void CameraRig(GameManager& gm) {
    SceneObject& rig = scene.CreateObject("CameraRig");
    rig.SetPosition(MainMenuManager::kBattleRigPosition);
    if (gm.mainCamera) {
      gm.mainCamera->Object().SetParent(&rig, true);
      menu.mainCamera = gm.mainCamera;
    }
    rig.SetPosition(MainMenuManager::kMenuRigPosition);
    menu.cameraObj = &rig;
  }

  // The backdrop: one of four pictures far behind the field, facing the camera.
  void Background(GameManager& gm, const content::MenuDef& def) {
    if (gm.mainCamera) {
      SceneObject& back = scene.CreateObject("MenuBackground", &gm.mainCamera->Object());
      back.SetLocalPosition({0, 0, 150});
      // Turned to face the camera, and flipped back so the picture reads as drawn.
      back.SetLocalEulerAngles({0, 180, 0});
      auto& sprite = back.AddComponent<SpriteRenderer>();
      sprite.sortingOrder = -100;
      sprite.flipX = true;
      for (const content::PictureDef& picture : def.backgrounds)
        menu.bgImageArray.push_back(PaintPicture(picture, 256));
      sprite.sprite = menu.bgImageArray.front();
      // Tall enough for the menu's view on any portrait screen. The pictures are soft and far away:
      // 256 pixels square are plenty, and paint in a quarter of the time 512 would take.
      const float side = 2.4f * menu.ZoomFor(menu.menuHalfWidth) / menu.bgImageArray.front()->SizeUnits().x;
      back.SetLocalScale({side, side, 1});
      menu.bg = &sprite;
    }
  }

  // The smudges breathe behind the menu.
  void Smudges(const content::MenuDef& def) {
    SceneObject& backdrop = CanvasLayer(scene, "MenuBackdrop", 40);
    SceneObject& smudges = ui::UiBuilder(scene, backdrop).Rect("Smudges").Stretch();
    const SpritePtr soft = SoftSprite();
    for (size_t k = 0; k < def.smudges.size(); ++k) {
      const content::SmudgeDef& s = def.smudges[k];
      SceneObject& o = ui::UiBuilder(scene, smudges)
                           .Box("Smudge" + std::to_string(k))
                           .Place(L("smudge" + std::to_string(k)))
                           .Sprite(soft)
                           .Color(s.color.WithAlpha(0.8f * s.alphaMult));  // where the breath starts
      auto& breath = o.AddComponent<BG_Smudge_Animation>();
      breath.time = s.timeSeconds;
      breath.delay = s.delaySeconds;
      breath.alphaMult = s.alphaMult;
    }
    menu.menuBGSmudge = &smudges;
  }

  // The level box: children 0-4 under the disc, 5 the inner disc, 6 the ring.
  void LevelBox(const ui::UiBuilder& ui, const SpritePtr& disc) {
    const SpritePtr ring = RoundSprite(0.8f);
    SceneObject& box = ui.Rect("LevelBox").Place(L("levelBox"));
    const ui::UiBuilder inBox(scene, box);
    Disc(inBox, "Shadow", L("levelShadow"), disc, p.ink.WithAlpha(0.15f));
    Disc(inBox, "Edge", L("levelEdge"), disc, p.ink);
    inBox.Box("MeterTrack").Place(L("levelMeterTrack")).Color(p.ink.WithAlpha(0.16f));
    ui::Image& meter = *inBox.Box("Meter").Place(L("levelMeter")).Color(p.vermilion).Picture();
    meter.type = ui::ImageType::Filled;
    meter.fillMethod = ui::FillMethod::Horizontal;
    meter.fillAmount = 0;
    ui::UiElement lp = inBox.Text("LP").Place(L("levelLP")).Says("0/3000").Color(p.ink);
    SceneObject& inner = Disc(inBox, "Inner", L("levelInner"), disc, p.levelInner[1]);
    ui.In(inner).Text("Caption").Place(L("levelCaption")).Says(W("level")).Color(p.paper);
    ui::TextLabel* lvl = ui.In(inner).Text("Level").Place(L("levelNumber")).Says("1").Color(p.paper).Label();
    Disc(inBox, "Ring", L("levelRing"), ring, p.levelRing[0]);
    menu.levelObj = &box;
    menu.lpMeter = &meter;
    menu.lpText = lp.Label();
    menu.lvlText = lvl;
    // The LP flies into the level bar it fills, beside its figures rather than onto them.
    menu.lpEndPoint = &meter.Object();
  }

  // Crystals.
  void Crystals(const ui::UiBuilder& ui) {
    SceneObject& crystals = ui.Rect("Crystals").Place(L("crystals"));
    SceneObject& crystalIcon = Diamond(ui.In(crystals), "Icon", L("crystalIcon"), p.gold);
    menu.crystalText = ui.In(crystals).Text("Count").Place(L("crystalCount")).Says("0").Color(p.ink).Label();
    menu.crystalText->align = TextAlign::Left;  // growing away from its mark, never over it
    menu.crystalEndPoint = &crystalIcon;
  }

  // The coming run, the best one and play, on a card of their own rather than the bare field.
  void PlayRow(const ui::UiBuilder& ui) {
    MainMenuManager* const m = &menu;
    ui.Box("RunCard").Place(L("runCard")).Color(p.paper.WithAlpha(0.85f));
    menu.bestRunText = ui.Text("BestRun").Place(L("bestRun")).Says("").Color(p.indigo).Label();
    menu.runCountText = ui.Text("RunCount").Place(L("runCount")).Says("#1").Color(p.ink).Label();
    SceneObject& play = ActionButton(ui, "GameStart", L("play"), L("playCaption"), W("play"), p);
    menu.playButton = &Bind(play, [m] { m->GameStart(); });
    // PLAY breathes: it calls the player in.
    play.AddComponent<UIButtonScript>();
  }

  // The last run's panel: shown while its figures fly into the totals, over the best run's line
  // (it fades to reveal it).
  void PreviousRun(const ui::UiBuilder& ui) {
    SceneObject& prev = ui.Rect("PreviousRun").Place(L("prevRun"));
    SceneObject& card = ui.In(prev).Box("Card").Place(L("prevRunCard")).Color(p.paper);
    card.AddComponent<ui::GroupAlpha>();
    const ui::UiBuilder inCard(scene, card);
    inCard.Text("Caption").Place(L("prevRunCaption")).Says(W("lastRun")).Color(p.indigo);
    menu.sessionLPText = inCard.Text("LP").Place(L("prevRunLP")).Says("0").Color(p.vermilion).Label();
    inCard.Text("LPUnit").Place(L("prevRunLPUnit")).Says(W("lpUnit")).Color(p.ink.WithAlpha(0.7f));
    menu.sessionCrystalText = inCard.Text("Crystals").Place(L("prevRunCrystals")).Says("0").Color(p.ink).Label();
    Diamond(inCard, "CrystalIcon", L("prevRunCrystalIcon"), p.gold);
    prev.SetActive(false);
    menu.prevSessObj = &prev;
    // The particles leave from the panel's figures.
    SceneObject& particles = ui.Rect("TransferFX").Place(L("prevRun"));
    for (int i = 0; i < MainMenuManager::kTransferParticles; ++i) {
      ui::Placement at = L("particle");
      at.position = L("prevRunLP").position;
      SceneObject& lpDot = ui.In(particles).Box("LPParticle" + std::to_string(i)).Place(at).Color(p.vermilion);
      at.position = L("prevRunCrystals").position;
      SceneObject& crystalDot = Diamond(ui.In(particles), "CrystalParticle" + std::to_string(i), at, p.gold);
      lpDot.SetActive(false);
      crystalDot.SetActive(false);
      menu.lpFXArray[static_cast<size_t>(i)] = &lpDot;
      menu.crystalFXArray[static_cast<size_t>(i)] = &crystalDot;
    }
  }

  // The other screens.
  void ScreenButtons(const ui::UiBuilder& ui, const SpritePtr& disc) {
    MainMenuManager* const m = &menu;
    SceneObject& shrineButton = ui.Rect("ShrineButton").Place(L("shrines"));
    SecondaryButton(ui.In(shrineButton), "TransitionMainToShrine", L("buttonCaption"), L("buttonCaption"), W("shrines"),
                    p, [m] { m->TransitionMainToShrine(); });
    menu.shrineButton = &shrineButton;
    SecondaryButton(ui, "TransitionMaintoShop", L("shop"), L("buttonCaption"), W("shop"), p,
                    [m] { m->TransitionMaintoShop(); });
    SceneObject& achievementsButton = ui.Rect("AchievementsButton").Place(L("achievements"));
    ui::Button& awards = SecondaryButton(ui.In(achievementsButton), "ShowAchievmentScreen", L("buttonCaption"),
                                         L("buttonCaption"), W("awards"), p, [m] { m->ShowAchievmentScreen(); });
    SceneObject& badge = Disc(ui.In(awards.Object()), "Badge", L("badge"), disc, p.gold);
    badge.SetActive(false);
    menu.achievmentAvailableNotification = &badge;
    menu.achievementsButton = &achievementsButton;
    ui::Button& exit = SecondaryButton(ui, "ExitButtonPress", L("exit"), L("exitCaption"), W("exit"), p,
                                       [m] { m->ExitButtonPress(); });
    refs.leftHandedMirrored.push_back(exit.Object().GetComponent<ui::RectTransform>());
  }

  // The shrine view: its buttons in the menu layer's child 1, the views apart in the world.
  void ShrineView(const std::shared_ptr<const content::BattleContent>& content, const std::string& contentDir,
                  SceneObject& viewLayer) {
    MainMenuManager* const m = &menu;
    ShrineViewParts views = BuildShrineViews(scene, content, contentDir, viewLayer);
    viewLayer.SetActive(false);
    menu.shrineCam = views.shrineCamera;
    menu.shrineCamHalfWidth = views.galleryHalfWidth;
    menu.shrineBGSmudge = views.galleryRoot;
    menu.shrineCollection = views.gallery;
    menu.buildShrineStands = views.buildStands;
    menu.zenGarden = views.garden;
    menu.zenGardenLayer = views.gardenLayer;
    menu.shrineBackButton = views.shrineBack;
    views.shrineBack->AddClickHandler([m] { m->TransitionShrineToMain(); });
    views.gardenOn->AddClickHandler([m] { m->ZenGardenModeON(); });
    views.gardenOff->AddClickHandler([m] { m->ZenGardenModeOFF(); });
    refs.leftHandedMirrored.insert(refs.leftHandedMirrored.end(), views.leftHandedMirrored.begin(),
                                   views.leftHandedMirrored.end());
  }

  // The shop's layer: the shop builds its lists and its back button into it.
  void StoreLayer() {
    SceneObject& store = CanvasLayer(scene, "StoreMenu", 54);
    store.AddComponent<ui::GroupAlpha>();
    store.SetActive(false);
    menu.storeMenu = &store;
    refs.storeMenu = &store;
  }

  // The achievement screen: off to the right until opened; child 1 holds what shows while open:
  // the heading, back, the crystals (echoing the menu's counter, which claims animate) and the
  // scrolling list of cards.
  void AchievementScreen(const std::string& contentDir, DataManagerScript& data) {
    MainMenuManager* const m = &menu;
    const auto achievements = AchievementsFrom(contentDir);
    SceneObject& awardsCanvas = CanvasLayer(scene, "AchievementScreen", 56);
    SceneObject& awardsPanel = ui::UiBuilder(scene, awardsCanvas).Rect("Panel").Stretch();
    awardsPanel.GetComponent<ui::RectTransform>()->anchoredPosition = {5000, 0};
    const ui::UiBuilder onAwards(scene, awardsPanel);
    onAwards.Box("Ground").Stretch().Color(Color::Lerp(p.paper, p.indigo, 0.15f));
    SceneObject& body = onAwards.Rect("Body").Stretch();
    const ui::UiBuilder inBody(scene, body);
    SceneObject& cards = BuildAchievementList(scene, *achievements, p, layout, body);
    menu.achievementArray = BuildAchievementCards(scene, *achievements, p, layout, cards, m, &data);
    inBody.Box("CrystalIcon")
        .Place(layout["achievementUi/crystalIcon"])
        .Sprite(PaintPicture(achievements->crystalPicture, 96));
    ui::TextLabel& awardsCrystals =
        *inBody.Text("Crystals").Place(layout["achievementUi/crystals"]).Color(p.ink).Label();
    awardsCrystals.align = TextAlign::Left;
    auto& echo = body.AddComponent<LabelEcho>();
    echo.from = menu.crystalText;
    echo.to = &awardsCrystals;
    SecondaryButton(inBody, "HideAchievmentScreen", layout["achievementUi/back"], layout["achievementUi/backCaption"],
                    achievements->backCaption, p, [m] {
                      m->SortAchievements();
                      m->HideAchievmentScreen();
                    });
    body.SetActive(false);
    awardsPanel.SetActive(false);
    menu.achievemntPanel = &awardsPanel;
    menu.achievementCardsObject = &cards;
    refs.achievementCardsObject = &cards;
  }

  // The exit dialog.
  void ExitDialog() {
    MainMenuManager* const m = &menu;
    SceneObject& exitCanvas = CanvasLayer(scene, "ExitDialog", 58);
    SceneObject& exitCard = Card(ui::UiBuilder(scene, exitCanvas), layout, "menu/exitDialog", 0.45f, p.vermilion, p);
    const ui::UiBuilder inExit(scene, exitCard);
    inExit.Text("Question").Place(L("exitDialog/question")).Says(W("leaveQuestion")).Color(p.ink);
    SecondaryButton(inExit, "ExitExitMenu", L("exitDialog/stay"), L("exitDialog/caption"), W("stay"), p,
                    [m] { m->ExitExitMenu(); });
    Bind(ActionButton(inExit, "ExitGame", L("exitDialog/leave"), L("exitDialog/caption"), W("leave"), p),
         [m] { m->ExitGame(); });
    exitCanvas.SetActive(false);
    exitCanvas.AddComponent<ModalCard>().what = "the exit dialog";
    menu.exitMenuDisplay = &exitCanvas;
  }

  // The popup for the other screens' messages.
  void Popup(const content::BattleContent& content) {
    SceneObject& popupCanvas = CanvasLayer(scene, "MenuPopup", 62);
    SceneObject& popup = ui::UiBuilder(scene, popupCanvas).Box("Popup").Place(L("popup")).Color(p.ink.WithAlpha(0.88f));
    popup.AddComponent<ui::GroupAlpha>();
    auto& popupScript = popup.AddComponent<PopupScript>();
    popupScript.animator = &popup.AddComponent<Animator>(content.animation.FindController("Popup"));
    popupScript.message =
        ui::UiBuilder(scene, popup).Text("Message").Place(L("popupMessage")).Says("").Color(p.paper).Label();
    popup.SetActive(false);
    menu.popupAlertBox = &popupScript;
  }

  // The curtains of the shrine view and the restart's curtain.
  void Curtains() {
    SceneObject& curtains = CanvasLayer(scene, "MenuCurtains", 60);
    menu.shrineTransition1 =
        &ui::UiBuilder(scene, curtains).Box("Curtain1").Place(L("curtain")).Color(p.indigo).Object();
    menu.shrineTransition2 = &ui::UiBuilder(scene, curtains).Box("Curtain2").Place(L("curtain")).Color(p.ink).Object();
    SceneObject& reload = CanvasLayer(scene, "ReloadCurtain", 61);
    ui::UiBuilder(scene, reload).Box("Shade").Stretch().Color(p.ink);
    reload.AddComponent<ui::GroupAlpha>();
    reload.SetActive(false);
    menu.reloadCurtain = &reload;
  }

  // The profile's load reaches the menu.
  void ProfileHooks(DataManagerScript& data) {
    MainMenuManager* const m = &menu;
    data.mainMenuMgr = m;
    data.setStats = [m](int32_t prevlp, int32_t prevcrystal) { m->SetStats(prevlp, prevcrystal); };
    data.setupAchievements = [m] { m->SetupAchievements(); };
    data.sortAchievements = [m] { m->SortAchievements(); };
    data.hideShrineButton = [m] { m->HideShrineButton(); };
    data.hideAchievementsButton = [m] { m->HideAchievementsButton(); };
    data.achievementCardCount = [m] { return static_cast<int32_t>(m->achievementArray.size()); };
  }
};

}  // namespace

MenuScreenRefs BuildMenuScreen(Scene& scene, GameManager& gm, DataManagerScript& data,
                               std::shared_ptr<const content::BattleContent> content, const std::string& contentDir) {
  const content::Palette& p = content->battle.palette;
  const content::Layout& layout = content->layout;
  const content::MenuDef& def = *CachedContent<content::MenuDef>(contentDir, [&p](const std::string& dir) {
    return std::make_shared<const content::MenuDef>(content::LoadMenuDef(dir, p));
  });
  if (p.levelRing.empty() || p.levelInner.size() != 5)
    throw content::ContentError(contentDir + "/palette.json", "/level", "the level box's colours: ring and inner (5)");
  MenuScreenRefs refs;

  SceneObject& menuObject = scene.CreateObject("MainMenuManager");
  auto& menu = menuObject.AddComponent<MainMenuManager>();
  MainMenuManager* m = &menu;
  refs.menu = m;
  menu.gameMgr = &gm;
  menu.dataMgr = &data;
  menu.lvlOuterColor = p.levelRing;
  menu.lvlInnerColor = p.levelInner;
  menu.menuHalfWidth = content->battle.cameraFlightFromHalfWidth;
  menu.battleHalfWidth = content->battle.cameraHalfWidth;
  menu.minHalfHeight = content->battle.cameraMinHalfHeight;

  MenuBuild b{scene, menu, p, layout, refs, content->captions};
  b.Music(menuObject, def, contentDir);
  b.CameraRig(gm);
  b.Background(gm, def);
  b.Smudges(def);

  // The menu layer: child 0 the panel, child 1 the shrine view's buttons.
  SceneObject& menuCanvas = CanvasLayer(scene, "MainMenu", 50);
  const ui::UiBuilder root(scene, menuCanvas);
  SceneObject& panel = root.Rect("Panel").Stretch();
  panel.AddComponent<ui::GroupAlpha>();
  SceneObject& viewLayer = root.Rect("ShrineView").Stretch();
  menu.mainMenuUIObj = &menuCanvas;
  refs.mainMenuUI = &menuCanvas;
  refs.mainMenuElements = &panel;
  const ui::UiBuilder ui(scene, panel);

  const SpritePtr disc = RoundSprite(0);
  b.LevelBox(ui, disc);
  b.Crystals(ui);
  b.PlayRow(ui);
  b.PreviousRun(ui);
  b.ScreenButtons(ui, disc);
  b.ShrineView(content, contentDir, viewLayer);
  b.StoreLayer();
  b.AchievementScreen(contentDir, data);
  b.ExitDialog();
  b.Popup(*content);
  b.Curtains();
  b.ProfileHooks(data);
  return refs;
}

}  // namespace iaido::scenes
