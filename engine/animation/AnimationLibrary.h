#pragma once
// The clips and controllers of the game's content, shared by every animator that plays them.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/ClipDef.h"
#include "engine/animation/ControllerDef.h"

namespace iaido {

struct AnimationLibrary {
  std::vector<std::shared_ptr<const ClipDef>> clips;
  std::vector<std::shared_ptr<const ControllerDef>> controllers;

  // By exact name, or null.
  std::shared_ptr<const ClipDef> FindClip(std::string_view name) const;
  std::shared_ptr<const ControllerDef> FindController(std::string_view name) const;
};

}  // namespace iaido
