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
#include "engine/ui/UiBuilder.h"
#include "game/battle/GameManager.h"
#include "game/menu/AdCardScript.h"
#include "game/menu/AdManagerScript.h"
#include "game/menu/InAppReviewManager.h"
#include "game/menu/ReviewThanksScript.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/ui/ModalCard.h"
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
  // Along the camera's view, in world units: both stand in front of the nearest part of the field.
  float backdropDistance = 8;
  float shrineDistance = 4;
  // At the reference view (half height referenceOrthoSize) the shrine's stand has shrineScale
  // and stands shrineRise up the screen from its centre; a wider view grows both with it.
  float referenceOrthoSize = 5.5f;
  float shrineScale = 0.62f;
  float shrineRise = 2.4f;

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
    const float grow = camera->orthographicSize > 0 ? camera->orthographicSize / referenceOrthoSize : 1.0f;
    if (backdrop) backdrop->SetLocalScale({grow, grow, 1});
    if (shrine) {
      shrine->SetLocalScale({shrineScale * grow, shrineScale * grow, shrineScale * grow});
      shrine->SetPosition(eye.Position() + forward * shrineDistance + (up * shrineRise - Vec3{0, 0.8f, 0}) * grow);
    }
  }
};

// The run's end screens read their rectangles from the layout's "runEnd" group.
struct Screens {
  Scene& scene;
  const content::Layout& layout;
  const content::Palette& p;
  const content::Captions& words;

  const ui::Placement& At(const std::string& path) const { return layout["runEnd/" + path]; }
  // What a screen says, from the captions' "runEnd" group.
  const std::string& Say(const std::string& path) const { return words["runEnd/" + path]; }

  // A full-screen shade of ink on its own canvas.
  ui::UiBuilder Canvas(const char* name, int sortOrder, float shade) const {
    SceneObject& canvas = ui::UiBuilder::Canvas(scene, name, sortOrder);
    const ui::UiBuilder ui(scene, canvas);
    if (shade > 0) ui.Box("Shade").Stretch().Color(p.ink.WithAlpha(shade));
    return ui;
  }
  // A paper card with a coloured stripe along its top.
  SceneObject& Card(const ui::UiBuilder& ui, const std::string& group, Color stripe) const {
    SceneObject& card = ui.Box("Card").Place(At(group + "/card")).Color(p.paper);
    ui.In(card).Box("Stripe").Place(At(group + "/stripe")).Color(stripe);
    return card;
  }
  // A button named after the operation its click calls, with the press punch of every button.
  // A closed button fades out.
  SimpleUIButtonScript& Button(const ui::UiBuilder& ui, const char* operation, const std::string& face, Color color,
                               std::function<void()> click) const {
    SceneObject& o = ui.Box(operation).Place(At(face)).Color(color);
    auto& press = o.AddComponent<SimpleUIButtonScript>();
    auto& button = o.AddComponent<ui::Button>();
    button.disabledTint = Color{1, 1, 1, 0.4f};
    button.AddClickHandler([&press] { press.ButtonPress(); });
    button.AddClickHandler(std::move(click));
    return press;
  }
  // The same with one caption.
  SimpleUIButtonScript& Button(const ui::UiBuilder& ui, const char* operation, const std::string& face,
                               const std::string& caption, const std::string& text, Color color, Color ink,
                               std::function<void()> click) const {
    SimpleUIButtonScript& b = Button(ui, operation, face, color, std::move(click));
    ui.In(b.Object()).Text("Caption").Place(At(caption)).Says(text).Color(ink);
    return b;
  }
};

