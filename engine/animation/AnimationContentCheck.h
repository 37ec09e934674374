#pragma once
// The content check run at start-up and in tests: every clip event must name an operation that
// some component registered, and every controller reference must resolve.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/ClipDef.h"
#include "engine/animation/ControllerDef.h"

namespace iaido {

// One line per fault, naming the clip or controller ("clip \"Ronin_Swing\": event 2 at 0.35 s
// calls \"KilPlayer\", which no component registers"). Empty when the content is sound.
std::vector<std::string> CheckAnimationContent(const std::vector<std::shared_ptr<const ClipDef>>& clips,
                                               const std::vector<std::shared_ptr<const ControllerDef>>& controllers,
                                               const std::set<std::string>& registeredOperations);
std::vector<std::string> CheckAnimationContent(const AnimationLibrary& library,
                                               const std::set<std::string>& registeredOperations);

}  // namespace iaido
