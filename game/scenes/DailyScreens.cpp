/*
 * Lays out the daily run's menu button and its results screen from layout placements, palette
 * colours and loaded captions, and attaches to each the script that drives it. The builders hand
 * the script pointers to the labels it needs, and the buttons call back into the script through a
 * captured pointer. Each script sits on an ancestor of its buttons, so the two belong to the same
 * object tree. The results script is also handed to the game manager.
 */
#include "game/scenes/DailyScreens.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/GameManager.h"
#include "game/content/DailyContent.h"
#include "game/menu/DailyMenuButton.h"
#include "game/progress/DailyResultsScript.h"
#include "game/ui/SimpleUIButtonScript.h"

namespace iaido::scenes {

namespace {

// A button named after the operation its click calls, with the press punch of every button.
SceneObject& Button(const ui::UiBuilder& ui, const char* operation, const ui::Placement& face,
                    const ui::Placement& captionAt, const std::string& caption, Color color, Color ink,
                    std::function<void()> click) {
  SceneObject& o = ui.Box(operation).Place(face).Color(color);
  auto& press = o.AddComponent<SimpleUIButtonScript>();
  auto& button = o.AddComponent<ui::Button>();
  // The captured reference is to a component on the button's own object. The press punch and the
  // caller's action are separate handlers, so neither needs to know about the other.
  button.AddClickHandler([&press] { press.ButtonPress(); });
  button.AddClickHandler(std::move(click));
  // The caption is built inside the button, so captionAt is a placement within the button's face
  // and not within the surrounding screen.
  ui.In(o).Text("Caption").Place(captionAt).Says(caption).Color(ink);
  return o;
}

}  // namespace

void BuildDailyMenuButton(Scene& scene, SceneObject& layer, const content::Layout& layout, const content::Palette& p,
                          const std::string& contentDir) {
  const content::DailyContent captions = content::LoadDailyContent(contentDir);
  const ui::UiBuilder ui(scene, layer);
  // The holder gives the script an object of its own and stretches over the layer, so the
  // placements inside it cover the same area as the layer.
  SceneObject& holder = ui.Rect("Daily").Stretch();
  auto& daily = holder.AddComponent<DailyMenuButton>();
  daily.captions = captions;
  const ui::UiBuilder in = ui.In(holder);
  // A plain pointer for the click handler to copy, since the handler is still called after this
  // function has returned.
  DailyMenuButton* d = &daily;
  // A second way to play beside PLAY, the menu's one vermilion action: a secondary, indigo face.
  SceneObject& b = Button(in, "StartDaily", layout["daily/button"], layout["daily/buttonCaption"], captions.button,
                          p.indigo, p.paper, [d] { d->StartDaily(); });
  // The date goes inside the button, while the best and the streak are the button's siblings in
  // the holder.
  daily.dateText = in.In(b).Text("Date").Place(layout["daily/buttonDate"]).Says("").Color(p.paper).Label();
  daily.bestText = in.Text("DailyBest").Place(layout["daily/best"]).Says("").Color(p.ink).Label();
  daily.streakText = in.Text("DailyStreak").Place(layout["daily/streak"]).Says("").Color(p.ink.WithAlpha(0.7f)).Label();
}

void BuildDailyResults(Scene& scene, GameManager& gm, const content::Layout& layout, const content::Palette& p,
                       const std::string& contentDir) {
  const content::DailyContent captions = content::LoadDailyContent(contentDir);
  // Prefixes the group's path, so at("card") reads layout["daily/results/card"]. The explicit
  // return type matters: without it the lambda would return a copy of the placement.
  auto at = [&layout](const char* path) -> const ui::Placement& {
    return layout[std::string("daily/results/") + path];
  };
  SceneObject& canvas = ui::UiBuilder::Canvas(scene, "Daily Results", 45);
  const ui::UiBuilder ui(scene, canvas);
  ui.Box("Shade").Stretch().Color(p.ink.WithAlpha(0.85f));
  auto& results = canvas.AddComponent<DailyResultsScript>();
  results.captions = captions;
  results.screen = &canvas;
  SceneObject& card = ui.Box("Card").Place(at("card")).Color(p.paper);
  const ui::UiBuilder c = ui.In(card);
  c.Box("Stripe").Place(at("stripe")).Color(p.vermilion);
  c.Text("Title").Place(at("title")).Says(captions.resultsTitle).Color(p.ink);
  results.dateText = c.Text("Date").Place(at("date")).Says("").Color(p.ink.WithAlpha(0.7f)).Label();
  results.lpText = c.Text("DailyLP").Place(at("lp")).Says("").Color(p.vermilion).Label();
  results.killsText = c.Text("DailyKills").Place(at("kills")).Says("").Color(p.ink).Label();
  results.streakText = c.Text("DailyStreak").Place(at("streak")).Says("").Color(p.ink).Label();
  results.bestText = c.Text("DailyBest").Place(at("best")).Says("").Color(p.ink).Label();
  // Ink: gold on the paper card cannot be read at this size.
  results.noteText = c.Text("DailyNote").Place(at("note")).Says("").Color(p.ink).Label();
  DailyResultsScript* r = &results;
  // The script keeps this button's object as well as receiving its click; the closing button below
  // is wired by its click alone. Both share one caption placement.
  results.shareButton = &Button(c, "ShareDaily", at("share"), at("buttonCaption"), captions.share, p.indigo, p.paper,
                                [r] { r->ShareDaily(); });
  Button(c, "CloseDailyResults", at("menu"), at("buttonCaption"), captions.menu, p.ink, p.paper,
         [r] { r->CloseDailyResults(); });
  // Hidden once the whole tree is built. The game manager gets a direct pointer, so reaching the
  // script does not depend on finding an active object.
  canvas.SetActive(false);
  gm.dailyResults = &results;
}

}  // namespace iaido::scenes
