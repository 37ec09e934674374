#pragma once
#include <iosfwd>

#include "app/HarnessOptions.h"

namespace iaido::app {

// The game in a desktop window (SDL2, OpenGL ES 3). Returns the exit code.
int RunDesktopGame(const HarnessOptions& options, std::ostream& err);

}  // namespace iaido::app
