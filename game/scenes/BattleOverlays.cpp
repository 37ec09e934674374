#include "game/scenes/BattleOverlays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/animation/AnimationJson.h"
#include "engine/animation/Animator.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/GongSoundScript.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/content/ContentError.h"
#include "game/menu/AudioManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::scenes {

namespace {

// ---- Content ----

struct RewardShape {
  Color color;
  std::vector<Vec2> points;
};

struct CardText {
  std::string title, body;
  std::vector<RewardShape> picture;
};

struct TutorialTexts {
  std::string dismiss;
  std::vector<CardText> cards;
};

struct RewardDef {
  std::string text;
  std::vector<RewardShape> shapes;
};

struct RewardTexts {
  std::string heading, prompt;
  std::vector<RewardDef> rewards;
  std::shared_ptr<const ControllerDef> controller;
};

// Filled shapes in a unit square, read from content.
std::vector<RewardShape> ReadShapes(const nlohmann::json& shapes, const std::string& file, const std::string& at) {
  std::vector<RewardShape> out;
  for (size_t s = 0; s < shapes.size(); ++s) {
    const std::string sat = at + "/" + std::to_string(s);
    content::JsonObjectReader sr(shapes[s], file, sat);
    RewardShape shape;
    shape.color = sr.ColorValue("color");
    const nlohmann::json& pts = sr.Array("points", 1024);
    for (size_t p = 0; p < pts.size(); ++p) {
      // Points lie in the picture's unit square (a little past its edge is allowed).
      const std::string pat = sat + "/points/" + std::to_string(p);
      if (!pts[p].is_array() || pts[p].size() != 2) throw content::ContentError(file, pat, "a point [x, y]");
      shape.points.push_back({ContentNumber(pts[p][0], file, pat + "/0", -1, 2),
                              ContentNumber(pts[p][1], file, pat + "/1", -1, 2)});
    }
    if (shape.points.size() < 3) sr.Fail("points", "at least three points");
    sr.Finish();
    out.push_back(std::move(shape));
  }
  return out;
}

TutorialTexts LoadTutorials(const std::string& dir) {
  const std::string file = dir + "/tutorials.json";
  const nlohmann::json j = content::ReadContentFile(file);
  content::JsonObjectReader r(j, file, "");
  r.String("_about", "");
  TutorialTexts t;
  t.dismiss = r.String("dismiss");
  const nlohmann::json& cards = r.Array("cards");
  if (cards.size() != 6) r.Fail("cards", "six cards");
  for (size_t i = 0; i < cards.size(); ++i) {
    content::JsonObjectReader c(cards[i], file, "/cards/" + std::to_string(i));
    CardText card{c.String("title"), c.String("body"), {}};
    if (c.Has("picture")) card.picture = ReadShapes(c.Array("picture"), file, "/cards/" + std::to_string(i) + "/picture");
    t.cards.push_back(std::move(card));
    c.Finish();
  }
  r.Finish();
  return t;
}

RewardTexts LoadRewards(const std::string& dir) {
  const std::string file = dir + "/rewards.json";
  const nlohmann::json j = content::ReadContentFile(file);
  content::JsonObjectReader r(j, file, "");
  r.String("_about", "");
  RewardTexts t;
  t.heading = r.String("heading");
  t.prompt = r.String("prompt");
  const AnimationLibrary library = ParseAnimationLibrary(r.Object("animation"), file, "/animation");
  t.controller = library.FindController("RewardScreen");
  if (!t.controller) r.Fail("animation", "a controller named \"RewardScreen\"");
  const nlohmann::json& rewards = r.Array("rewards");
  if (rewards.size() != static_cast<size_t>(PostwaveRewardScreenScript::kRewardCount)) r.Fail("rewards", "six rewards (codes 0 to 5)");
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string at = "/rewards/" + std::to_string(i);
    content::JsonObjectReader rr(rewards[i], file, at);
    RewardDef def;
    def.text = rr.String("text");
    def.shapes = ReadShapes(rr.Array("shapes"), file, at + "/shapes");
    rr.Finish();
    t.rewards.push_back(std::move(def));
  }
  r.Finish();
  return t;
}

