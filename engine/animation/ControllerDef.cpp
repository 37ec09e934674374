/*
 * Looks up a parameter by hash or a layer by exact name with a linear scan; the first match wins,
 * -1 means none.
 */
#include "engine/animation/ControllerDef.h"

namespace iaido {

int ControllerDef::FindParameter(uint32_t hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int ControllerDef::FindLayer(const std::string& layerName) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

}  // namespace iaido
