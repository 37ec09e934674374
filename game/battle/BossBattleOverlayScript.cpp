/*
 * Looks up a boss's title by index and shows it by fading the overlay's group alpha in and out.
 */
#include "game/battle/BossBattleOverlayScript.h"

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/TextLabel.h"

namespace iaido {

const char* BossBattleOverlayScript::TitleFor(int32_t bossIndex) {
  switch (bossIndex) {
    case 0: return "The Golden Samurai";
    case 1: return "The Bloody Spear";
    case 2: return "The Crimson Assassin";
    default: return nullptr;
  }
}

void BossBattleOverlayScript::BossFightStart(int32_t bossIndex) {
  if (const char* name = TitleFor(bossIndex); name && title) title->text = name;
  auto* group = Object().GetComponent<ui::GroupAlpha>();
  TweenEngine* tweens = Engine().tweens;
  if (!group) return;
  // Both delays count from this call: the overlay fades in from 1 s to 1.25 s, stays full until 3
  // s and is gone at 3.25 s.
  tweens->Alpha(*group, 1, 0.25f).Delay(1.0f);
  tweens->Alpha(*group, 0, 0.25f).Delay(3.0f);
}

void BossBattleOverlayScript::DeclareReferences(References& r) const { r.Required("title", title); }

}  // namespace iaido
