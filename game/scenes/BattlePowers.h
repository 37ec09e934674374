#pragma once
// What the powers add to the battle: the power meter with its shield icons, the power button's
// icon and press, the pickup slots at the lanes, the aiming overlay and the lanes' glow, the
// shockwave and the shield burst at the samurai, and the templates of the projectile effects and
// the shield's bubble. Built into a scene whose battle part exists, and wired to its controller.

#include <memory>

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class GameManager;
}

namespace iaido::scenes {

// `panel` is the battle interface's panel (the meter and the icons go on it); the power button
// is the controller's powerButtonObject, renamed ExecuteActivePower so scripts can press it.
void BuildBattlePowers(Scene& scene, std::shared_ptr<const content::BattleContent> content, GameManager& gm,
                       SceneObject& panel);

// The head of a power's projectile as it flies (kind as ProjectileTemplate's), built under
// `head`: the kunai, shuriken, bomb, lightning flash or the bright diamond of the other two.
void BuildPowerHead(Scene& scene, SceneObject& head, int kind, const content::Palette& palette);

// The projectile effect of one power: kind 1 kunai, 2 shuriken, 3 bomb, 4 lightning, 5 the
// pickup's shot, 6 the shield's beam.
Template ProjectileTemplate(std::shared_ptr<const content::BattleContent> content, int kind);

}  // namespace iaido::scenes
