#pragma once
// Tweens of UI values, on the engine's tween engine: each tween belongs to the component's
// object and ends with it (the component must not be removed from a living object while its
// tween runs). Start values are read when the delay ends, as for every tween.
//
//   ui::TweenAnchoredPosition(tweens, *curtain, {0, -2110}, 0.6f).Ease(Ease::OutQuad).Delay(0.1f);

#include "engine/core/AlphaTarget.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace iaido::ui {

// The anchored position; z of a Vec3 target is ignored (UI rectangles are flat).
Tween TweenAnchoredPosition(TweenEngine& tweens, RectTransform& rect, Vec2 to, float seconds);
Tween TweenAnchoredPosition(TweenEngine& tweens, RectTransform& rect, Vec3 to, float seconds);
Tween TweenSizeDelta(TweenEngine& tweens, RectTransform& rect, Vec2 to, float seconds);
// Images, text labels and group alphas.
Tween TweenAlpha(TweenEngine& tweens, AlphaTarget& target, float to, float seconds);
Tween TweenFillAmount(TweenEngine& tweens, Image& image, float to, float seconds);

}  // namespace iaido::ui
