#pragma once
// The reward screen after a boss (content/rewards.json): heading, prompt, the screen's opening
// controller, and the six rewards by code with their captions and pictures.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ControllerDef.h"
#include "game/content/PictureDef.h"

namespace iaido::content {

struct RewardDef {
  std::string text;
  PictureDef shapes;
};

struct RewardContent {
  static constexpr size_t kRewardCount = 6;
  std::string heading, prompt;
  std::vector<RewardDef> rewards;                   // kRewardCount, by reward code
  std::shared_ptr<const ControllerDef> controller;  // "RewardScreen"
};

RewardContent ParseRewardContent(const nlohmann::json& j, std::string_view file);
// Reads rewards.json from a content folder; throws ContentError (or the animation loader's error)
// on a bad file.
RewardContent LoadRewardContent(const std::string& contentDir);

}  // namespace iaido::content
