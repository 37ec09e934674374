/*
 * Linear lookups by name over the shared definitions: null entries are skipped, the first match
 * wins, and the caller receives shared ownership of it.
 */
#include "engine/animation/AnimationLibrary.h"

namespace iaido {

std::shared_ptr<const ClipDef> AnimationLibrary::FindClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

std::shared_ptr<const ControllerDef> AnimationLibrary::FindController(std::string_view name) const {
  for (const auto& c : controllers)
    if (c && c->name == name) return c;
  return nullptr;
}

}  // namespace iaido