// ---- Pictures from shapes ----

bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The shapes painted in order on a transparent square, four samples a pixel.
SpritePtr Paint(const std::vector<RewardShape>& shapes, int size) {
  std::vector<float> px(static_cast<size_t>(size * size * 4), 0.0f);
  const float offsets[2] = {0.25f, 0.75f};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float* out = &px[static_cast<size_t>((y * size + x) * 4)];
      for (const RewardShape& s : shapes) {
        int hits = 0;
        for (float oy : offsets)
          for (float ox : offsets)
            if (Inside(s.points, {(static_cast<float>(x) + ox) / static_cast<float>(size),
                                  (static_cast<float>(y) + oy) / static_cast<float>(size)}))
              ++hits;
        if (hits == 0) continue;
        const float a = s.color.a * static_cast<float>(hits) / 4.0f;
        out[0] = s.color.r * a + out[0] * (1 - a);
        out[1] = s.color.g * a + out[1] * (1 - a);
        out[2] = s.color.b * a + out[2] * (1 - a);
        out[3] = a + out[3] * (1 - a);
      }
    }
  }
  std::vector<uint8_t> rgba(px.size());
  for (size_t i = 0; i < px.size(); i += 4) {
    // Stored straight (not premultiplied).
    const float a = px[i + 3];
    for (size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? px[i + c] / a : 0.0f, 0.0f, 1.0f) * 255.0f));
    rgba[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return MakeSprite(MakeTexture(size, size, std::move(rgba)), 100.0f);
}

// The overlays' texts and pictures, read and painted once per content folder.
struct OverlayArt {
  TutorialTexts tutorials;
  RewardTexts rewards;
  std::vector<SpritePtr> cardPictures;    // per card; null for a card without one
  std::vector<SpritePtr> rewardPictures;  // per reward code
};

std::shared_ptr<const OverlayArt> OverlayArtFrom(const std::string& dir) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const OverlayArt>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = cache[dir];
  if (!slot) {
    auto art = std::make_shared<OverlayArt>();
    art->tutorials = LoadTutorials(dir);
    art->rewards = LoadRewards(dir);
    for (const CardText& card : art->tutorials.cards)
      art->cardPictures.push_back(card.picture.empty() ? nullptr : Paint(card.picture, 192));
    for (const RewardDef& r : art->rewards.rewards) art->rewardPictures.push_back(Paint(r.shapes, 128));
    slot = art;
  }
  return slot;
}

// ---- UI helpers ----

ui::RectTransform& Ui(Scene& scene, const std::string& name, SceneObject& parent, SceneObject** out = nullptr) {
  SceneObject& o = scene.CreateObject(name, &parent);
  if (out) *out = &o;
  return o.AddComponent<ui::RectTransform>();
}

SceneObject& Box(Scene& scene, const std::string& name, SceneObject& parent, Color color, Vec2 anchor, Vec2 pos, Vec2 size) {
  SceneObject* o = nullptr;
  Ui(scene, name, parent, &o).Place(anchor, pos, size);
  o->AddComponent<ui::Image>().color = color;
  return *o;
}

ui::TextLabel& Text(Scene& scene, const std::string& name, SceneObject& parent, const std::string& text, Color color,
                    float size, Vec2 anchor, Vec2 pos, Vec2 box) {
  SceneObject* o = nullptr;
  Ui(scene, name, parent, &o).Place(anchor, pos, box);
  auto& label = o->AddComponent<ui::TextLabel>();
  label.text = text;
  label.color = color;
  label.fontSize = size;
  return label;
}

SceneObject& CanvasRoot(Scene& scene, const std::string& name, int sortOrder) {
  SceneObject& o = scene.CreateObject(name);
  o.AddComponent<ui::RectTransform>();
  o.AddComponent<ui::Canvas>().sortOrder = sortOrder;
  return o;
}

// ---- Scene-side components ----

