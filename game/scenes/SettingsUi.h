#pragma once
// The settings screen over the battle, reached from the pause menu's SETTINGS button (until the
// main menu has its own), and the left-handed mirroring of the battle's buttons and HUD.
//
// Buttons, by object name: SettingsButton (on the pause menu), SettingsCloseButton, MusicDown,
// MusicUp, EffectsDown, EffectsUp, HapticsToggle, ReduceFlashesToggle, ReduceShakingToggle,
// LeftHandedToggle, ResetProgressButton, then on the confirmation ResetConfirmButton and
// ResetCancelButton.

#include <vector>

#include "engine/scene/Scene.h"
#include "game/content/Captions.h"
#include "game/content/Layout.h"
#include "game/content/Palette.h"

namespace iaido {
class DataManagerScript;
namespace ui {
class RectTransform;
}
}  // namespace iaido

namespace iaido::scenes {

// Needs the scene's "Pause UI" and "Battle UI" (BuildGameScene) to exist. `alsoMirrored`: the
// other screens' rectangles that swap sides with the battle's in the left-handed layout.
void BuildSettingsScreen(Scene& scene, DataManagerScript* dataManager, const content::Palette& p,
                         const content::Layout& layout, const content::Captions& words,
                         const std::vector<ui::RectTransform*>& alsoMirrored = {});

}  // namespace iaido::scenes
