/*
 * Builds tweens for UI values on the engine's tween engine. Two-component rect fields share one
 * helper that is told which field to drive by a pointer to member, fill amount has its own getter
 * and setter, and alpha goes straight to the engine's alpha tween.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/SceneObject.h"

namespace iaido::ui {

namespace {

// Tweens one of the rect's two-component fields, carried as a Vec3 with z at 0.
Tween TweenRectField(TweenEngine& tweens, RectTransform& rect, Vec2 RectTransform::*field, Vec2 to, float seconds) {
  // The callbacks run after this call has returned, so they copy the pointer and the member
  // pointer. Neither copy keeps the rect alive.
  RectTransform* target = &rect;
  return tweens.Property(
      rect.Object(),
      [target, field] {
        const Vec2 now = target->*field;
        return Vec3{now.x, now.y, 0};
      },
      [target, field](Vec3 v) {
        target->*field = {v.x, v.y};
      },
      Vec3{to.x, to.y, 0}, seconds);
}

}  // namespace

Tween TweenAnchoredPosition(TweenEngine& tweens, RectTransform& rect, Vec2 to, float seconds) {
  return TweenRectField(tweens, rect, &RectTransform::anchoredPosition, to, seconds);
}

Tween TweenAnchoredPosition(TweenEngine& tweens, RectTransform& rect, Vec3 to, float seconds) {
  return TweenAnchoredPosition(tweens, rect, Vec2{to.x, to.y}, seconds);
}

Tween TweenSizeDelta(TweenEngine& tweens, RectTransform& rect, Vec2 to, float seconds) {
  return TweenRectField(tweens, rect, &RectTransform::sizeDelta, to, seconds);
}

Tween TweenAlpha(TweenEngine& tweens, AlphaTarget& target, float to, float seconds) {
  return tweens.Alpha(target, to, seconds);
}

Tween TweenFillAmount(TweenEngine& tweens, Image& image, float to, float seconds) {
  Image* target = &image;
  return tweens.Property(
      image.Object(),
      [target] {
        // The single float travels in x; y and z are not read back.
        return Vec3{target->fillAmount, 0, 0};
      },
      [target](Vec3 v) { target->fillAmount = v.x; }, Vec3{to, 0, 0}, seconds);
}

}  // namespace iaido::ui
