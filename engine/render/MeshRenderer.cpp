/*
 * Clamps a part's index into the material list and multiplies the colour found by the tint.
 */
#include "engine/render/MeshRenderer.h"

namespace iaido {

Color MeshRenderer::PartColor(int part) const {
  if (materials.empty()) return tint;
  const size_t i = part < 0 ? 0 : static_cast<size_t>(part);
  return (i < materials.size() ? materials[i] : materials.back()) * tint;
}

}  // namespace iaido
