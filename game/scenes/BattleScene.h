#pragma once
// Scene 1's battle part: the camera at the battle angle, the ground and its four lanes, the
// samurai, the session controller (inactive until play) with its enemy templates, the battle
// interface, the death messages and the pause menu. This is the one place that knows how the
// battle's objects are put together and wires every reference the components expect.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class GameManager;
class PlayerObjectControl;
class Camera;
class BattleSound;
}  // namespace iaido

namespace iaido::scenes {

inline constexpr int kGameSceneIndex = 1;
inline constexpr const char* kGameSceneName = "Game";

struct BattleSceneRefs {
  GameManager* gameManager = nullptr;
  PlayerObjectControl* player = nullptr;
  Camera* camera = nullptr;
};

// The battle camera's framing on a screen of this aspect (width / height): its orthographic size
// and the offset of its position from the one that centres the samurai, whose feet stand
// samuraiHeight of the way up the screen.
struct BattleFrame {
  float orthographicSize = 5;
  float samuraiHeight = 0.4f;
  Vec3 lift{};
};
BattleFrame FrameBattle(const content::BattleValues& values, float aspect);

// Builds the battle part into a scene that is being built. With a null `sound` the battle plays
// through the scene's AudioManager, when it has one.
BattleSceneRefs BuildBattlePart(Scene& scene, std::shared_ptr<const content::BattleContent> content,
                                BattleSound* sound = nullptr);

// The battle content of a content folder, loaded on first use and kept for the process.
std::shared_ptr<const content::BattleContent> BattleContentFrom(const std::string& contentDir);

// Builds scene 1 (today: its battle part) from the content folder.
void BuildGameScene(Scene& scene, const std::string& contentDir = content::DefaultContentDir());

// Starts a battle in a built game scene as if play had been pressed: activates the session
// controller, slides the battle interface in, stands the samurai up and runs the first
// tutorial check. Returns false when the scene has no session controller.
bool StartBattle(Scene& scene);

}  // namespace iaido::scenes