// The battle camera's clear colour, tinted: the background the flash colours.
class BackgroundTint final : public Component, public ColorTarget {
 public:
  Camera* camera = nullptr;
  Color base;
  Color tint = Color::White();
  Color GetColor() const override { return tint; }
  void SetColor(Color c) override {
    tint = c;
    if (!camera) return;
    camera->backgroundColor = {std::min(base.r * c.r, 1.0f), std::min(base.g * c.g, 1.0f),
                               std::min(base.b * c.b, 1.0f), 1.0f};
  }
};

// The cards' one dismiss control. It sits under whichever card is up (the battle-freezing cards
// first), calls that card's End operation and hides the card.
class TutorialCardDeck final : public Component {
 public:
  TutorialManagerScript* tutorials = nullptr;
  SceneObject* button = nullptr;
  std::array<Vec2, 6> buttonAnchor{};
  std::array<Vec2, 6> buttonPos{};

  int ShowingCard() const {
    if (!tutorials) return 0;
    for (int card : {1, 2, 3, 4, 6, 5}) {
      SceneObject* o = tutorials->Card(card);
      if (o && o->ActiveSelf()) return card;
    }
    return 0;
  }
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
  void Place() {
    if (!button) return;
    const int card = ShowingCard();
    if (card == 0) {
      if (button->ActiveSelf()) button->SetActive(false);
      return;
    }
    if (auto* rect = button->GetComponent<ui::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = buttonAnchor[static_cast<size_t>(card - 1)];
      rect->anchoredPosition = buttonPos[static_cast<size_t>(card - 1)];
    }
    if (!button->ActiveSelf()) button->SetActive(true);
  }

 protected:
  void OnFrame() override { Place(); }
};

// Shows the power button's card whenever the button comes up during a battle (the card itself
// never shows again once dismissed).
class PowerCardOnShow final : public Component {
 public:
  TutorialManagerScript* tutorials = nullptr;
  GameManager* gameManager = nullptr;

 protected:
  void OnEnable() override {
    if (tutorials && gameManager && gameManager->IsActiveAndEnabled()) tutorials->Tutorial_5_Start();
  }
};

