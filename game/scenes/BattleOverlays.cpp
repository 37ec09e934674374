/*
 * Builds the overlays of a battle into its scene and stores pointers to them in the game manager,
 * which is how the rest of the battle reaches them. BuildBattleOverlays gets the cached palette,
 * layout and texts, then runs one builder each for the tutorial cards, the titles, the reward
 * screen and the boss close-up, and finally adds the flash tint, the gong template and the music.
 * The builders read the manager's camera, player and power button, so those must be set first. The
 * pieces start inactive or fully transparent. The small components at the top link the finished
 * objects together while the battle runs.
 */
#include "game/scenes/BattleOverlays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/GongSoundScript.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/content/RewardContent.h"
#include "game/content/TutorialContent.h"
#include "game/menu/AudioManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleAmbience.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/SceneRegistry.h"
#include "game/scenes/SceneUi.h"
#include "game/ui/ModalCard.h"

namespace iaido::scenes {

namespace {

// The overlays' texts and pictures, read and painted once per content folder.
struct OverlayArt {
  content::TutorialContent tutorials;
  content::RewardContent rewards;
  // Filled in the order of tutorials.cards. A card without a picture still gets its null entry, so
  // the same index means the same card in both lists.
  std::vector<SpritePtr> cardPictures;    // per card; null for a card without one
  // Same order as rewards.rewards, which lets the reward screen use one index for a reward's
  // picture and its text.
  std::vector<SpritePtr> rewardPictures;  // per reward code
};

// The content and the reward screen each have their own reward count. A reward added to only one
// of them stops the build here instead of shifting pictures and texts at run time.
static_assert(content::RewardContent::kRewardCount == static_cast<size_t>(PostwaveRewardScreenScript::kRewardCount));

// Both files are loaded before any picture is painted, and the art is returned only when complete.
// If a load throws, the half-filled object is dropped with its pointer.
std::shared_ptr<const OverlayArt> OverlayArtFrom(const std::string& contentDir) {
  return CachedContent<OverlayArt>(contentDir, [](const std::string& dir) {
    auto art = std::make_shared<OverlayArt>();
    art->tutorials = content::LoadTutorialContent(dir);
    art->rewards = content::LoadRewardContent(dir);
    for (const content::TutorialCardDef& card : art->tutorials.cards)
      art->cardPictures.push_back(card.picture.empty() ? nullptr : PaintPicture(card.picture, 192));
    for (const content::RewardDef& r : art->rewards.rewards) art->rewardPictures.push_back(PaintPicture(r.shapes, 128));
    return art;
  });
}

// ---- Scene-side components ----

// The battle camera's clear colour, the background the flash colours. The flash's tint starts
// with its green half gone and climbs back to white: read as how strong the flash still is, it
// washes the paper toward `wash` and fades within a few frames, in the palette's own colours.
class BackgroundTint final : public Component, public ColorTarget {
 public:
  // While this is null, SetColor only remembers the tint and paints nothing.
  Camera* camera = nullptr;
  Color base;
  Color wash;
  Color tint = Color::White();
  Color GetColor() const override { return tint; }
  void SetColor(Color c) override {
    tint = c;
    if (!camera) return;
    // Only green is read. Green 0 gives strength 0.6, green 0.5 gives 0.3 and green 1 gives 0,
    // which is the plain base colour. The clamp keeps a value outside 0 to 1 from pushing the
    // blend past either end, and the 0.6 means the wash never fully replaces the paper.
    const float strength = std::clamp(1.0f - c.g, 0.0f, 1.0f) * 0.6f;
    // The result is computed from `base` and not from the camera's present colour, so repeated
    // calls don't add up. Alpha is forced to 1 to keep the cleared background opaque whatever the
    // two colours carry.
    camera->backgroundColor = Color::Lerp(base, wash, strength).WithAlpha(1.0f);
  }
};

// The cards' one dismiss control. It sits under whichever card is up (the battle-freezing cards
// first), calls that card's End operation and hides the card.
class TutorialCardDeck final : public Component {
 public:
  TutorialManagerScript* tutorials = nullptr;
  SceneObject* button = nullptr;
  // Where the dismiss button goes for each card, indexed by card number minus one. The values are
  // copies, so the deck doesn't depend on the layout after building.
  std::array<Vec2, 6> buttonAnchor{};
  std::array<Vec2, 6> buttonPos{};