void BuildReviveOffer(const Screens& s, GameManager& gm) {
  const content::Palette& p = s.p;
  const ui::UiBuilder offer = s.Canvas("Revive Offer", 40, 0);
  // Child 0 is the card that pops in; it sits below the samurai and the killer.
  SceneObject& cardObject = s.Card(offer, "offer", p.vermilion);
  cardObject.AddComponent<ui::GroupAlpha>();
  const ui::UiBuilder card = offer.In(cardObject);
  card.Text("Title").Place(s.At("offer/title")).Says(s.Say("offer/title")).Color(p.ink);
  ui::TextLabel& timer = *card.Text("Countdown").Place(s.At("offer/countdown")).Says("5").Color(p.vermilion).Label();
  card.Text("Hint").Place(s.At("offer/hint")).Says(s.Say("offer/hint")).Color(p.ink.WithAlpha(0.75f));

  GameManager* g = &gm;
  SimpleUIButtonScript& crystal =
      s.Button(card, "ReviveWithCrystal", "offer/crystalButton", p.vermilion, [g] { g->ReviveWithCrystal(); });
  card.In(crystal.Object()).Text("Caption").Place(s.At("offer/caption")).Says(s.Say("offer/revive")).Color(p.paper);
  card.In(crystal.Object()).Box("PriceChip").Place(s.At("offer/priceChip")).Color(p.ink);
  crystal.costLabel =
      card.In(crystal.Object()).Text("Cost").Place(s.At("offer/price")).Says("x25").Color(p.gold).Label();
  crystal.disabledText = card.Text("CrystalDisabled").Place(s.At("offer/crystalWhy")).Color(p.ink).Hidden().Label();

  SimpleUIButtonScript& ad =
      s.Button(card, "RequestReviveAd", "offer/adButton", p.indigo, [g] { g->RequestReviveAd(); });
  card.In(ad.Object()).Text("Caption").Place(s.At("offer/caption")).Says(s.Say("offer/revive")).Color(p.paper);
  card.In(ad.Object()).Text("Way").Place(s.At("offer/way")).Says(s.Say("offer/way")).Color(p.paper.WithAlpha(0.85f));
  ad.disabledText = card.Text("AdDisabled").Place(s.At("offer/adWhy")).Color(p.ink).Hidden().Label();

  SceneObject& offerObject = offer.Parent();
  offerObject.SetActive(false);
  gm.preEndGameObj = &offerObject;
  gm.preEndGameTimer = &timer;
  gm.crystalReviveButton = &crystal;
  gm.adReviveBtn = &ad;
}

SceneObject& BuildResultsScenery(Scene& scene, GameManager& gm, const content::BattleContent& content,
                                 ShrineSetupScript*& shrineOut) {
  SceneObject& scenery = scene.CreateObject("Results Scenery");
  auto& place = scenery.AddComponent<ResultsScenery>();
  place.camera = gm.mainCamera;
  SceneObject& wall = scene.CreateObject("Backdrop", &scenery);
  wall.AddComponent<MeshRenderer>(MakeMesh(Mesh::Box({80, 80, 0.2f})), std::vector<Color>{kSlate});
  // The shrine's pop-in sets its own scale: its stand sizes it for the screen.
  SceneObject& stand = scene.CreateObject("Shrine Stand", &scenery);
  shrineOut = &BuildShrine(scene, scene.CreateObject("Shrine", &stand), content);
  place.backdrop = &wall;
  place.shrine = &stand;
  scenery.SetActive(false);
  return scenery;
}

