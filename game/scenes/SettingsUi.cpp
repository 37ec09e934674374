/*
 * Assembles the settings canvas once, hidden, and wires its controls to a SettingsScreen component
 * that sits on the canvas itself. Clicks go from a button's handler to that component, which holds
 * pointers to the labels, bars and faces made here so it can show the new values. A change of
 * layout travels on through onLayoutChanged to a LeftHandedLayout on a separate object. The pause
 * menu and the battle's panel are looked up by name, so they have to be in the scene before this
 * runs.
 */
#include "game/scenes/SettingsUi.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/SceneUi.h"
#include "game/settings/SettingsScreen.h"
#include "game/ui/ModalCard.h"

namespace iaido::scenes {

namespace {

// A secondary button: an indigo face with a paper caption.
ui::TextLabel& SmallButton(const ui::UiBuilder& row, const std::string& name, const ui::Placement& face,
                           const ui::Placement& caption, const std::string& text, const content::Palette& p,
                           std::function<void()> onClick) {
  // The caption is the face's child, and the label returned is the caption's; callers that need
  // the face itself go through the label's Object().Parent().
  ui::UiElement button = row.Box(name).Place(face).Color(p.indigo);
  Pressable(button.Object()).AddClickHandler(std::move(onClick));
  return *row.In(button).Text("Caption").Place(caption).Says(text).Color(p.paper).Label();
}

}  // namespace

void BuildSettingsScreen(Scene& scene, DataManagerScript* dataManager, const content::Palette& p,
                         const content::Layout& layout, const content::Captions& words,
                         const std::vector<ui::RectTransform*>& alsoMirrored) {
  // What the screen says, from the captions' "settings" group.
  const auto say = [&](const char* key) -> const std::string& { return words[std::string("settings/") + key]; };
  SceneObject& canvas = ui::UiBuilder::Canvas(scene, "Settings UI", 35);
  const ui::UiBuilder ui(scene, canvas);
  // Nearly opaque: the pause menu under it must not read through.
  ui.Box("Shade").Stretch().Color(p.ink.WithAlpha(0.96f));
  auto& screen = canvas.AddComponent<SettingsScreen>();
  screen.panel = &canvas;
  screen.dataManager = dataManager;
  // The handlers below outlive this function, so they copy this pointer; the component lives on
  // the canvas that carries the screen's buttons.
  SettingsScreen* s = &screen;

  ui.Text("Title").Place(layout["settingsUi/title"]).Says(say("title")).Color(p.paper);
  SmallButton(ui, "SettingsCloseButton", layout["settingsUi/close"], layout["settingsUi/closeCaption"], say("back"), p,
              [s] { s->Close(); });

  int rowIndex = 0;
  auto row = [&](const char* name, const char* caption) {
    ui::Placement place = layout["settingsUi/row"];
    // Rows stack downwards in the order they are made. With a rowStep height of 120, the third row
    // (rowIndex 2) sits 240 below the layout's row.
    place.position.y -= static_cast<float>(rowIndex++) * layout["settingsUi/rowStep"].size.y;
    SceneObject& r = ui.Rect(name).Place(place).Object();
    const ui::UiBuilder in(scene, r);
    in.Text("Label").Place(layout["settingsUi/rowLabel"]).Says(say(caption)).Color(p.paper);
    return in;
  };
  // value and bar are references to the screen's own pointer fields, filled in here. step is
  // copied into both handlers, which pass -1 for down and 1 for up.
  auto volume = [&](const char* name, const char* caption, const char* down, const char* up, ui::TextLabel*& value,
                    ui::Image*& bar, std::function<void(int)> step) {
    const ui::UiBuilder in = row(name, caption);
    SmallButton(in, down, layout["settingsUi/minus"], layout["settingsUi/stepCaption"], say("down"), p,
                [step] { step(-1); });
    SmallButton(in, up, layout["settingsUi/plus"], layout["settingsUi/stepCaption"], say("up"), p, [step] { step(1); });
    value = in.Text("Value").Place(layout["settingsUi/value"]).Says("100 %").Color(p.paper).Label();
    in.Box("Track").Place(layout["settingsUi/bar"]).Color(p.paper.WithAlpha(0.25f));
    // Fill shares the track's rectangle and lies over it, so the filled fraction reads directly as
    // the level.
    bar = in.Box("Fill").Place(layout["settingsUi/bar"]).Color(p.gold).Picture();
    bar->type = ui::ImageType::Filled;
    bar->fillMethod = ui::FillMethod::Horizontal;
  };
  volume("Music", "music", "MusicDown", "MusicUp", screen.musicValue, screen.musicBar, [s](int n) { s->StepMusic(n); });
  volume("Effects", "effects", "EffectsDown", "EffectsUp", screen.effectsValue, screen.effectsBar,
         [s](int n) { s->StepEffects(n); });

  using Switch = SettingsScreen::Switch;
  auto toggle = [&](const char* name, const char* caption, const char* button, Switch which) {
    const ui::UiBuilder in = row(name, caption);
    ui::TextLabel& state = SmallButton(in, button, layout["settingsUi/toggle"], layout["settingsUi/toggleCaption"],
                                       "ON", p, [s, which] { s->Toggle(which); });
    // The enum's value is the slot in both arrays, so a caption and its face stay paired whatever
    // order the rows are built in.
    screen.switchCaptions[static_cast<size_t>(which)] = &state;
    screen.switchFaces[static_cast<size_t>(which)] = state.Object().Parent()->GetComponent<ui::Image>();
  };
  toggle("Haptics", "haptics", "HapticsToggle", Switch::Haptics);
  toggle("Flashes", "reduceFlashes", "ReduceFlashesToggle", Switch::ReduceFlashes);
  toggle("Shaking", "reduceShaking", "ReduceShakingToggle", Switch::ReduceShaking);
  toggle("LeftHanded", "leftHanded", "LeftHandedToggle", Switch::LeftHanded);

  screen.switchOnFace = p.indigo;
  screen.switchOffFace = p.paper.WithAlpha(0.14f);
  // The destructive choice wears the danger colour, well apart from the switches.
  ui::TextLabel& reset = SmallButton(ui, "ResetProgressButton", layout["settingsUi/reset"],
                                     layout["settingsUi/resetCaption"], say("reset"), p, [s] { s->AskReset(); });
  // SmallButton paints its face indigo, so the colour is replaced afterwards.
  reset.Object().Parent()->GetComponent<ui::Image>()->color = p.vermilion;

  // The confirmation: a card over the screen, the destructive choice in vermilion.
  SceneObject& confirm = ui.Rect("ResetConfirm").Stretch().Object();
  confirm.AddComponent<ModalCard>().what = "the reset dialog";
  // The shade and the panel both go under confirm, so switching that one object shows or hides the
  // whole dialog.
  SceneObject& card = Card(ui.In(confirm), layout, "settingsUi/confirm", 0.5f, p.vermilion, p);
  const ui::UiBuilder inCard(scene, card);
  inCard.Text("Question").Place(layout["settingsUi/confirm/question"]).Says(say("resetQuestion")).Color(p.ink);
  Pressable(ActionButton(inCard, "ResetConfirmButton", layout["settingsUi/confirm/yes"],
                         layout["settingsUi/confirm/caption"], say("resetConfirm"), p)
                .Object())
      .AddClickHandler([s] { s->ConfirmReset(); });
  SmallButton(inCard, "ResetCancelButton", layout["settingsUi/confirm/no"], layout["settingsUi/confirm/caption"],
              say("resetCancel"), p, [s] { s->CancelReset(); });
  screen.confirm = &confirm;
  // Hidden in its own right as well as with the canvas: activating the canvas alone must not bring
  // up the question.
  confirm.SetActive(false);
  canvas.SetActive(false);

  // The way in, on the pause menu.
  if (SceneObject* pause = scene.Find("Pause UI")) {
    // Without a pause menu in the scene the screen is still built, just with no button to open it
    // from here.
    const ui::UiBuilder onPause(scene, *pause);
    SmallButton(onPause, "SettingsButton", layout["pauseUi/settings"], layout["pauseUi/settingsCaption"], say("open"),
                p, [s] { s->Open(); });
  }

  // Left-handed: the battle's pause and power buttons and the HUD swap sides, and with them the
  // menu's exit and the shrine views' back.
  // It lives on its own object: the settings canvas is inactive most of the time.
  auto& mirror = scene.CreateObject("LeftHandedLayout").AddComponent<LeftHandedLayout>();
  // Only the panel's direct children are added; what is nested inside them moves along with its
  // parent.
  if (SceneObject* hud = scene.Find("Battle UI/Panel")) {
    for (int i = 0; i < hud->ChildCount(); ++i)
      if (auto* rect = hud->Child(i)->GetComponent<ui::RectTransform>()) mirror.Add(*rect);
  }
  // Null entries are allowed and skipped.
  for (ui::RectTransform* rect : alsoMirrored)
    if (rect) mirror.Add(*rect);
  LeftHandedLayout* m = &mirror;
  screen.onLayoutChanged = [m] { m->Apply(); };
}

}  // namespace iaido::scenes
