/*
 * Polls the first touch every frame and turns a finished stroke into a direction code. OnFrame
 * stores the two end points, DetectSwipe checks the length and normalizes the stroke,
 * SwipeDirection compares it with the diagonals and Deliver hands the code on. The start point is
 * kept between frames, so the end of a touch is measured against the last recorded beginning.
 */
#include "game/input/SwipeDetection.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/References.h"
#include "game/battle/GameManager.h"
#include "game/input/PlayerControl.h"

namespace iaido {

namespace {

// On the stack: a swipe logs three of these and allocates nothing.
struct VectorText {
  explicit VectorText(Vec3 v) {
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
  }
  // The view points into this object, so it must be used before the object goes; a temporary lasts
  // until the logging call returns.
  std::string_view View() const { return text; }
  char text[96];
};

}  // namespace

void SwipeDetection::OnCreate() { playerControl = &PlayerControl::Instance(OwnerScene()); }

void SwipeDetection::OnFrame() {
  Input* input = Engine().input;
  if (input->TouchCount() == 0) return;
  const Touch& touch = input->GetTouch(0);
  if (touch.capturedByUi) return;
  if (touch.phase == TouchPhase::Began) {
    touchStartPosition = {touch.position.x, touch.position.y, 0};
    Log::Info(VectorText(touchStartPosition).View());
  } else if (touch.phase == TouchPhase::Ended) {
    touchEndPosition = {touch.position.x, touch.position.y, 0};
    Log::Info(VectorText(touchEndPosition).View());
    DetectSwipe();
  }
}

void SwipeDetection::DetectSwipe() {
  float distance = Vec3::Distance(touchStartPosition, touchEndPosition);
  // With a positive minimum, a tap that did not move stops here, so no zero vector is normalized.
  if (!(distance >= minimumDistance)) return;  // also stops on NaN
  Vec2 direction =
      Vec2{touchEndPosition.x - touchStartPosition.x, touchEndPosition.y - touchStartPosition.y}.Normalized();
  SwipeDirection(direction);
  Log::Info(VectorText({direction.x, direction.y, 0}).View());
}

// A stroke of (30, 40) arrives as (0.6, 0.8); its dot product with up-right is 0.99, so code 1
// goes out. Straight up scores 0.707 against both upper diagonals and sends nothing at 0.8. A
// threshold below 0.707 would let one stroke send two codes.
void SwipeDetection::SwipeDirection(Vec2 direction) {
  static const Vec2 kUpRight = Vec2{1, 1}.Normalized();
  static const Vec2 kRightDown = Vec2{1, -1}.Normalized();
  static const Vec2 kDownLeft = Vec2{-1, -1}.Normalized();
  static const Vec2 kUpLeft = Vec2{-1, 1}.Normalized();
  if (Vec2::Dot(direction, kUpRight) > directionThreshold) Deliver(1);
  if (Vec2::Dot(direction, kRightDown) > directionThreshold) Deliver(2);
  if (Vec2::Dot(direction, kDownLeft) > directionThreshold) Deliver(3);
  if (Vec2::Dot(direction, kUpLeft) > directionThreshold) Deliver(4);
}

void SwipeDetection::Deliver(int32_t dir) {
  // A hook replaces the game manager rather than adding to it; with neither set the code is
  // dropped.
  if (deliver) {
    deliver(dir);
  } else if (gameManager) {
    gameManager->SetPlayerAction(dir);
  }
}

void SwipeDetection::DeclareReferences(References& r) const { r.Required("gameManager", gameManager); }

}  // namespace iaido