  // Returns the number of the card that is up, 1 to 6, or 0 when there is none. Only the card's
  // own active flag is checked.
  int ShowingCard() const {
    if (!tutorials) return 0;
    // Card 5 comes last because it is the one that leaves the battle running. If cards 2 and 5 are
    // both up, the button serves 2 first, and once that is dismissed the next look finds 5.
    for (int card : {1, 2, 3, 4, 6, 5}) {
      SceneObject* o = tutorials->Card(card);
      if (o && o->ActiveSelf()) return card;
    }
    return 0;
  }
  // The End operation runs while the card is still active, and the card is hidden after it. The
  // last call to Place moves the button to the next card, or hides it, within the same click
  // instead of a frame later.
  void Dismiss() {
    const int card = ShowingCard();
    if (card == 0) return;
    switch (card) {
      case 1: tutorials->Turorial_1_End(); break;
      case 2: tutorials->Turorial_2_End(); break;
      case 3: tutorials->Turorial_3_End(); break;
      case 4: tutorials->Turorial_4_End(); break;
      case 5: tutorials->Turorial_5_End(); break;
      default: tutorials->Turorial_6_End(); break;
    }
    tutorials->Card(card)->SetActive(false);
    Place();
  }
  // Brings the button in line with whichever card is up. The active flag is only touched when it
  // has to change, so calling this every frame doesn't switch the button on and off again.
  void Place() {
    if (!button) return;
    const int card = ShowingCard();
    if (card == 0) {
      if (button->ActiveSelf()) button->SetActive(false);
      return;
    }
    if (auto* rect = button->GetComponent<ui::RectTransform>()) {
      // Both anchors get the same point, which pins the button to one spot of the screen and
      // leaves its size alone.
      rect->anchorMin = rect->anchorMax = buttonAnchor[static_cast<size_t>(card - 1)];
      rect->anchoredPosition = buttonPos[static_cast<size_t>(card - 1)];
    }
    if (!button->ActiveSelf()) button->SetActive(true);
  }

 protected:
  // Cards are switched on without telling the deck, so it looks every frame. It sits on the canvas
  // root and not on the button, because a component on the button would stop with it as soon as
  // the button was hidden.
  void OnFrame() override { Place(); }
};

// Shows the power button's card whenever the button comes up during a battle (the card itself
// never shows again once dismissed).
class PowerCardOnShow final : public Component {
 public:
  TutorialManagerScript* tutorials = nullptr;
  GameManager* gameManager = nullptr;

