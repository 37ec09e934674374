#pragma once
// The battle's small pieces of art built from shapes: effects, state markers, hit
// confirmations, ground shadows, and the enemy templates that put them together.

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class FX_Script;
class BattleSound;
class Animator;
}  // namespace iaido

namespace iaido::scenes {

enum class EffectKind { Burst, Slash };

// An effect under `parent`: a hidden root named `name` whose child carries the FX_Script and the
// effect's animator, with four coloured pieces (P0..P3) or one slash (P0).
FX_Script& BuildEffect(Scene& scene, SceneObject* parent, const content::BattleContent& content, const char* name,
                       EffectKind kind, Color color, float size);

// The samurai's throw effect: a rig whose animator plays "ShurikenThrowAnimation", with the streak
// that is aimed at the target and the flash at the body (both hidden until the clip shows them).
struct ThrowEffect {
  Animator* animator = nullptr;
  SceneObject* streak = nullptr;
  SceneObject* blink = nullptr;
};
ThrowEffect BuildThrowEffect(Scene& scene, const content::BattleContent& content);

// A one-shot copy of an effect (smoke, sparks) that destroys itself after playing.
Template EffectTemplate(std::shared_ptr<const content::BattleContent> content, const char* name, EffectKind kind,
                        Color color, float size);

// The speech bubble a taunt makes over the samurai: made at the world origin, it pops up, shrinks
// away and destroys itself.
Template TauntBubbleTemplate(std::shared_ptr<const content::BattleContent> content);

// A soft round ground shadow under `parent`.
SceneObject& BuildShadow(Scene& scene, SceneObject& parent, float diameter, Color ink);

// The template of one enemy: the root's first child carries EnemyRoughScript and its animator.
Template EnemyTemplateFor(std::shared_ptr<const content::BattleContent> content, size_t templateIndex,
                          BattleSound* sound);

}  // namespace iaido::scenes
