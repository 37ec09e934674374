#pragma once
// The replays' screens: the mark and controls over a replay being watched, and the gallery's
// "Watch" buttons for the kept runs. Placed by the layout's "replay" group.

#include "engine/scene/Scene.h"
#include "game/content/Captions.h"
#include "game/content/Layout.h"
#include "game/content/Palette.h"

namespace iaido {
class ReplayControlsScript;
class ReplayOpenButton;
class ShrineReplayButtons;
}  // namespace iaido

namespace iaido::scenes {

// The "REPLAY" mark and the replay's controls, on a canvas of their own above every screen of the
// game scene. They show only while the game is a replay being watched.
ReplayControlsScript& BuildReplayControls(Scene& scene, const content::Layout& layout, const content::Palette& p,
                                          const content::Captions& words);

// The gallery's two "Watch" buttons (WatchBestReplay, WatchLastReplay), built into `layer`, the
// gallery's screen layer: they refresh each time the layer is shown.
ShrineReplayButtons& BuildGalleryReplayButtons(Scene& scene, SceneObject& layer, const content::Layout& layout,
                                               const content::Palette& p, const content::Captions& words);

// The menu's "Open replay" button (OpenReplay), built into `layer`, the menu's screen: it shows
// only where the platform lets the player choose a replay file.
void BuildOpenReplayButton(Scene& scene, SceneObject& layer, const content::Layout& layout, const content::Palette& p,
                           const content::Captions& words);

}  // namespace iaido::scenes
