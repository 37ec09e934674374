#pragma once
// The headless harness: runs the real game from the command line with a fixed frame time, no
// window and no sound device; applies a script and the autoplay bot, writes dumps, traces and
// screenshots.

#include <iosfwd>
#include <string>

#include "app/HarnessOptions.h"

namespace iaido::app {

// Returns the process exit code: 0 when the frames ran and the outputs were written; non-zero
// with a message on err naming the file and the problem otherwise.
int RunHarness(const HarnessOptions& options, std::ostream& err);

}  // namespace iaido::app
