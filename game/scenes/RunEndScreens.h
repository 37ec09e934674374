#pragma once
// The screens of a run's end: the revive offer, the results screen with its review invitation and
// curtain, and the advertisement card of builds without an advertising network. Wires them to the
// session controller, the results screen's and the advertisements' components.

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class GameManager;
class DataManagerScript;
}  // namespace iaido

namespace iaido::scenes {

// The results' scenery (a slate backdrop and the run's shrine) stands in front of the battle
// camera, the shrine in the upper half of the screen.
void BuildRunEndScreens(Scene& scene, GameManager& gm, DataManagerScript& data, const content::BattleContent& content);

}  // namespace iaido::scenes
