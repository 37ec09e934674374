/*
 * Assembles the reward screen's texts, pictures and opening controller. The controller comes from
 * an animation library parsed out of the same file, and the pictures go through ParsePicture.
 */
#include "game/content/RewardContent.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationJson.h"
#include "engine/animation/AnimationLibrary.h"
#include "game/content/ContentError.h"

namespace iaido::content {

RewardContent ParseRewardContent(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  r.String("_about", "");
  RewardContent t;
  t.heading = r.String("heading");
  t.prompt = r.String("prompt");
  // The library lives only for this call. The controller outlives it through the shared pointer
  // kept in the result.
  const AnimationLibrary library = ParseAnimationLibrary(r.Object("animation"), std::string(file), "/animation");
  t.controller = library.FindController("RewardScreen");
  // A missing controller is caught at load, so a parsed result never carries a null one.
  if (!t.controller) r.Fail("animation", "a controller named \"RewardScreen\"");
  const nlohmann::json& rewards = r.Array("rewards");
  // The position is the reward code, so entry 2 belongs to code 2, and reordering the file changes
  // what each code shows.
  if (rewards.size() != RewardContent::kRewardCount) r.Fail("rewards", "six rewards (codes 0 to 5)");
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string at = "/rewards/" + std::to_string(i);
    JsonObjectReader rr(rewards[i], file, at);
    RewardDef def;
    def.text = rr.String("text");
    // An empty shape list is accepted, which leaves a reward with a caption and no picture.
    def.shapes = ParsePicture(rr.Array("shapes"), file, at + "/shapes");
    rr.Finish();
    t.rewards.push_back(std::move(def));
  }
  r.Finish();
  return t;
}

RewardContent LoadRewardContent(const std::string& contentDir) {
  const std::string file = contentDir + "/rewards.json";
  return ParseRewardContent(ReadContentFile(file), file);
}

}  // namespace iaido::content
