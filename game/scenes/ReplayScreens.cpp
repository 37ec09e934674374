/*
 * Builds the replay interface from layout places, palette colours and caption words: the controls
 * over a running replay, the gallery's two watch buttons and the button that opens a replay. Each
 * builder hangs one script component on a parent object, makes the visible pieces below it and
 * hands the script pointers to them. Those pieces start hidden while the parent is left active, so
 * showing them is a matter of switching the pieces and never the script's own object.
 */
#include "game/scenes/ReplayScreens.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/ReplayOpenButton.h"
#include "game/shrines/ShrineReplayButtons.h"
#include "game/ui/ReplayControlsScript.h"
#include "game/ui/SimpleUIButtonScript.h"

namespace iaido::scenes {

namespace {

// What the replays' screens say, from the captions' "replay" group.
const std::string& Say(const content::Captions& words, const char* key) { return words[std::string("replay/") + key]; }

}  // namespace

// The script sits on the canvas rather than on the mark or the band, so hiding either leaves its
// object active. The canvas order, 95, is higher than the menu screen's layers, which run from 40
// to 62.
ReplayControlsScript& BuildReplayControls(Scene& scene, const content::Layout& layout, const content::Palette& p,
                                          const content::Captions& words) {
  // Prefixes the group, so at("band") reads layout key "replay/band". It returns a reference into
  // the layout and copies nothing.
  const auto at = [&](const char* path) -> const ui::Placement& { return layout[std::string("replay/") + path]; };
  SceneObject& canvas = ui::UiBuilder::Canvas(scene, "Replay Controls", 95);
  const ui::UiBuilder ui(scene, canvas);
  auto& script = canvas.AddComponent<ReplayControlsScript>();

  SceneObject& mark = ui.Box("Mark").Place(at("mark")).Color(p.vermilion);
  ui.In(mark).Text("Caption").Place(at("markCaption")).Says(Say(words, "mark")).Color(p.paper);

  // The controls' band along the bottom, clear of the gesture bar; no UI buttons (see the script).
  SceneObject& band = ui.Box("Controls").Place(at("band")).Color(p.ink.WithAlpha(0.72f));
  const ui::UiBuilder controls = ui.In(band);
  // All three buttons share the caption place "replay/caption". The caption has to stay the first
  // child, because the fast button's label is fetched below as Child(0).
  auto control = [&](const char* name, const char* place, const std::string& text, Color face, Color ink) {
    ui::UiElement b = controls.Box(name).Place(at(place)).Color(face);
    controls.In(b).Text("Caption").Place(at("caption")).Says(text).Color(ink);
    return b;
  };
  ui::UiElement fast = control("Fast", "fast", Say(words, "fast"), p.indigo, p.paper);
  ui::UiElement skip = control("Skip", "skip", Say(words, "skip"), p.indigo, p.paper);
  ui::UiElement leave = control("Leave", "leave", Say(words, "leave"), p.vermilion, p.paper);
  SceneObject& track = controls.Box("Progress").Place(at("progress")).Color(p.paper.WithAlpha(0.25f));
  // The fill spans the whole track and is cut horizontally by fillAmount: 0 shows nothing, 0.25
  // the left or right quarter, 1 the full bar.
  ui::Image& fill = *controls.In(track).Box("Fill").Stretch().Color(p.gold).Picture();
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillAmount = 0;
  // A child of the band, so it can show only while the band is active too.
  SceneObject& endNote = controls.Box("EndNote").Place(at("endNote")).Color(p.ink.WithAlpha(0.72f)).Hidden();
  controls.In(endNote).Text("Caption").Place(at("endNoteCaption")).Says(Say(words, "end")).Color(p.paper);

  // Over a daily replay: its verified score, under the battle's LP.
  SceneObject& caption = ui.Box("Verified").Place(layout["daily/verified"]).Color(p.ink.WithAlpha(0.72f)).Hidden();
  // This box hangs from the canvas, not the band, so it shows or hides independently of the
  // controls. Its places come from the "daily/" group, which is why they bypass the lookup above.
  script.captionText =
      ui.In(caption).Text("Caption").Place(layout["daily/verifiedCaption"]).Says("").Color(p.gold).Label();
  script.captionBox = &caption;
  script.mark = &mark;
  script.controls = &band;
  script.fastButton = &fast.Rect();
  script.skipButton = &skip.Rect();
  script.leaveButton = &leave.Rect();
  script.leaveAt = at("leave").position;
  // Only the position of "leaveAlone" is used; the button was placed with "leave" and takes its
  // size from there.
  script.leaveAloneAt = at("leaveAlone").position;
  script.fastFace = fast.Picture();
  script.fastOn = p.gold;
  script.fastOff = p.indigo;
  script.fastCaption = fast.Object().Child(0)->GetComponent<ui::TextLabel>();
  script.fastCaptionOn = p.ink;  // gold lit, ink on it
  script.fastCaptionOff = p.paper;
  script.progressFill = &fill;
  script.endNote = &endNote;
  mark.SetActive(false);
  band.SetActive(false);
  return script;
}

// The row carries the script and stays active; its two buttons start inactive, each with its own
// place, and "galleryAlone" gives the script a third position.
ShrineReplayButtons& BuildGalleryReplayButtons(Scene& scene, SceneObject& layer, const content::Layout& layout,
                                               const content::Palette& p, const content::Captions& words) {
  const auto at = [&](const char* path) -> const ui::Placement& { return layout[std::string("replay/") + path]; };
  const ui::UiBuilder ui(scene, layer);
  SceneObject& row = ui.Rect("Replays").Place(at("galleryRow"));
  auto& buttons = row.AddComponent<ShrineReplayButtons>();
  const ui::UiBuilder in = ui.In(row);
  // Returns the object and its click component, so that the caller can add the action once the
  // button exists. Both pointers refer to what the scene holds, not to locals of this lambda.
  auto button = [&](const char* operation, const char* place, const std::string& which) {
    SceneObject& b = in.Box(operation).Place(at(place)).Color(p.indigo);
    in.In(b).Text("Caption").Place(at("galleryCaption")).Says(Say(words, "watch")).Color(p.paper);
    in.In(b).Text("Which").Place(at("galleryWhich")).Says(which).Color(p.paper.WithAlpha(0.8f));
    auto& press = b.AddComponent<SimpleUIButtonScript>();
    auto& click = b.AddComponent<ui::Button>();
    // The capture refers to the component itself, so it stays valid after this lambda returns, for
    // as long as the button keeps the component.
    click.AddClickHandler([&press] { press.ButtonPress(); });
    b.SetActive(false);
    return std::pair<SceneObject*, ui::Button*>{&b, &click};
  };
  auto [best, bestClick] = button("WatchBestReplay", "galleryBest", Say(words, "bestRun"));
  auto [last, lastClick] = button("WatchLastReplay", "galleryLast", Say(words, "lastRun"));
  // The handlers copy this pointer. The buttons are children of the row that owns the component.
  ShrineReplayButtons* b = &buttons;
  bestClick->AddClickHandler([b] { b->WatchBestReplay(); });
  lastClick->AddClickHandler([b] { b->WatchLastReplay(); });
  buttons.bestButton = best;
  buttons.lastButton = last;
  buttons.bestAt = at("galleryBest").position;
  buttons.lastAt = at("galleryLast").position;
  buttons.aloneAt = at("galleryAlone").position;
  return buttons;
}

// Nothing is returned: the script on the holder keeps the only pointer handed out to the button,
// and the holder stays active while the button is off.
void BuildOpenReplayButton(Scene& scene, SceneObject& layer, const content::Layout& layout, const content::Palette& p,
                           const content::Captions& words) {
  const ui::UiBuilder ui(scene, layer);
  SceneObject& holder = ui.Rect("ReplayOpen").Stretch();
  auto& open = holder.AddComponent<ReplayOpenButton>();
  const ui::UiBuilder in = ui.In(holder);
  SceneObject& b = in.Box("OpenReplay").Place(layout["replay/openButton"]).Color(p.indigo);
  in.In(b).Text("Caption").Place(layout["replay/openCaption"]).Says(Say(words, "open")).Color(p.paper);
  auto& press = b.AddComponent<SimpleUIButtonScript>();
  auto& click = b.AddComponent<ui::Button>();
  ReplayOpenButton* o = &open;
  click.AddClickHandler([&press] { press.ButtonPress(); });
  click.AddClickHandler([o] { o->OpenReplay(); });
  b.SetActive(false);
  open.button = &b;
}

}  // namespace iaido::scenes
