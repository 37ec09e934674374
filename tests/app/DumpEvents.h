#pragma once
// Reading the trace events back out of a harness dump.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace iaido::app {

// The dump's events of one kind, in the order they happened.
inline std::vector<nlohmann::json> EventsOf(const nlohmann::json& dump, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const auto& e : dump.at("events"))
    if (e.at("event") == kind) out.push_back(e);
  return out;
}

}  // namespace iaido::app
