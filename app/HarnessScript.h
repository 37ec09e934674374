#pragma once
// Scripted input for the headless harness: one command per line, "FRAME VERB ARGS"; '#' starts a
// comment. Touch positions are pixels with the origin at the bottom left and y up.
//
//   120 down 540 960      120 move 600 1000      121 up 640 1100
//   130 tap 540 300       140 swipe 2            150 back
//   160 press GameStart  170 focus lost    200 focus gained    900 quit

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace iaido::app {

enum class ScriptVerb { Down, Move, Up, Tap, Swipe, Back, Press, Quit, FocusLost, FocusGained };

struct ScriptCommand {
  int frame = 0;
  ScriptVerb verb = ScriptVerb::Quit;
  Vec2 positionPixels;  // down, move, up, tap
  int direction = 0;    // swipe: 1 up-right, 2 down-right, 3 down-left, 4 up-left
  std::string name;     // press: object name or path
  int line = 0;         // where it stood in the file
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;  // in frame order; same-frame commands keep file order
  std::string error;                    // "FILE:LINE: what is wrong"; empty on success
  bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(std::string_view text, std::string_view fileName);

// The pixel strokes a swipe is made of: a 200-pixel stroke from the centre along the diagonal,
// over three frames (down, move, up).
std::array<Vec2, 3> SwipeStrokePoints(Vec2i screenPixels, int direction);

}  // namespace iaido::app
