/*
 * Changes the shared settings from the screen's controls and keeps the labels, bars and switches
 * in step with them. StepMusic, StepEffects and Toggle edit GameSettings::current and then call
 * Changed, which sets the mixer, saves and redraws. The progress reset takes a separate path
 * through a confirmation card. LeftHandedLayout reads the same settings to place its rectangles,
 * so it has to be applied again after the switch flips.
 */
#include "game/settings/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/DailyRun.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

// Clamping lets uneven values from a file reach the ends: 95 plus one step of 10 gives 105, stored
// as 100, and 5 minus one step gives 0.
int Stepped(int percent, int steps) { return std::clamp(percent + steps * SettingsScreen::kVolumeStepPercent, 0, 100); }

// Returns a reference into the settings, so Toggle can flip the flag in place. LeftHanded is
// served by the default branch; a new switch needs its own case above it.
bool& FlagOf(Settings& s, SettingsScreen::Switch which) {
  switch (which) {
    case SettingsScreen::Switch::Haptics: return s.haptics;
    case SettingsScreen::Switch::ReduceFlashes: return s.reduceFlashes;
    case SettingsScreen::Switch::ReduceShaking: return s.reduceShaking;
    default: return s.leftHanded;
  }
}

void ShowPercent(ui::TextLabel* label, ui::Image* bar, int percent) {
  if (label) label->text = std::to_string(percent) + " %";
  if (bar) bar->fillAmount = static_cast<float>(percent) / 100.0f;
}

}  // namespace

// The card is hidden first, so the screen never opens on a confirmation left from before.
void SettingsScreen::Open() {
  if (confirm) confirm->SetActive(false);
  if (panel) panel->SetActive(true);
  Refresh();
}

void SettingsScreen::Close() {
  if (confirm) confirm->SetActive(false);
  if (panel) panel->SetActive(false);
}

void SettingsScreen::StepMusic(int steps) {
  GameSettings::current.musicVolumePercent = Stepped(GameSettings::current.musicVolumePercent, steps);
  Changed();
}

void SettingsScreen::StepEffects(int steps) {
  GameSettings::current.effectsVolumePercent = Stepped(GameSettings::current.effectsVolumePercent, steps);
  Changed();
}

void SettingsScreen::Toggle(Switch which) {
  bool& flag = FlagOf(GameSettings::current, which);
  flag = !flag;
  Changed();
  // Comes after the flip because a layout that reads GameSettings::current must see the new value.
  if (which == Switch::LeftHanded && onLayoutChanged) onLayoutChanged();
}

void SettingsScreen::AskReset() {
  // A daily run never touches the player's files: the reset waits for the ordinary game.
  if (DailyRun::Active()) return;
  if (confirm) confirm->SetActive(true);
}

void SettingsScreen::CancelReset() {
  if (confirm) confirm->SetActive(false);
}

void SettingsScreen::ConfirmReset() {
  if (confirm) confirm->SetActive(false);
  // Asked again here, so the reset does not depend on AskReset having refused earlier.
  if (DailyRun::Active()) return;
  // The old files are kept aside and the fresh ones written as one step; nothing is reset unless
  // that step can start.
  if (dataManager) dataManager->ResetProgress();
}

void SettingsScreen::Refresh() {
  const Settings& s = GameSettings::current;
  ShowPercent(musicValue, musicBar, s.musicVolumePercent);
  ShowPercent(effectsValue, effectsBar, s.effectsVolumePercent);
  for (size_t i = 0; i < switchCaptions.size(); ++i) {
    // The array index doubles as the Switch value, so the captions and faces must be filled in the
    // enum's order.
    const bool on = FlagOf(GameSettings::current, static_cast<Switch>(i));
    if (switchCaptions[i]) switchCaptions[i]->text = on ? "ON" : "OFF";
    if (switchFaces[i]) switchFaces[i]->color = on ? switchOnFace : switchOffFace;
  }
}

// Both buses are set whichever value changed. Percentages become fractions: 70 is sent as 0.7.
void SettingsScreen::Changed() {
  const Settings& s = GameSettings::current;
  AudioSystem& audio = *Engine().audio;
  audio.SetBusVolume(AudioBus::Music, static_cast<float>(s.musicVolumePercent) / 100.0f);
  audio.SetBusVolume(AudioBus::Effects, static_cast<float>(s.effectsVolumePercent) / 100.0f);
  GameSettings::Save(*Engine().files);
  Refresh();
}

// Records the placement as it is at this moment, so a rectangle must be added before it is
// mirrored. The pointer is kept, so the rectangle must outlive this layout.
void LeftHandedLayout::Add(ui::RectTransform& rect) {
  rects_.push_back({&rect, rect.anchorMin.x, rect.anchorMax.x, rect.pivot.x, rect.anchoredPosition.x});
}

// Works from the recorded placement, not the present one, so repeated calls do not flip back and
// forth. Anchors 0 to 0.25 with pivot 0 and position 20 become 0.75 to 1, pivot 1 and position
// -20; the two anchors trade places so that the minimum stays below the maximum.
void LeftHandedLayout::Apply() {
  const bool mirrored = GameSettings::current.leftHanded;
  for (const Kept& k : rects_) {
    ui::RectTransform& r = *k.rect;
    r.anchorMin.x = mirrored ? 1.0f - k.anchorMaxX : k.anchorMinX;
    r.anchorMax.x = mirrored ? 1.0f - k.anchorMinX : k.anchorMaxX;
    r.pivot.x = mirrored ? 1.0f - k.pivotX : k.pivotX;
    r.anchoredPosition.x = mirrored ? -k.positionX : k.positionX;
  }
}

void SettingsScreen::DeclareReferences(References& r) const {
  r.Required("panel", panel);
  r.Required("confirm", confirm);
  r.Required("musicValue", musicValue);
  r.Required("effectsValue", effectsValue);
  r.Required("musicBar", musicBar);
  r.Required("effectsBar", effectsBar);
  r.Required("switchCaptions", switchCaptions);
  r.Required("dataManager", dataManager);
}

}  // namespace iaido
