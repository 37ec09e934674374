#pragma once
// The daily run's screens: the menu's DAILY button (StartDaily) with the day's best and the days
// in a row, and the daily results (ShareDaily, CloseDailyResults). Placed by the layout's "daily"
// group, worded by the "daily" group of
// content/captions.json.

#include <string>

#include "engine/scene/Scene.h"
#include "game/content/Layout.h"
#include "game/content/Palette.h"

namespace iaido {
class GameManager;
}

namespace iaido::scenes {

// The DAILY button and its two notes, built into `layer`, the menu's screen.
void BuildDailyMenuButton(Scene& scene, SceneObject& layer, const content::Layout& layout, const content::Palette& p,
                          const std::string& contentDir);
// The daily results, on a canvas of their own, hidden until a daily run ends; wired to `gm`.
void BuildDailyResults(Scene& scene, GameManager& gm, const content::Layout& layout, const content::Palette& p,
                       const std::string& contentDir);

}  // namespace iaido::scenes
