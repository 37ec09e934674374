/*
 * Numbers component classes from 0; the atomic counter keeps concurrent calls distinct.
 */
#include "engine/scene/ComponentCast.h"

namespace iaido::component_cast {

uint32_t NextTypeIndex() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace iaido::component_cast
