#pragma once
// A battle test with the samurai, a session controller and enemy stand-ins for its templates
// (they never enter the field on their own); each test adds the rest of its scene.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"

namespace iaido::testing {

class SessionTest : public ::testing::Test {
 protected:
  BattleTestWorld world;
  TestEnemyList list;
  GameManager* gm = nullptr;
  PlayerObjectControl* player = nullptr;
  Animator* samuraiAnim = nullptr;

  // The samurai and the controller that holds it, before the test's own objects.
  void AddSamuraiAndController() {
    const TestSamurai samurai = AddSamurai(*world.scene);
    samuraiAnim = samurai.anim;
    player = samurai.player;
    gm = &AddSessionController(*world.scene, player);
  }
};

}  // namespace iaido::testing