EndGameManagerScript& BuildResults(const Screens& s, GameManager& gm, DataManagerScript& data, AdManagerScript& ads,
                                   const content::BattleContent& content) {
  const content::Palette& p = s.p;
  const ui::UiBuilder results = s.Canvas("Results", 45, 0);
  auto& end = results.Parent().AddComponent<EndGameManagerScript>();
  EndGameManagerScript* e = &end;

  // Child 0: the heading; child 1: the run's figures; child 2: the way on. The run's shrine stands
  // in the upper half, above them.
  const ui::UiBuilder heading = results.In(results.Rect("Heading").Place(s.At("results/heading")));
  ui::UiElement best =
      heading.Text("BestTitle").Place(s.At("results/headingText")).Says(s.Say("results/runOver")).Color(p.paper);
  ui::UiElement record = heading.Text("NewHighScore")
                             .Place(s.At("results/headingText"))
                             .Says(s.Say("results/newBest"))
                             .Color(p.gold)
                             .Hidden();

  SceneObject& figuresObject = results.Box("Figures").Place(s.At("results/figures")).Color(p.paper);
  const ui::UiBuilder figures = results.In(figuresObject);
  figures.Box("Stripe").Place(s.At("results/stripe")).Color(p.vermilion);
  ui::TextLabel& lp = *figures.Text("SessionLP").Place(s.At("results/lp")).Says("0 LP").Color(p.ink).Label();
  const Color caption = p.ink.WithAlpha(0.7f);
  figures.Text("CrystalsCaption").Place(s.At("results/crystalsCaption")).Says(s.Say("results/crystals")).Color(caption);
  ui::TextLabel& crystals =
      *figures.Text("SessionCrystals").Place(s.At("results/crystals")).Says("0").Color(p.vermilion).Label();
  figures.Text("KillsCaption").Place(s.At("results/killsCaption")).Says(s.Say("results/kills")).Color(caption);
  ui::TextLabel& kills = *figures.Text("SessionKills").Place(s.At("results/kills")).Says("0").Color(p.ink).Label();
  figures.Text("BestCaption").Place(s.At("results/bestCaption")).Says(s.Say("results/best")).Color(caption);
  ui::TextLabel& bestLP = *figures.Text("BestLP").Place(s.At("results/best")).Says("0 LP").Color(p.ink).Label();
  SceneObject& extraBG = figures.Box("ExtraBG").Place(s.At("results/extraBackdrop")).Color(p.gold.WithAlpha(0.25f));
  SimpleUIButtonScript& adButton =
      s.Button(figures, "PressAdButton", "results/adButton", p.indigo, [e] { e->PressAdButton(); });
  const ui::UiBuilder adFace = figures.In(adButton.Object());
  adFace.Text("Caption").Place(s.At("results/adCaption")).Says(s.Say("results/adOffer")).Color(p.paper);
  adFace.Text("Plus").Place(s.At("results/plus")).Says("+").Color(p.gold);
  ui::TextLabel& extra = *adFace.Text("ExtraCrystals").Place(s.At("results/extra")).Says("10").Color(p.gold).Label();
  // The amount starts right after the plus, so three or four digits never run over it.
  extra.align = TextAlign::Left;

  const ui::UiBuilder way = results.In(results.Rect("Way On").Place(s.At("results/wayOn")));
  s.Button(way, "RestartSession", "results/restart", "results/buttonCaption", s.Say("results/playAgain"), p.vermilion,
           p.paper, [e] { e->RestartSession(); });
  s.Button(way, "CloseEndGameMenu", "results/menu", "results/buttonCaption", s.Say("results/menu"), p.paper, p.ink,
           [e] { e->CloseEndGameMenu(); });
  // The run's replay, when the platform keeps it: watch it, and in the browser save it as a file.
  const ui::UiBuilder replay = results.In(results.Rect("Replay").Place(s.At("results/replay")));
  SimpleUIButtonScript& watch = s.Button(replay, "WatchReplay", "results/watch", "results/replayCaption",
                                         s.Say("results/watch"), p.indigo, p.paper, [e] { e->WatchReplay(); });
  SimpleUIButtonScript& saveReplay = s.Button(replay, "SaveReplay", "results/saveReplay", "results/replayCaption",
                                              s.Say("results/saveReplay"), p.indigo, p.paper, [e] { e->SaveReplay(); });
  watch.Object().SetActive(false);
  saveReplay.Object().SetActive(false);
  results.Parent().SetActive(false);

  // The review invitation, over the results.
  const ui::UiBuilder review = s.Canvas("Review Invitation", 47, 0.55f);
  const ui::UiBuilder reviewCard = review.In(s.Card(review, "review", p.gold));
  reviewCard.Text("Title").Place(s.At("review/title")).Says(s.Say("review/title")).Color(p.ink);
  reviewCard.Text("Text").Place(s.At("review/text")).Says(s.Say("review/text")).Color(p.ink.WithAlpha(0.8f));
  // The manager stands apart from the invitation: its review flow runs on after the invitation
  // closes, and a routine ends when its object is deactivated.
  auto& reviewer = s.scene.CreateObject("InAppReviewManager").AddComponent<InAppReviewManager>();
  SceneObject* reviewObject = &review.Parent();
  s.Button(reviewCard, "RequestReview", "review/rate", "review/buttonCaption", s.Say("review/rate"), p.vermilion,
           p.paper, [&reviewer, reviewObject] {
             reviewer.RequestReview();
             reviewObject->SetActive(false);
           });
  s.Button(reviewCard, "ReviewLater", "review/later", "review/buttonCaption", s.Say("review/later"), p.ink, p.paper,
           [&reviewer, reviewObject] {
             reviewer.ReviewLater();
             reviewObject->SetActive(false);
           });
  reviewObject->SetActive(false);

  // The curtain that falls before the scene reloads.
  const ui::UiBuilder curtain = s.Canvas("Curtain", 90, 1);
  curtain.Parent().AddComponent<ui::GroupAlpha>().alpha = 0;
  curtain.Parent().SetActive(false);

  end.datamanager = &data;
  end.endgameUI = &results.Parent();
  ShrineSetupScript* shrine = nullptr;
  end.endgameObj = &BuildResultsScenery(s.scene, gm, content, shrine);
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
  end.watchBtn = &watch.Object();
  end.saveReplayBtn = &saveReplay.Object();
  SceneObject* watchObject = &watch.Object();
  const Vec2 alone = s.At("results/watch").position, beside = s.At("results/watchBeside").position;
  end.arrangeReplayButtons = [watchObject, alone, beside](bool withSave) {
    if (auto* rect = watchObject->GetComponent<ui::RectTransform>()) rect->anchoredPosition = withSave ? beside : alone;
  };
  end.sceneloadUI = &curtain.Parent();
  end.reviewScreen = reviewObject;
  end.adMgr = &ads;
  end.mainCam = gm.mainCamera;
  return end;
}

