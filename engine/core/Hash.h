#pragma once
#include <cstdint>
#include <string_view>

namespace iaido {

// Stable 32-bit FNV-1a hash; animation parameters and operation names are addressed by it.
constexpr uint32_t HashName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace iaido