// Rings the gong through the scene's sound player when the gong object appears.
class GongVoice final : public Component {
 protected:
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

TutorialManagerScript& BuildTutorials(Scene& scene, GameManager& gm, const OverlayArt& art, const content::Palette& p) {
  const TutorialTexts& t = art.tutorials;
  SceneObject& root = CanvasRoot(scene, "Tutorial UI", 40);
  auto& tut = root.AddComponent<TutorialManagerScript>();
  auto& deck = root.AddComponent<TutorialCardDeck>();
  deck.tutorials = &tut;
  tut.gameMgr = &gm;
  std::array<SceneObject*, 6> cards{};
  for (int n = 1; n <= 6; ++n) {
    const CardText& text = t.cards[static_cast<size_t>(n - 1)];
    const bool freezes = n != 5;
    SceneObject* card = nullptr;
    Ui(scene, "Tutorial Card " + std::to_string(n), root, &card).Stretch();
    const size_t i = static_cast<size_t>(n - 1);
    if (freezes) {
      Box(scene, "Shade", *card, p.ink.WithAlpha(0.55f), {0.5f, 0.5f}, {0, 0}, {4000, 6000});
      SceneObject& panel = Box(scene, "Panel", *card, p.paper, {0.5f, 0.5f}, {0, 60}, {880, 1040});
      Box(scene, "Stripe", panel, p.vermilion, {0.5f, 1}, {0, -14}, {880, 28});
      if (const SpritePtr& sprite = art.cardPictures[i]) {
        SceneObject& picture = Box(scene, "Picture", panel, Color::White(), {0.5f, 1}, {0, -190}, {250, 250});
        picture.GetComponent<ui::Image>()->sprite = sprite;
      }
      Text(scene, "Title", panel, text.title, p.ink, 80, {0.5f, 1}, {0, -385}, {800, 110});
      Box(scene, "Rule", panel, p.gold, {0.5f, 1}, {0, -455}, {160, 8});
      ui::TextLabel& body = Text(scene, "Body", panel, text.body, p.ink.WithAlpha(0.85f), 48, {0.5f, 1}, {0, -590}, {760, 240});
      body.lineSpacing = 1.15f;
      deck.buttonAnchor[i] = {0.5f, 0.5f};
      deck.buttonPos[i] = {0, -350};
    } else {
      // The power button's card: a callout above the bottom of the screen, the battle runs on.
      SceneObject& panel = Box(scene, "Panel", *card, p.ink.WithAlpha(0.92f), {0.5f, 0}, {0, 560}, {820, 360});
      Box(scene, "Stripe", panel, p.gold, {0.5f, 1}, {0, -10}, {820, 20});
      Text(scene, "Title", panel, text.title, p.gold, 64, {0.5f, 1}, {0, -80}, {760, 90});
      Text(scene, "Body", panel, text.body, p.paper, 46, {0.5f, 0.5f}, {0, 0}, {740, 140});
      deck.buttonAnchor[i] = {0.5f, 0};
      deck.buttonPos[i] = {0, 420};
    }
    card->SetActive(false);
    cards[i] = card;
  }
  tut.tutorial1_1 = cards[0];
  tut.tutorial2 = cards[1];
  tut.tutorial3 = cards[2];
  tut.tutorial4 = cards[3];
  tut.tutorial5 = cards[4];
  tut.tutorial6 = cards[5];

  SceneObject& button = Box(scene, "TutorialDismissButton", root, p.vermilion, {0.5f, 0.5f}, {0, -250}, {440, 130});
  Text(scene, "Caption", button, t.dismiss, p.paper, 58, {0.5f, 0.5f}, {0, 0}, {440, 130});
  auto& click = button.AddComponent<ui::Button>();
  TutorialCardDeck* deckPtr = &deck;
  click.AddClickHandler([deckPtr] { deckPtr->Dismiss(); });
  button.SetActive(false);
  deck.button = &button;
  gm.tutMgr = &tut;
  if (gm.powerButtonObject) {
    auto& bind = gm.powerButtonObject->AddComponent<PowerCardOnShow>();
    bind.tutorials = &tut;
    bind.gameManager = &gm;
  }
  return tut;
}

BossBattleOverlayScript& BuildTitle(Scene& scene, SceneObject& canvas, const char* name, const char* caption,
                                    float y, const content::Palette& p) {
  SceneObject* root = nullptr;
  Ui(scene, name, canvas, &root).Stretch();
  auto& group = root->AddComponent<ui::GroupAlpha>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  group.interactable = false;
  SceneObject& band = Box(scene, "Band", *root, p.ink.WithAlpha(0.88f), {0.5f, y}, {0, 0}, {1400, 300});
  Box(scene, "Edge Top", band, p.vermilion, {0.5f, 1}, {0, -6}, {1400, 12});
  Box(scene, "Edge Bottom", band, p.vermilion, {0.5f, 0}, {0, 6}, {1400, 12});
  Text(scene, "Caption", band, caption, p.gold, 50, {0.5f, 0.5f}, {0, 78}, {1000, 70});
  auto& overlay = root->AddComponent<BossBattleOverlayScript>();
  overlay.title = &Text(scene, "Title", band, BossBattleOverlayScript::TitleFor(0), p.paper, 96, {0.5f, 0.5f}, {0, -30}, {1040, 140});
  return overlay;
}

PostwaveRewardScreenScript& BuildRewardScreen(Scene& scene, GameManager& gm, const OverlayArt& art, const content::Palette& p) {
  const RewardTexts& t = art.rewards;
  SceneObject& canvas = CanvasRoot(scene, "Reward UI", 35);
  SceneObject* root = nullptr;
  Ui(scene, "Reward Screen", canvas, &root).Stretch();
  auto& screen = root->AddComponent<PostwaveRewardScreenScript>();
  Box(scene, "Shade", *root, p.ink.WithAlpha(0.6f), {0.5f, 0.5f}, {0, 0}, {4000, 6000});
  SceneObject& panel = Box(scene, "Panel", *root, p.paper, {0.5f, 0.5f}, {0, 0}, {940, 960});
  Box(scene, "Stripe", panel, p.gold, {0.5f, 1}, {0, -14}, {940, 28});
  Text(scene, "Heading", panel, t.heading, p.vermilion, 92, {0.5f, 1}, {0, -130}, {880, 130});
  Text(scene, "Prompt", panel, t.prompt, p.ink.WithAlpha(0.8f), 52, {0.5f, 1}, {0, -230}, {880, 80});
  GameManager* gmPtr = &gm;
  for (int b = 1; b <= 2; ++b) {
    const float x = b == 1 ? -222.0f : 222.0f;
    SceneObject& button = Box(scene, "RewardButton" + std::to_string(b), panel, p.ink.WithAlpha(0.06f), {0.5f, 0.5f},
                              {x, -110}, {400, 600});
    Box(scene, "Frame", button, p.gold, {0.5f, 0}, {0, 4}, {400, 8});
    SceneObject& image = Box(scene, "Image", button, Color::White(), {0.5f, 1}, {0, -180}, {280, 280});
    ui::TextLabel& label = Text(scene, "Text", button, "", p.ink, 48, {0.5f, 0}, {0, 205}, {360, 140});
    SceneObject& take = Box(scene, "Take", button, p.vermilion, {0.5f, 0}, {0, 70}, {240, 84});
    Text(scene, "Caption", take, "Take", p.paper, 44, {0.5f, 0.5f}, {0, 0}, {240, 84});
    button.AddComponent<ui::Button>().AddClickHandler([gmPtr, b] { gmPtr->PostWaveRewardClaim(b); });
    if (b == 1) {
      screen.reward1 = image.GetComponent<ui::Image>();
      screen.rewardText1 = &label;
    } else {
      screen.reward2 = image.GetComponent<ui::Image>();
      screen.rewardText2 = &label;
    }
  }
  screen.rewardImageArray = art.rewardPictures;
  for (const RewardDef& r : t.rewards) screen.rewardStringArray.push_back(r.text);
  auto& animator = root->AddComponent<Animator>(t.controller);
  // The screen opens with the battle frozen.
  animator.SetUpdateMode(AnimatorUpdateMode::Unscaled);
  screen.animator = &animator;
  root->SetActive(false);
  gm.postwaveRewardScreen = &screen;
  return screen;
}

void BuildCloseUp(Scene& scene, GameManager& gm, const content::Palette& p) {
  SceneObject* playerObj = gm.player ? &gm.player->Object() : nullptr;
  SceneObject& point = scene.CreateObject("Close-up Point", playerObj);
  point.SetLocalPosition({0, 1.5f, 0});
  gm.playerLocation = &point;
  const Vec3 centre = point.Position() - Vec3{0, 0.5f, 0};
  const Quat mainLook = gm.mainCamera ? gm.mainCamera->Object().Rotation() : Quat::Euler(30, 45, 0);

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
    o.SetActive(false);
    return &cam;
  };
  gm.bossCamera = closeUp("Boss Camera", mainLook, Rect{0, 0.52f, 1, 0.27f}, 1.25f, p.vermilion, 5);
  gm.bossCamera2 = closeUp("Boss Camera 2", Quat::Euler(12, 200, 0), Rect{0, 0.21f, 1, 0.27f}, 1.7f, p.ink, 6);

