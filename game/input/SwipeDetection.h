#pragma once
// Turns the first touch's stroke into diagonal direction codes for the battle: 1 up-right,
// 2 down-right, 3 down-left, 4 up-left. Only the end points count; a stroke is accepted when it is
// at least minimumDistance pixels long and its cosine with a diagonal beats directionThreshold
// (0.8: within 36.87 degrees of the diagonal). A touch the UI took (it began on a button) is not
// a stroke.

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace iaido {

class References;

class GameManager;
class PlayerControl;

class SwipeDetection : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  float minimumDistance = 0.2f;
  float directionThreshold = 0.8f;
  GameManager* gameManager = nullptr;
  PlayerControl* playerControl = nullptr;
  Vec3 touchStartPosition{0, 0, 0};
  Vec3 touchEndPosition{0, 0, 0};

  void DetectSwipe();
  void SwipeDirection(Vec2 direction);

  // Where the codes go; by default GameManager::SetPlayerAction on gameManager. Tests and the
  // harness's trace hook in here.
  std::function<void(int32_t)> deliver;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Deliver(int32_t dir);
};

}  // namespace iaido
