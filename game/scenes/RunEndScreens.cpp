#include "game/scenes/RunEndScreens.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/menu/AdCardScript.h"
#include "game/menu/AdManagerScript.h"
#include "game/menu/InAppReviewManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/ui/SimpleUIButtonScript.h"

namespace iaido::scenes {

namespace {

constexpr Color kSlate{0.1629f, 0.1729f, 0.1829f, 1};

// The results' scenery: when it is shown it stands in front of the battle camera, wherever the
// camera is then, a slate wall hiding the battlefield and the run's shrine upright before it.
class ResultsScenery : public Component {
 public:
  Camera* camera = nullptr;
  SceneObject* backdrop = nullptr;
  SceneObject* shrine = nullptr;
  float backdropDistance = 22;  // world units along the camera's view
  float shrineDistance = 12;
  float shrineRise = 2.4f;  // world units up the screen from its centre

 protected:
  // Placed before the shrine below it is first set up (it records where its holders stand).
  void OnCreate() override { Place(); }
  void OnEnable() override { Place(); }

 private:
  void Place() {
    if (!camera) return;
    const SceneObject& eye = camera->Object();
    const Quat r = eye.Rotation();
    const Vec3 forward = r * Vec3{0, 0, 1};
    const Vec3 up = r * Vec3{0, 1, 0};
    if (backdrop) {
      backdrop->SetPosition(eye.Position() + forward * backdropDistance);
      backdrop->SetRotation(r);
    }
    if (shrine) shrine->SetPosition(eye.Position() + forward * shrineDistance + up * shrineRise - Vec3{0, 0.8f, 0});
  }
};

// One screen's builder: rectangles, boxes, text and buttons under a parent.
struct Screen {
  Scene& scene;
  const content::Palette& p;

