#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

TEST(UiTweens, DriveAnchoredPositionFillAndGroupAlpha) {
  TweenEngine tweens;  // outlives the scene, which tells it about objects leaving
  testing::UiFixture ui;
  ui.context.tweens = &tweens;
  ui.context.observers.push_back(&tweens);
  SceneObject& panel = ui.Box("curtain", {0, 0, 100, 100});
  RectTransform& rect = *panel.GetComponent<RectTransform>();
  GroupAlpha& group = panel.AddComponent<GroupAlpha>();
  Image& meter = panel.AddComponent<Image>();
  meter.type = ImageType::Filled;
  meter.fillAmount = 0;

  TweenAnchoredPosition(tweens, rect, Vec3{0, -2110, 0}, 1.0f).Ease(Ease::Linear).Delay(0.5f);
  TweenAlpha(tweens, group, 0, 1.0f).Ease(Ease::Linear);
  TweenFillAmount(tweens, meter, 1, 2.0f).Ease(Ease::Linear);
  rect.anchoredPosition = {0, 100};  // moved before the delay ends: the tween starts from here
  tweens.Step(0.5f, 0.5f);
  tweens.Step(0.5f, 0.5f);
  EXPECT_NEAR(rect.anchoredPosition.y, 100 + (-2110 - 100) * 0.5f, 1e-2f);
  EXPECT_NEAR(group.alpha, 0, 1e-5f);
  EXPECT_NEAR(meter.fillAmount, 0.5f, 1e-5f);
  tweens.Step(1.0f, 1.0f);
  EXPECT_EQ(rect.anchoredPosition, Vec2(0, -2110));
  // The moved rectangle is where layout puts it.
  ui.ui.Layout();
  EXPECT_NEAR(rect.ScreenRect().y, -2110, 1e-3f);
}

}  // namespace
}  // namespace iaido::ui