  // Letterbox bars around the two close-ups.
  SceneObject& border = CanvasRoot(scene, "Close-up Border", 15);
  Ui(scene, "Bars", border).Stretch();
  auto bar = [&](const char* name, float from, float to) {
    SceneObject* o = nullptr;
    ui::RectTransform& r = Ui(scene, name, border, &o);
    r.anchorMin = {0, from};
    r.anchorMax = {1, to};
    r.sizeDelta = {0, 0};
    r.anchoredPosition = {0, 0};
    o->AddComponent<ui::Image>().color = p.ink;
    return o;
  };
  bar("Top", 0.79f, 1.0f);
  bar("Middle", 0.48f, 0.52f);
  bar("Bottom", 0.0f, 0.21f);
  for (float y : {0.79f, 0.52f, 0.48f, 0.21f}) {
    SceneObject* o = nullptr;
    ui::RectTransform& r = Ui(scene, "Edge", border, &o);
    r.anchorMin = {0, y};
    r.anchorMax = {1, y};
    r.sizeDelta = {0, 10};
    o->AddComponent<ui::Image>().color = p.gold;
  }
  border.SetActive(false);
  gm.cameraBorderFX = &border;

  SceneObject& top = CanvasRoot(scene, "Boss Kill Top", 16);
  SceneObject* topBand = nullptr;
  ui::RectTransform& tr = Ui(scene, "Band", top, &topBand);
  tr.anchorMin = {0, 0.83f};
  tr.anchorMax = {1, 0.96f};
  tr.sizeDelta = {0, 0};
  topBand->AddComponent<ui::Image>().color = p.vermilion;
  Text(scene, "Caption", *topBand, "DEFEATED", p.paper, 120, {0.5f, 0.5f}, {0, 0}, {1000, 180});
  top.SetActive(false);
  gm.bossKillImageTop = &top;
}

}  // namespace