  SceneObject& Canvas(const char* name, int sortOrder) const {
    SceneObject& o = scene.CreateObject(name);
    o.AddComponent<ui::Canvas>().sortOrder = sortOrder;
    o.AddComponent<ui::RectTransform>().Stretch();
    return o;
  }
  SceneObject& Box(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, Color color) const {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<ui::RectTransform>().Place(anchor, at, size);
    o.AddComponent<ui::Image>().color = color;
    return o;
  }
  SceneObject& Shade(SceneObject& parent, float alpha) const {
    SceneObject& o = scene.CreateObject("Shade", &parent);
    o.AddComponent<ui::RectTransform>().Stretch();
    o.AddComponent<ui::Image>().color = p.ink.WithAlpha(alpha);
    return o;
  }
  ui::TextLabel& Text(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color) const {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, at, size);
    auto& label = o.AddComponent<ui::TextLabel>();
    label.text = text;
    label.fontSize = font;
    label.color = color;
    return label;
  }
  // A button named after the operation its click calls, with the press punch of every button.
  SimpleUIButtonScript& Button(SceneObject& parent, const char* operation, Vec2 at, Vec2 size, const std::string& caption,
                               Color face, Color ink, std::function<void()> click) const {
    SceneObject& o = Box(parent, operation, {0.5f, 0.5f}, at, size, face);
    auto& press = o.AddComponent<SimpleUIButtonScript>();
    auto& button = o.AddComponent<ui::Button>();
    button.disabledTint = Color{1, 1, 1, 0.3f};  // a closed way fades out
    Text(o, "Caption", {0, 0}, size, caption, 60, ink);
    button.AddClickHandler([&press] { press.ButtonPress(); });
    button.AddClickHandler(std::move(click));
    return press;
  }
};

void BuildReviveOffer(const Screen& ui, GameManager& gm) {
  const content::Palette& p = ui.p;
  SceneObject& offer = ui.Canvas("Revive Offer", 40);
  // Child 0 is the card that pops in; it sits below the samurai and the killer.
  SceneObject& card = ui.Box(offer, "Card", {0.5f, 0.19f}, {0, 0}, {940, 600}, p.paper);
  card.AddComponent<ui::GroupAlpha>();
  ui.Box(card, "Stripe", {0.5f, 1}, {0, -8}, {940, 16}, p.vermilion);
  ui.Text(card, "Title", {-120, 205}, {640, 110}, "Continue?", 84, p.ink);
  ui::TextLabel& timer = ui.Text(card, "Countdown", {330, 205}, {160, 160}, "5", 130, p.vermilion);
  ui.Text(card, "Hint", {0, 100}, {860, 70}, "Revive and fight on with your score", 40, p.ink.WithAlpha(0.75f));

  GameManager* g = &gm;
  SimpleUIButtonScript& crystal = ui.Button(card, "ReviveWithCrystal", {-225, -70}, {400, 170}, "", p.vermilion,
                                            p.paper, [g] { g->ReviveWithCrystal(); });
  crystal.Object().Child(0)->SetActive(false);
  ui.Text(crystal.Object(), "Caption", {0, 30}, {400, 80}, "Revive", 58, p.paper);
  crystal.costLabel = &ui.Text(crystal.Object(), "Cost", {0, -38}, {400, 70}, "x25", 50, p.gold);
  crystal.disabledText = &ui.Text(card, "CrystalDisabled", {-225, -215}, {420, 90}, "", 36, p.ink);
  crystal.disabledText->Object().SetActive(false);

  SimpleUIButtonScript& ad = ui.Button(card, "RequestReviveAd", {225, -70}, {400, 170}, "", p.indigo, p.paper,
                                       [g] { g->RequestReviveAd(); });
  ad.Object().Child(0)->SetActive(false);
  ui.Text(ad.Object(), "Caption", {0, 30}, {400, 80}, "Revive", 58, p.paper);
  ui.Text(ad.Object(), "Way", {0, -38}, {400, 70}, "watch an ad", 42, p.paper.WithAlpha(0.85f));
  ad.disabledText = &ui.Text(card, "AdDisabled", {225, -215}, {420, 90}, "", 36, p.ink);
  ad.disabledText->Object().SetActive(false);

  offer.SetActive(false);
  gm.preEndGameObj = &offer;
  gm.preEndGameTimer.setText = [&timer](const std::string& t) { timer.text = t; };
  gm.preEndGameTimerObject = &timer.Object();
  gm.crystalReviveButton = &crystal;
  gm.adReviveBtn = &ad;
}

SceneObject& BuildResultsScenery(Scene& scene, GameManager& gm, const content::BattleContent& content,
                                 ShrineSetupScript*& shrineOut) {
  constexpr float shrineScale = 0.62f;
  SceneObject& scenery = scene.CreateObject("Results Scenery");
  auto& place = scenery.AddComponent<ResultsScenery>();
  place.camera = gm.mainCamera;
  SceneObject& wall = scene.CreateObject("Backdrop", &scenery);
  wall.AddComponent<MeshRenderer>(MakeMesh(Mesh::Box({80, 80, 0.2f})), std::vector<Color>{kSlate});
  // The shrine's pop-in sets its own scale: its stand sizes it for the screen.
  SceneObject& stand = scene.CreateObject("Shrine Stand", &scenery);
  stand.SetLocalScale({shrineScale, shrineScale, shrineScale});
  shrineOut = &BuildShrine(scene, scene.CreateObject("Shrine", &stand), content);
  place.backdrop = &wall;
  place.shrine = &stand;
  scenery.SetActive(false);
  return scenery;
}

EndGameManagerScript& BuildResults(const Screen& ui, GameManager& gm, DataManagerScript& data, AdManagerScript& ads,
                                   const content::BattleContent& content) {
  const content::Palette& p = ui.p;
  SceneObject& results = ui.Canvas("Results", 45);
  auto& end = results.AddComponent<EndGameManagerScript>();

  // Child 0: the heading; child 1: the run's figures; child 2: the way on. The run's shrine stands
  // in the upper half, above them.
  SceneObject& heading = ui.scene.CreateObject("Heading", &results);
  heading.AddComponent<ui::RectTransform>().Place({0.5f, 0.47f}, {0, 0}, {1000, 150});
  ui::TextLabel& best = ui.Text(heading, "BestTitle", {0, 0}, {1000, 130}, "Run over", 92, p.paper);
  ui::TextLabel& record = ui.Text(heading, "NewHighScore", {0, 0}, {1000, 130}, "New best!", 100, p.gold);
  record.Object().SetActive(false);

  SceneObject& figures = ui.Box(results, "Figures", {0.5f, 0.3f}, {0, 0}, {960, 470}, p.paper);
  ui.Box(figures, "Stripe", {0.5f, 1}, {0, -8}, {960, 16}, p.vermilion);
  ui::TextLabel& lp = ui.Text(figures, "SessionLP", {0, 150}, {900, 140}, "0 LP", 120, p.ink);
  ui.Text(figures, "CrystalsCaption", {-300, 40}, {280, 60}, "crystals", 40, p.ink.WithAlpha(0.7f));
  ui::TextLabel& crystals = ui.Text(figures, "SessionCrystals", {-300, -25}, {280, 90}, "0", 76, p.vermilion);
  ui.Text(figures, "KillsCaption", {0, 40}, {280, 60}, "kills", 40, p.ink.WithAlpha(0.7f));
  ui::TextLabel& kills = ui.Text(figures, "SessionKills", {0, -25}, {280, 90}, "0", 76, p.ink);
  ui.Text(figures, "BestCaption", {300, 40}, {280, 60}, "best", 40, p.ink.WithAlpha(0.7f));
  ui::TextLabel& bestLP = ui.Text(figures, "BestLP", {300, -25}, {300, 90}, "0 LP", 60, p.ink);
  SceneObject& extraBG = ui.Box(figures, "ExtraBG", {0.5f, 0.5f}, {0, -165}, {900, 110}, p.gold.WithAlpha(0.25f));
  EndGameManagerScript* e = &end;
  SimpleUIButtonScript& adButton = ui.Button(figures, "PressAdButton", {0, -165}, {880, 96}, "", p.indigo, p.paper,
                                             [e] { e->PressAdButton(); });
  adButton.Object().Child(0)->SetActive(false);
  ui.Text(adButton.Object(), "Caption", {-110, 0}, {640, 90}, "Watch an ad for crystals", 42, p.paper);
  ui.Text(adButton.Object(), "Plus", {308, 0}, {40, 90}, "+", 54, p.gold);
  ui::TextLabel& extra = ui.Text(adButton.Object(), "ExtraCrystals", {350, 0}, {120, 90}, "10", 54, p.gold);

  SceneObject& way = ui.scene.CreateObject("Way On", &results);
  way.AddComponent<ui::RectTransform>().Place({0.5f, 0.1f}, {0, 0}, {1000, 200});
  ui.Button(way, "RestartSession", {-240, 0}, {460, 170}, "PLAY AGAIN", p.vermilion, p.paper, [e] { e->RestartSession(); });
  ui.Button(way, "CloseEndGameMenu", {240, 0}, {460, 170}, "MENU", p.paper, p.ink, [e] { e->CloseEndGameMenu(); });
  results.SetActive(false);

  // The review invitation, over the results.
  SceneObject& review = ui.Canvas("Review Invitation", 47);
  ui.Shade(review, 0.55f);
  SceneObject& reviewCard = ui.Box(review, "Card", {0.5f, 0.5f}, {0, 0}, {900, 520}, p.paper);
  ui.Box(reviewCard, "Stripe", {0.5f, 1}, {0, -8}, {900, 16}, p.gold);
  ui.Text(reviewCard, "Title", {0, 150}, {820, 110}, "A new best!", 80, p.ink);
  ui.Text(reviewCard, "Text", {0, 40}, {820, 100}, "Would you rate the game?", 48, p.ink.WithAlpha(0.8f));
  auto& reviewer = review.AddComponent<InAppReviewManager>();
  SceneObject* reviewObject = &review;
  ui.Button(reviewCard, "RequestReview", {-210, -140}, {380, 150}, "RATE", p.vermilion, p.paper,
            [&reviewer, reviewObject] {
              reviewer.RequestReview();
              reviewObject->SetActive(false);
            });
  ui.Button(reviewCard, "ReviewLater", {210, -140}, {380, 150}, "LATER", p.ink, p.paper, [&reviewer, reviewObject] {
    reviewer.ReviewLater();
    reviewObject->SetActive(false);
  });
  review.SetActive(false);

  // The curtain that falls before the scene reloads.
  SceneObject& curtain = ui.Canvas("Curtain", 90);
  ui.Shade(curtain, 1);
  curtain.AddComponent<ui::GroupAlpha>().alpha = 0;
  curtain.SetActive(false);

  end.datamanager = &data;
  end.endgameUI = &results;
  ShrineSetupScript* shrine = nullptr;
  end.endgameObj = &BuildResultsScenery(ui.scene, gm, content, shrine);
  end.shrineSetup = [shrine](int32_t runLP, int32_t lvl) { shrine->PostRunShrineSetup(runLP, lvl); };
  end.bestLPTtitle = &best.Object();
  end.newhighScore = &record.Object();
  end.sessionLPText = &lp;
  end.sessionCrystalText = &crystals;
  end.sessionKillsText = &kills;
  end.bestLPText = &bestLP;
  end.extraCrystalText = &extra;
  end.adBtn = &adButton.Object();
  end.extraBG = &extraBG;
  end.sceneloadUI = &curtain;
  end.reviewScreen = &review;
  end.adMgr = &ads;
  end.mainCam = gm.mainCamera;
  return end;
}

void BuildAdvertisementCard(const Screen& ui) {
  const content::Palette& p = ui.p;
  SceneObject& root = ui.scene.CreateObject("Advertisement Card");
  auto& cardScript = root.AddComponent<AdCardScript>();
  SceneObject& canvas = ui.Canvas("Advertisement", 100);
  ui.Shade(canvas, 0.93f);
  SceneObject& card = ui.Box(canvas, "Card", {0.5f, 0.5f}, {0, 0}, {900, 900}, p.paper);
  ui.Box(card, "Stripe", {0.5f, 1}, {0, -8}, {900, 16}, p.indigo);
  ui.Text(card, "Title", {0, 310}, {820, 120}, "Advertisement", 88, p.ink);
  ui.Text(card, "Text", {0, 170}, {820, 140}, "This build has no advertisements.\nThe reward comes when the count ends.",
          40, p.ink.WithAlpha(0.75f));
  ui::TextLabel& count = ui.Text(card, "Countdown", {0, -40}, {400, 260}, "5", 240, p.indigo);
  AdCardScript* script = &cardScript;
  ui.Button(card, "CloseAdvertisement", {0, -310}, {420, 140}, "CLOSE", p.ink, p.paper, [script] { script->Close(); });
  canvas.SetActive(false);
  cardScript.card = &canvas;
  cardScript.countdownText = &count;
}

}  // namespace

void BuildRunEndScreens(Scene& scene, GameManager& gm, DataManagerScript& data, const content::BattleContent& content) {
  const Screen ui{scene, content.battle.palette};
  SceneObject& adObject = scene.CreateObject("AdManager");
  auto& ads = adObject.AddComponent<AdManagerScript>();
  BuildReviveOffer(ui, gm);
  EndGameManagerScript& end = BuildResults(ui, gm, data, ads, content);
  BuildAdvertisementCard(ui);
  ads.gameMgr = &gm;
  ads.endGameMgr = &end;
  gm.endgameManager = &end;
  gm.adMgr = &ads;
  gm.pauseButton = scene.Find("Battle UI/Panel/Pause Button");
  gm.perfectTextObject = scene.Find("Battle UI/Panel/Perfect");
}

}  // namespace iaido::scenes
