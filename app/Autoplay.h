#pragma once
// The autoplay bot: plays the battle through the same touch path a player uses, and presses
// through cards and screens as a player would.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/HarnessOptions.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace iaido {
class Application;
}

namespace iaido::ui {
class Button;
}

namespace iaido::app {

// Touches made now and handed to the game on a later frame, each with the frame it is due.
using ScheduledEvents = std::vector<std::pair<int, InputEvent>>;

// Moves every event due by `frame` onto `now`, in the order they were scheduled.
void ReleaseDueEvents(ScheduledEvents& scheduled, int frame, std::vector<InputEvent>& now);

class Autoplay {
 public:
  Autoplay(AutoplayMode mode, uint64_t seed) : mode_(mode), random_(seed ^ 0x5eedb07ull) { pending_.reserve(8); }
  // Looks at the game before a frame and queues the touches it decides on.
  void BeforeFrame(Application& app, int frame, std::vector<InputEvent>& now);
  int SwipesMade() const { return swipes_; }
  // Told the name of each button the bot clicks, just before the click (a recorder keeps it).
  std::function<void(const std::string& name)> onPress;

 private:
  struct Planned {
    int frame;
    int dir;
  };
  void Strike(Application& app, int frame, int dir, std::vector<InputEvent>& now);
  // The button of that name when it is up and can be pressed now, else null.
  ui::Button* Shown(Application& app, const char* name);

  AutoplayMode mode_;
  Random random_;
  std::vector<Planned> planned_;
  ScheduledEvents pending_;
  int busyUntilFrame_ = -1;
  int swipes_ = 0;
  int lastMenuPressFrame_ = -1000;
  // Since which frame each button has been showing: a person reads a screen before tapping it,
  // and a button that is still popping in cannot be hit yet.
  std::map<std::string, int, std::less<>> shownSince_;  // looked up by the names' text
};

}  // namespace iaido::app
