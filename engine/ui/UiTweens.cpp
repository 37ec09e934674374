#include "engine/ui/UiTweens.h"

#include "engine/scene/SceneObject.h"

namespace iaido::ui {

Tween TweenAnchoredPosition(TweenEngine& tweens, RectTransform& rect, Vec2 to, float seconds) {
  RectTransform* target = &rect;
  return tweens.Property(
      rect.Object(),
      [target] {
        return Vec3{target->anchoredPosition.x, target->anchoredPosition.y, 0};
      },
      [target](Vec3 v) {
        target->anchoredPosition = {v.x, v.y};
      },
      Vec3{to.x, to.y, 0}, seconds);
}

Tween TweenAnchoredPosition(TweenEngine& tweens, RectTransform& rect, Vec3 to, float seconds) {
  return TweenAnchoredPosition(tweens, rect, Vec2{to.x, to.y}, seconds);
}

Tween TweenSizeDelta(TweenEngine& tweens, RectTransform& rect, Vec2 to, float seconds) {
  RectTransform* target = &rect;
  return tweens.Property(
      rect.Object(),
      [target] {
        return Vec3{target->sizeDelta.x, target->sizeDelta.y, 0};
      },
      [target](Vec3 v) {
        target->sizeDelta = {v.x, v.y};
      },
      Vec3{to.x, to.y, 0}, seconds);
}

Tween TweenAlpha(TweenEngine& tweens, AlphaTarget& target, float to, float seconds) {
  return tweens.Alpha(target, to, seconds);
}

Tween TweenFillAmount(TweenEngine& tweens, Image& image, float to, float seconds) {
  Image* target = &image;
  return tweens.Property(
      image.Object(),
      [target] {
        return Vec3{target->fillAmount, 0, 0};
      },
      [target](Vec3 v) { target->fillAmount = v.x; }, Vec3{to, 0, 0}, seconds);
}

}  // namespace iaido::ui