BattleOverlayRefs BuildBattleOverlays(Scene& scene, GameManager& gm, const std::string& contentDir) {
  const auto battle = BattleContentFrom(contentDir);
  const content::Palette& p = battle->battle.palette;
  const std::shared_ptr<const OverlayArt> art = OverlayArtFrom(contentDir);
  BattleOverlayRefs refs;

  refs.tutorials = &BuildTutorials(scene, gm, *art, p);

  SceneObject& titles = CanvasRoot(scene, "Title Overlays", 25);
  refs.bossFightOverlay = &BuildTitle(scene, titles, "Boss Fight Overlay", "BOSS FIGHT", 0.66f, p);
  refs.waveIncomingOverlay = &BuildTitle(scene, titles, "Giant Wave Overlay", "GIANT WAVE INCOMING", 0.66f, p);
  gm.bossfightoverlay = refs.bossFightOverlay;
  gm.waveIncomingOverlay = refs.waveIncomingOverlay;

  refs.rewardScreen = &BuildRewardScreen(scene, gm, *art, p);
  BuildCloseUp(scene, gm, p);

  if (gm.mainCamera) {
    auto& tint = gm.mainCamera->Object().AddComponent<BackgroundTint>();
    tint.camera = gm.mainCamera;
    tint.base = gm.mainCamera->backgroundColor;
    gm.BG_ImageSprite = &tint;
  }
  gm.lpScoreTextObject = scene.Find("Battle UI/Panel/LP");
  if (gm.gameUIObject && gm.gameUIObject->ChildCount() > 0) gm.actionButtons = scene.Find("Battle UI/Panel/Pause Button");

  gm.gongTemplate = Template{"Gong", [](SceneObject& root) {
                               root.AddComponent<GongVoice>();
                               root.AddComponent<GongSoundScript>();
                             }};

  // The music: the battle loop plays while the controller is up, the boss loop when shown. The
  // loops come from the game's sound bank (synthesised once at launch; empty in bare test scenes).
  const SoundBank& bank = GameSoundBank();
  SceneObject& gameMusic = scene.CreateObject("Battle Music", &gm.Object());
  gameMusic.AddComponent<MusicPlayer>(bank.Music("battle"), 0.8f);
  SceneObject& bossMusic = scene.CreateObject("Boss Music", &gm.Object());
  bossMusic.AddComponent<MusicPlayer>(bank.Music("boss"), 0.85f);
  bossMusic.SetActive(false);
  gm.gameMusicObj = &gameMusic;
  gm.bossMusicObj = &bossMusic;
  return refs;
}

}  // namespace iaido::scenes