 protected:
  // BuildTutorials sets both pointers after adding this component, so an enable that happens
  // during the adding finds them null and does nothing. Outside a running battle the manager is
  // not active and enabled, and the card stays away.
  void OnEnable() override {
    if (tutorials && gameManager && gameManager->IsActiveAndEnabled()) tutorials->Tutorial_5_Start();
  }
};

// Rings the gong through the scene's sound player when the gong object appears.
class GongVoice final : public Component {
 protected:
  // PlayVoice takes the sound's index as a float, so the list is searched by name first and the
  // first match wins. Without an audio manager, or without a sound of that name, the gong appears
  // silently.
  void OnCreate() override {
    AudioManager* audio = AudioManager::current;
    if (!audio) return;
    for (size_t i = 0; i < audio->sounds.size(); ++i) {
      if (audio->sounds[i].name == "Gong") {
        audio->PlayVoice(static_cast<float>(i));
        return;
      }
    }
  }
};

// ---- The pieces ----

TutorialManagerScript& BuildTutorials(Scene& scene, GameManager& gm, const OverlayArt& art, const content::Palette& p,
                                      const content::Layout& layout) {
  // Builds six hidden cards, then the single dismiss button they share, and last the links to the
  // manager and the power button. The loop reads entries 0 to 5 of the texts and pictures, so the
  // content has to supply at least six cards.
  const content::TutorialContent& t = art.tutorials;
  SceneObject& root = ui::UiBuilder::Canvas(scene, "Tutorial UI", 40);
  const ui::UiBuilder ui(scene, root);
  auto& tut = root.AddComponent<TutorialManagerScript>();
  auto& deck = root.AddComponent<TutorialCardDeck>();
  deck.tutorials = &tut;
  tut.gameMgr = &gm;
  std::array<SceneObject*, 6> cards{};
  for (int n = 1; n <= 6; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    const content::TutorialCardDef& text = t.cards[i];
    // The card itself is an empty full-screen parent. Switching this one object shows or hides the
    // panel with everything on it.
    SceneObject& card = ui.Rect("Tutorial Card " + std::to_string(n)).Stretch();
    // Each branch below points this at its own layout entry, so it is set by the time the deck
    // copies from it.
    const ui::Placement* dismissAt = nullptr;
    if (n != 5) {
      // The cards that hold the battle still sit in the middle of the screen, over it all.
      card.AddComponent<ModalCard>().what = "a tutorial card";
      SceneObject& panel = Card(ui.In(card), layout, "tutorialUi/card", 0.55f, p.vermilion, p);
      const ui::UiBuilder in(scene, panel);
      if (const SpritePtr& sprite = art.cardPictures[i])
        in.Box("Picture").Place(layout["tutorialUi/card/picture"]).Color(Color::White()).Sprite(sprite);
      in.Text("Title").Place(layout["tutorialUi/card/title"]).Says(text.title).Color(p.ink);
      in.Box("Rule").Place(layout["tutorialUi/card/rule"]).Color(p.gold);
      in.Text("Body")
          .Place(layout["tutorialUi/card/body"])
          .Says(text.body)
          .Color(p.ink.WithAlpha(0.85f))
          .LineSpacing(1.15f);
      dismissAt = &layout["tutorialUi/card/dismiss"];
    } else {
      // The power button's card: a callout above the bottom of the screen, the battle runs on.
      SceneObject& panel =
          ui.In(card).Box("Panel").Place(layout["tutorialUi/powerCard/panel"]).Color(p.ink.WithAlpha(0.92f));
      const ui::UiBuilder in(scene, panel);
      in.Box("Stripe").Place(layout["tutorialUi/powerCard/stripe"]).Color(p.gold);
      in.Text("Title").Place(layout["tutorialUi/powerCard/title"]).Says(text.title).Color(p.gold);
      in.Text("Body").Place(layout["tutorialUi/powerCard/body"]).Says(text.body).Color(p.paper);
      dismissAt = &layout["tutorialUi/powerCard/dismiss"];
    }
    deck.buttonAnchor[i] = dismissAt->anchorMin;
    deck.buttonPos[i] = dismissAt->position;
    // Hidden only after its contents are in place, so no card is showing when the scene starts.
    card.SetActive(false);
    cards[i] = &card;
  }
  // The script's fields count from 1 and the array from 0, so cards[4] is the callout for the
  // power button.
  tut.tutorial1_1 = cards[0];
  tut.tutorial2 = cards[1];
  tut.tutorial3 = cards[2];
  tut.tutorial4 = cards[3];
  tut.tutorial5 = cards[4];
  tut.tutorial6 = cards[5];

  // The placement given here supplies the button's size. Its anchor and position are replaced by
  // the deck's values as soon as a card comes up.
  SceneObject& button = ActionButton(ui, "TutorialDismissButton", layout["tutorialUi/dismiss"],
                                     layout["tutorialUi/dismissCaption"], t.dismiss, p);
  auto& click = Pressable(button);
  TutorialCardDeck* deckPtr = &deck;
  // The handler holds a plain pointer to the deck. That works because the deck sits on the canvas
  // root above the button and so lives as long as the button does.
  click.AddClickHandler([deckPtr] { deckPtr->Dismiss(); });
  button.SetActive(false);
  deck.button = &button;
  gm.tutMgr = &tut;
  // The power button belongs to the battle part and must already be in the manager at this point.
  // If it is null, the cards are still built, but nothing here brings up card 5.
  if (gm.powerButtonObject) {
    auto& bind = gm.powerButtonObject->AddComponent<PowerCardOnShow>();
    bind.tutorials = &tut;
    bind.gameManager = &gm;
  }
  return tut;
}

// Makes one title band, used for both the boss and the giant wave. The root stays active and is
// hidden by its alpha alone, so the script on it is not switched off along with the picture.
BossBattleOverlayScript& BuildTitle(const ui::UiBuilder& ui, const char* name, const char* caption,
                                    const content::Palette& p, const content::Layout& layout) {
  SceneObject& root = ui.Rect(name).Stretch();
  auto& group = root.AddComponent<ui::GroupAlpha>();
  group.alpha = 0;
  // The root covers the whole screen. With raycasts left on, the invisible title would take the
  // presses meant for the battle below.
  group.blocksRaycasts = false;
  group.interactable = false;
  SceneObject& band = ui.In(root).Box("Band").Place(layout["titleOverlays/band"]).Color(p.ink.WithAlpha(0.88f));
  const ui::UiBuilder in = ui.In(band);
  in.Box("Edge Top").Place(layout["titleOverlays/edgeTop"]).Color(p.vermilion);
  in.Box("Edge Bottom").Place(layout["titleOverlays/edgeBottom"]).Color(p.vermilion);
  in.Text("Caption").Place(layout["titleOverlays/caption"]).Says(caption).Color(p.gold);
  auto& overlay = root.AddComponent<BossBattleOverlayScript>();
  // The label starts with the title for 0 and is handed to the script, which can then change the
  // text without searching for it.
  overlay.title = in.Text("Title")
                      .Place(layout["titleOverlays/title"])
                      .Says(BossBattleOverlayScript::TitleFor(0))
                      .Color(p.paper)
                      .Label();
  return overlay;
}

PostwaveRewardScreenScript& BuildRewardScreen(Scene& scene, GameManager& gm, const OverlayArt& art,
                                              const content::Palette& p, const content::Layout& layout) {
  // Builds the screen with two choices and leaves their pictures and texts blank. The script
  // receives both faces along with the full lists of pictures and texts to fill them from.
  const content::RewardContent& t = art.rewards;
  SceneObject& canvas = ui::UiBuilder::Canvas(scene, "Reward UI", 35);
  SceneObject& root = ui::UiBuilder(scene, canvas).Rect("Reward Screen").Stretch();
  auto& screen = root.AddComponent<PostwaveRewardScreenScript>();
  SceneObject& panel = Card(ui::UiBuilder(scene, root), layout, "rewardUi", 0.6f, p.gold, p);
  const ui::UiBuilder in(scene, panel);
  in.Text("Heading").Place(layout["rewardUi/heading"]).Says(t.heading).Color(p.vermilion);
  in.Text("Prompt").Place(layout["rewardUi/prompt"]).Says(t.prompt).Color(p.ink.WithAlpha(0.8f));
  GameManager* gmPtr = &gm;
  // The number b does three jobs: it names the button, picks its layout entry and is the choice
  // passed to PostWaveRewardClaim. It counts from 1, so the left-hand zero of an array index would
  // not be a valid choice here.
  for (int b = 1; b <= 2; ++b) {
    const std::string name = "RewardButton" + std::to_string(b);
    SceneObject& button =
        in.Box(name).Place(layout["rewardUi/button" + std::to_string(b)]).Color(p.ink.WithAlpha(0.06f));
    const ui::UiBuilder face(scene, button);
    face.Box("Frame").Place(layout["rewardUi/frame"]).Color(p.gold);
    ui::Image* image = face.Box("Image").Place(layout["rewardUi/image"]).Color(Color::White()).Picture();
    ui::TextLabel* label = face.Text("Text").Place(layout["rewardUi/text"]).Says("").Color(p.ink).Label();
    ActionButton(face, "Take", layout["rewardUi/take"], layout["rewardUi/takeCaption"], "TAKE", p);
    // The claim is attached to the whole button, so a press on the picture counts as well. The
    // "Take" piece gets no handler of its own here. The lambda copies b, so each button keeps its
    // own number after the loop ends.
    Pressable(button).AddClickHandler([gmPtr, b] { gmPtr->PostWaveRewardClaim(b); });
    if (b == 1) {
      screen.reward1 = image;
      screen.rewardText1 = label;
    } else {
      screen.reward2 = image;
      screen.rewardText2 = label;
    }
  }
  // Pictures and texts are both copied in content order and must stay in step: entry 3 of one list
  // describes the same reward as entry 3 of the other.
  screen.rewardImageArray = art.rewardPictures;
  for (const content::RewardDef& r : t.rewards) screen.rewardStringArray.push_back(r.text);
  auto& animator = root.AddComponent<Animator>(t.controller);
  // The screen opens with the battle frozen.
  animator.SetUpdateMode(AnimatorUpdateMode::Unscaled);
  screen.animator = &animator;
  // Switched off only once the fields and the animator are set, so the first activation finds a
  // complete screen.
  root.SetActive(false);
  gm.postwaveRewardScreen = &screen;
  return screen;
}

void BuildCloseUp(Scene& scene, GameManager& gm, const std::string& caption, const content::Palette& p,
                  const content::Layout& layout) {
  // Without a player the point becomes a top-level object, so its local position counts from the
  // world origin.
  SceneObject* playerObj = gm.player ? &gm.player->Object() : nullptr;
  SceneObject& point = scene.CreateObject("Close-up Point", playerObj);
  point.SetLocalPosition({0, 1.5f, 0});
  gm.playerLocation = &point;
  // For an unturned, unscaled player at the origin the point is at height 1.5 and this centre at
  // 1.0. It is read once: the point moves with the player, but the two cameras stay where they are
  // built.
  const Vec3 centre = point.Position() - Vec3{0, 0.5f, 0};
  const Quat mainLook = gm.mainCamera ? gm.mainCamera->Object().Rotation() : Quat::Euler(30, 45, 0);

  // Makes one close-up camera, inactive, with its view centred on the shared spot. The two differ
  // only in direction, screen strip, zoom, background and depth.
  auto closeUp = [&](const char* name, Quat look, Rect viewport, float size, Color bg, float depth) {
    SceneObject& o = scene.CreateObject(name);
    o.SetRotation(look);
    o.SetPosition(centre);
    auto& cam = o.AddComponent<Camera>();
    cam.viewportRect = viewport;
    cam.orthographicSize = size;
    cam.backgroundColor = bg;
    // The close-ups sit inside the scene they film: they see both ways along their axis.
    cam.nearClipPlane = -40;
    cam.farClipPlane = 60;
    cam.depth = depth;
    // Clears the backdrop's single bit and leaves the other layers as they were.
    cam.cullingMask &= ~(1u << kBackdropLayer);  // the sky and the petals face the battle camera only
    o.SetActive(false);
    return &cam;
  };
  // The viewports are strips given by their lower edge and height. This one runs from 0.52 to 0.79
  // of the screen height and the next from 0.21 to 0.48. That leaves 0.04 between them and 0.21
  // above and below for the bars, so the strips and the closeUp layout entries have to change
  // together.
  gm.bossCamera = closeUp("Boss Camera", mainLook, Rect{0, 0.52f, 1, 0.27f}, 1.25f, p.vermilion, 5);
  gm.bossCamera2 = closeUp("Boss Camera 2", Quat::Euler(12, 200, 0), Rect{0, 0.21f, 1, 0.27f}, 1.7f, p.ink, 6);

  // Letterbox bars around the two close-ups.
  SceneObject& border = ui::UiBuilder::Canvas(scene, "Close-up Border", 15);
  const ui::UiBuilder ui(scene, border);
  ui.Rect("Bars").Stretch();
  ui.Box("Top").Place(layout["closeUp/topBar"]).Color(p.ink);
  ui.Box("Middle").Place(layout["closeUp/middleBar"]).Color(p.ink);
  ui.Box("Bottom").Place(layout["closeUp/bottomBar"]).Color(p.ink);
  for (const char* edge : {"top", "middleTop", "middleBottom", "bottom"})
    ui.Box("Edge").Place(layout[std::string("closeUp/edges/") + edge]).Color(p.gold);
  border.SetActive(false);
  gm.cameraBorderFX = &border;

  // A canvas of its own, one step above the border's 15, so the kill band can be shown apart from
  // the bars and lies over them.
  SceneObject& top = ui::UiBuilder::Canvas(scene, "Boss Kill Top", 16);
  SceneObject& band = ui::UiBuilder(scene, top).Box("Band").Place(layout["closeUp/killBand"]).Color(p.vermilion);
  ui::UiBuilder(scene, band).Text("Caption").Place(layout["closeUp/killCaption"]).Says(caption).Color(p.paper);
  top.SetActive(false);
  gm.bossKillImageTop = &top;
}

}  // namespace

BattleOverlayRefs BuildBattleOverlays(Scene& scene, GameManager& gm, const std::string& contentDir) {
  const auto battle = BattleContentFrom(contentDir);
  // The palette and the layout are references into `battle`, so that pointer must stay in scope
  // until the last builder has run.
  const content::Palette& p = battle->battle.palette;
  const content::Layout& layout = battle->layout;
  const std::shared_ptr<const OverlayArt> art = OverlayArtFrom(contentDir);
  BattleOverlayRefs refs;

  refs.tutorials = &BuildTutorials(scene, gm, *art, p, layout);

  // Both titles share this canvas, and each has its own alpha to be shown by.
  const ui::UiBuilder titles(scene, ui::UiBuilder::Canvas(scene, "Title Overlays", 25));
  const content::BattleValues& v = battle->battle;
  refs.bossFightOverlay = &BuildTitle(titles, "Boss Fight Overlay", v.bossFightCaption.c_str(), p, layout);
  refs.waveIncomingOverlay = &BuildTitle(titles, "Giant Wave Overlay", v.giantWaveCaption.c_str(), p, layout);
  gm.bossfightoverlay = refs.bossFightOverlay;
  gm.waveIncomingOverlay = refs.waveIncomingOverlay;

  refs.rewardScreen = &BuildRewardScreen(scene, gm, *art, p, layout);
  BuildCloseUp(scene, gm, v.bossKillCaption, p, layout);

  if (gm.mainCamera) {
    auto& tint = gm.mainCamera->Object().AddComponent<BackgroundTint>();
    tint.camera = gm.mainCamera;
    // The resting colour is taken now. A later change to the camera's background is overwritten by
    // the next tint unless `base` is changed too.
    tint.base = gm.mainCamera->backgroundColor;
    tint.wash = p.vermilion;
    gm.BG_ImageSprite = &tint;
  }
  // The search goes by path, so renaming the panel or the pause button breaks it. In a scene
  // without a battle UI it is skipped and the field keeps its value.
  if (gm.gameUIObject && gm.gameUIObject->ChildCount() > 0)
    gm.actionButtons = scene.Find("Battle UI/Panel/Pause Button");

  // Only the recipe is stored. The gong sounds when a copy is made, since GongVoice plays from its
  // OnCreate.
  gm.gongTemplate = Template{"Gong", [](SceneObject& root) {
                               root.AddComponent<GongVoice>();
                               root.AddComponent<GongSoundScript>();
                             }};

  // The music: the battle loop plays while the controller is up, the boss loop when shown. The
  // loops come from the game's sound bank (synthesised once at launch, perhaps still rendering:
  // the players wait for them when they first play; empty in bare test scenes).
  const SoundBank& bank = GameSoundBank();
  // Both loops hang under the controller's object, so switching that object off takes the music
  // with it.
  SceneObject& gameMusic = scene.CreateObject("Battle Music", &gm.Object());
  gameMusic.AddComponent<MusicPlayer>(bank.PendingMusic("battle"), 0.8f);
  SceneObject& bossMusic = scene.CreateObject("Boss Music", &gm.Object());
  bossMusic.AddComponent<MusicPlayer>(bank.PendingMusic("boss"), 0.85f);
  // The boss loop waits as an inactive object. Starting it means activating the object, with no
  // separate play call here.
  bossMusic.SetActive(false);
  gm.gameMusicObj = &gameMusic;
  gm.bossMusicObj = &bossMusic;
  return refs;
}

}  // namespace iaido::scenes
