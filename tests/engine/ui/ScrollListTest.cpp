#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

using testing::UiFixture;

// A 1000-unit viewport at canvas (0, 400) holding a 3000-unit column anchored at its top:
// content->anchoredPosition.y runs from 0 (top shown) to 2000 (bottom shown).
struct ListFixture : UiFixture {
  ListFixture() {
    SceneObject& list = Box("list", {0, 400, 1080, 1000});
    list.AddComponent<Image>();
    list.AddComponent<Mask>();
    scroll = &list.AddComponent<ScrollList>();
    SceneObject& column = scene->CreateObject("content", &list);
    content = &column.AddComponent<RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 3000};
    card = &ButtonBox("card", {100, 2700, 400, 200}, &cardClicks, &column);  // near the top
    Frame();
  }
  float Offset() const { return content->anchoredPosition.y; }
  // A finger from y0 to y1 (pixels, canvas scale 1) in steps of stepPixels per frame.
  void Stroke(float y0, float y1, float stepPixels, bool release = true) {
    Down(0, {540, y0});
    Frame();
    float dir = y1 > y0 ? 1.0f : -1.0f;
    for (float y = y0 + dir * stepPixels; dir * (y1 - y) >= 0; y += dir * stepPixels) {
      Move(0, {540, y});
      Frame();
    }
    if (release) {
      Up(0, {540, y1});
      Frame();
    }
  }
  ScrollList* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* card = nullptr;
  int cardClicks = 0;
};

TEST(ScrollList, DragMovesTheContentWithTheFingerWithinItsRange) {
  ListFixture ui;
  EXPECT_FLOAT_EQ(ui.scroll->MinOffset(), 0);
  EXPECT_FLOAT_EQ(ui.scroll->MaxOffset(), 2000);
  ui.Stroke(500, 800, 10, false);
  EXPECT_NEAR(ui.Offset(), 300, 1e-3f) << "dragging up shows what lies below";
  EXPECT_TRUE(ui.input.IsTouchCapturedByUi(0));
  ui.Stroke(800, 500, 10, false);  // same finger continues (it was never released)
  ui.Up(0, {540, 500});
  ui.Frame();
  EXPECT_NEAR(ui.Offset(), 0, 1e-3f);
  // Pulling down at the top stays at the top.
  ui.Stroke(1200, 500, 50, false);
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
  ui.Up(0, {540, 500});
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.scroll->VelocityUnitsPerSecond(), 0);
}

TEST(ScrollList, FlingCoastsSlowsDownAndStopsAtTheEdge) {
  ListFixture ui;
  ui.Stroke(450, 750, 30);  // 30 units a frame at 60 frames a second: about 1800 units/s
  float released = ui.Offset();
  float speed = ui.scroll->VelocityUnitsPerSecond();
  EXPECT_GT(speed, 1000);
  ui.Frame();
  float afterOne = ui.Offset() - released;
  EXPECT_GT(afterOne, 0) << "keeps moving after release";
  for (int i = 0; i < 30; ++i) ui.Frame();
  EXPECT_LT(ui.scroll->VelocityUnitsPerSecond(), speed) << "loses speed";
  EXPECT_GT(ui.Offset(), released + afterOne * 5);
  for (int i = 0; i < 600; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(ui.scroll->VelocityUnitsPerSecond(), 0) << "comes to rest";
  float rest = ui.Offset();
  EXPECT_LE(rest, 2000);
  // A hard fling toward the end stops exactly at the end.
  ui.Stroke(450, 1350, 150);
  for (int i = 0; i < 600; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(ui.Offset(), 2000);
  EXPECT_FLOAT_EQ(ui.scroll->VelocityUnitsPerSecond(), 0);
}

TEST(ScrollList, FingerThatStopsBeforeLiftingDoesNotFling) {
  ListFixture ui;
  ui.Stroke(450, 750, 30, false);
  for (int i = 0; i < 10; ++i) ui.Frame();  // held still
  ui.Up(0, {540, 750});
  ui.Frame();
  float at = ui.Offset();
  for (int i = 0; i < 10; ++i) ui.Frame();
  EXPECT_NEAR(ui.Offset(), at, 1.0f);
}

TEST(ScrollList, ButtonInsideClicksOnTapButScrollsOnDrag) {
  ListFixture ui;
  // The card sits at canvas y 400 + 1000 - 300 .. +200 -> 1100..1300.
  Vec2 onCard{300, 1200};
  ASSERT_EQ(ui.ui.HitTest(onCard).button, ui.card);
  ui.Down(0, onCard);
  ui.Frame();
  ui.Move(0, {300, 1205});  // a jitter below the threshold keeps the press
  ui.Frame();
  EXPECT_TRUE(ui.card->Pressed());
  ui.Up(0, {300, 1205});
  ui.Frame();
  EXPECT_EQ(ui.cardClicks, 1);
  EXPECT_NEAR(ui.Offset(), 0, 1e-3f);

  ui.Down(0, onCard);
  ui.Frame();
  ui.Move(0, {300, 1260});
  ui.Frame();
  EXPECT_FALSE(ui.card->Pressed()) << "the drag took over";
  EXPECT_NEAR(ui.Offset(), 60, 1e-3f) << "the content caught up with the finger";
  ui.Up(0, {300, 1260});
  ui.Frame();
  EXPECT_EQ(ui.cardClicks, 1);
}

TEST(ScrollList, CardScrolledOutOfTheViewportIsNotHit) {
  ListFixture ui;
  ui.scroll->SetNormalizedPosition(1);  // the card is now far above the viewport
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.Offset(), 2000);
  Rect card = ui.card->Object().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(card.y, 1400);
  UiHit hit = ui.ui.HitTest({card.x + 10, card.y + 10});
  EXPECT_NE(hit.button, ui.card) << "outside the mask";
}

TEST(ScrollList, ShorterContentSitsAtTheTopAndShrinkingContentIsPulledBack) {
  ListFixture ui;
  ui.scroll->SetNormalizedPosition(1);
  ui.content->sizeDelta.y = 600;
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.scroll->MinOffset(), 0);
  EXPECT_FLOAT_EQ(ui.scroll->MaxOffset(), 0);
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
  ui.Stroke(500, 900, 20);
  for (int i = 0; i < 60; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
}

}  // namespace
}  // namespace iaido::ui