// The stand-in store's answer to an accepted review invitation: a small note over the results.
void BuildReviewThanks(const Screens& s) {
  const content::Palette& p = s.p;
  auto& thanks = s.scene.CreateObject("Review Thanks").AddComponent<ReviewThanksScript>();
  const ui::UiBuilder canvas = s.Canvas("Review Thanks Note", 48, 0);
  const ui::UiBuilder note = canvas.In(s.Card(canvas, "thanks", p.gold));
  note.Text("Title").Place(s.At("thanks/title")).Says(s.Say("thanks/title")).Color(p.ink);
  note.Text("Text").Place(s.At("thanks/text")).Says(s.Say("thanks/text")).Color(p.ink.WithAlpha(0.75f));
  canvas.Parent().SetActive(false);
  thanks.note = &canvas.Parent();
}

void BuildAdvertisementCard(const Screens& s) {
  const content::Palette& p = s.p;
  SceneObject& root = s.scene.CreateObject("Advertisement Card");
  auto& cardScript = root.AddComponent<AdCardScript>();
  const ui::UiBuilder canvas = s.Canvas("Advertisement", 100, 0.93f);
  const ui::UiBuilder card = canvas.In(s.Card(canvas, "advertisement", p.indigo));
  card.Text("Title").Place(s.At("advertisement/title")).Says(s.Say("advertisement/title")).Color(p.ink);
  card.Text("Text").Place(s.At("advertisement/text")).Says(s.Say("advertisement/text")).Color(p.ink.WithAlpha(0.75f));
  ui::TextLabel& count =
      *card.Text("Countdown").Place(s.At("advertisement/countdown")).Says("5").Color(p.indigo).Label();
  AdCardScript* script = &cardScript;
  s.Button(card, "CloseAdvertisement", "advertisement/close", "advertisement/buttonCaption",
           s.Say("advertisement/close"), p.ink, p.paper, [script] { script->Close(); });
  canvas.Parent().AddComponent<ModalCard>().what = "the advertisement card";
  canvas.Parent().SetActive(false);
  cardScript.card = &canvas.Parent();
  cardScript.countdownText = &count;
}

}  // namespace

void BuildRunEndScreens(Scene& scene, GameManager& gm, DataManagerScript& data, const content::BattleContent& content) {
  const Screens ui{scene, content.layout, content.battle.palette, content.captions};
  SceneObject& adObject = scene.CreateObject("AdManager");
  auto& ads = adObject.AddComponent<AdManagerScript>();
  BuildReviveOffer(ui, gm);
  EndGameManagerScript& end = BuildResults(ui, gm, data, ads, content);
  BuildAdvertisementCard(ui);
  BuildReviewThanks(ui);
  ads.gameMgr = &gm;
  ads.endGameMgr = &end;
  gm.endgameManager = &end;
  gm.adMgr = &ads;
  gm.pauseButton = scene.Find("Battle UI/Panel/Pause Button");
  for (SceneObject* o : {scene.Find("Battle UI/Panel/Power Meter"), gm.powerButtonObject})
    if (o) gm.runEndHidden.push_back(o);
}

}  // namespace iaido::scenes
