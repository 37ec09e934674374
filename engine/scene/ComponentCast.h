#pragma once
// Component look-ups without a dynamic_cast each time. Every component class gets a dense index
// the first time it is added to an object; a cast from Component to a class T is worked out once
// per (component class, T) with dynamic_cast and remembered as a pointer offset, which is the same
// for every object of one most-derived class. T may be a component class or any other base of
// one (an interface a component also implements).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Component.h"

namespace iaido {

namespace component_cast {

inline constexpr uint32_t kMaxTypes = 1024;  // component classes past this fall back to dynamic_cast
// A slot holds 0 (not worked out yet), kNotA, or (offset << 2) | kKnown.
inline constexpr int32_t kNotA = 1;
inline constexpr int32_t kKnown = 2;

uint32_t NextTypeIndex();

// The offsets from a Component to its T, by component class. Filled lazily; several threads may
// race to fill one slot, and they all write the same value.
template <class T>
inline std::atomic<int32_t> offsets[kMaxTypes] = {};

}  // namespace component_cast

// The dense index of component class T.
template <class T>
uint32_t ComponentTypeIndex() {
  static const uint32_t index = component_cast::NextTypeIndex();
  return index;
}

// dynamic_cast<T*>(c), remembered per component class.
template <class T>
T* ComponentCast(Component* c) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<Plain, Component>) {
    return c;
  } else {
    if (c == nullptr) return nullptr;
    const uint32_t type = c->TypeIndex();
    if (type >= component_cast::kMaxTypes) return dynamic_cast<T*>(c);
    std::atomic<int32_t>& slot = component_cast::offsets<Plain>[type];
    int32_t code = slot.load(std::memory_order_relaxed);
    if (code == 0) {
      Plain* t = dynamic_cast<Plain*>(c);
      if (!t) return slot.store(component_cast::kNotA, std::memory_order_relaxed), nullptr;
      const auto offset = static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c));
      slot.store(static_cast<int32_t>(static_cast<uint32_t>(offset) << 2) | component_cast::kKnown,
                 std::memory_order_relaxed);
      return t;
    }
    if (code == component_cast::kNotA) return nullptr;
    return reinterpret_cast<Plain*>(reinterpret_cast<char*>(c) + (code >> 2));
  }
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<std::remove_cv_t<T>>(const_cast<Component*>(c));
}

}  // namespace iaido
