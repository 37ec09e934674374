#pragma once
// The harness's state dump: one JSON object with the clock, the screen, and every class-wide
// field of the battle, the samurai, the profile and the tutorials under their game names.

#include <nlohmann/json_fwd.hpp>

namespace iaido {
class Application;
}

namespace iaido::app {

nlohmann::json DumpState(Application& app);
// "loading", "menu", "battle", "gameover" (the run's death was handled), or "none".
const char* ScreenName(Application& app);

}  // namespace iaido::app
