#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

using testing::UiFixture;

// A 1000-unit viewport holding a 3000-unit strip of content that starts at the viewport's start,
// the same list along either axis. Positions on the list are given along it and across it, in
// the vertical list's terms: "along" grows toward the content's start edge (up; for the
// horizontal list, to the left), and moving the finger that way brings the content's end into
// view. Offset() is the distance scrolled from the start: 0 (start shown) to 2000 (end shown).
//
// Vertical: the viewport at canvas (0, 400) 1080 x 1000, the column anchored at its top; a point
// (along, across) is canvas (across, along). Horizontal: the viewport at canvas (40, 400)
// 1000 x 1000, the row anchored at its left; (along, across) is canvas (1480 - along,
// across + 600), so the same strokes fall inside it.
struct ListFixture : UiFixture {
  explicit ListFixture(ScrollAxis a) : axis(a) {
    SceneObject& list = Box("list", a == ScrollAxis::Vertical ? Rect{0, 400, 1080, 1000} : Rect{40, 400, 1000, 1000});
    list.AddComponent<Image>();
    list.AddComponent<Mask>();
    scroll = &list.AddComponent<ScrollList>();
    scroll->axis = axis;
    SceneObject& strip = scene->CreateObject("content", &list);
    content = &strip.AddComponent<RectTransform>();
    if (axis == ScrollAxis::Vertical) {
      content->anchorMin = {0, 1};
      content->anchorMax = {1, 1};
      content->pivot = {0.5f, 1};
      content->sizeDelta = {0, 3000};
      card = &ButtonBox("card", {100, 2700, 400, 200}, &cardClicks, &strip);  // near the top
    } else {
      content->anchorMin = {0, 0};
      content->anchorMax = {0, 1};
      content->pivot = {0, 0.5f};
      content->sizeDelta = {3000, 0};
      card = &ButtonBox("card", {100, 400, 400, 200}, &cardClicks, &strip);  // near the left
    }
    Frame();
  }
  bool Vertical() const { return axis == ScrollAxis::Vertical; }
  Vec2 At(float along, float across = 540) const {
    return Vertical() ? Vec2{across, along} : Vec2{1480 - along, across + 600};
  }
  float Speed() const { return Vertical() ? scroll->VelocityUnitsPerSecond() : -scroll->VelocityUnitsPerSecond(); }
  float Offset() const { return Vertical() ? content->anchoredPosition.y : -content->anchoredPosition.x; }
  // The content's size along the axis.
  void SetLength(float units) { (Vertical() ? content->sizeDelta.y : content->sizeDelta.x) = units; }
  // How far the card's far edge lies past the viewport's start edge (positive: scrolled out).
  float CardPastStart() const {
    Rect r = card->Object().GetComponent<RectTransform>()->ScreenRect();
    return Vertical() ? r.y - 1400 : 40 - (r.x + r.width);
  }
  // A finger from along0 to along1 in steps of stepUnits per frame.
  void Stroke(float along0, float along1, float stepUnits, bool release = true) {
    Down(0, At(along0));
    Frame();
    float dir = along1 > along0 ? 1.0f : -1.0f;
    for (float a = along0 + dir * stepUnits; dir * (along1 - a) >= 0; a += dir * stepUnits) {
      Move(0, At(a));
      Frame();
    }
    if (release) {
      Up(0, At(along1));
      Frame();
    }
  }
  ScrollAxis axis;
  ScrollList* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* card = nullptr;
  int cardClicks = 0;
};

class ScrollListOnAxis : public ::testing::TestWithParam<ScrollAxis> {};

TEST_P(ScrollListOnAxis, DragMovesTheContentWithTheFingerWithinItsRange) {
  ListFixture ui(GetParam());
  EXPECT_FLOAT_EQ(ui.scroll->MinOffset(), ui.Vertical() ? 0 : -2000);
  EXPECT_FLOAT_EQ(ui.scroll->MaxOffset(), ui.Vertical() ? 2000 : 0);
  ui.Stroke(500, 800, 10, false);
  EXPECT_NEAR(ui.Offset(), 300, 1e-3f) << "dragging toward the start shows what lies past the end";
  EXPECT_NEAR(ui.scroll->NormalizedPosition(), 0.15f, 1e-4f);
  EXPECT_TRUE(ui.input.IsTouchCapturedByUi(0));
  ui.Stroke(800, 500, 10, false);  // same finger continues (it was never released)
  ui.Up(0, ui.At(500));
  ui.Frame();
  EXPECT_NEAR(ui.Offset(), 0, 1e-3f);
  // Pulling back at the start stays at the start.
  ui.Stroke(1200, 500, 50, false);
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
  ui.Up(0, ui.At(500));
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.Speed(), 0);
}

TEST_P(ScrollListOnAxis, FlingCoastsSlowsDownAndStopsAtTheEdge) {
  ListFixture ui(GetParam());
  ui.Stroke(450, 750, 30);  // 30 units a frame at 60 frames a second: about 1800 units/s
  float released = ui.Offset();
  float speed = ui.Speed();
  EXPECT_GT(speed, 1000);
  ui.Frame();
  float afterOne = ui.Offset() - released;
  EXPECT_GT(afterOne, 0) << "keeps moving after release";
  for (int i = 0; i < 30; ++i) ui.Frame();
  EXPECT_LT(ui.Speed(), speed) << "loses speed";
  EXPECT_GT(ui.Offset(), released + afterOne * 5);
  for (int i = 0; i < 600; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(ui.Speed(), 0) << "comes to rest";
  float rest = ui.Offset();
  EXPECT_LE(rest, 2000);
  // A hard fling toward the end stops exactly at the end.
  ui.Stroke(450, 1350, 150);
  for (int i = 0; i < 600; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(ui.Offset(), 2000);
  EXPECT_FLOAT_EQ(ui.Speed(), 0);
}

TEST_P(ScrollListOnAxis, FingerThatStopsBeforeLiftingDoesNotFling) {
  ListFixture ui(GetParam());
  ui.Stroke(450, 750, 30, false);
  for (int i = 0; i < 10; ++i) ui.Frame();  // held still
  ui.Up(0, ui.At(750));
  ui.Frame();
  float at = ui.Offset();
  for (int i = 0; i < 10; ++i) ui.Frame();
  EXPECT_NEAR(ui.Offset(), at, 1.0f);
}

TEST_P(ScrollListOnAxis, ButtonInsideClicksOnTapButScrollsOnDrag) {
  ListFixture ui(GetParam());
  // The card sits 1100..1300 along the vertical list (940..1340 along the horizontal one).
  Vec2 onCard = ui.At(1200, 300);
  ASSERT_EQ(ui.ui.HitTest(onCard).button, ui.card);
  ui.Down(0, onCard);
  ui.Frame();
  ui.Move(0, ui.At(1205, 300));  // a jitter below the threshold keeps the press
  ui.Frame();
  EXPECT_TRUE(ui.card->Pressed());
  ui.Up(0, ui.At(1205, 300));
  ui.Frame();
  EXPECT_EQ(ui.cardClicks, 1);
  EXPECT_NEAR(ui.Offset(), 0, 1e-3f);

  ui.Down(0, onCard);
  ui.Frame();
  ui.Move(0, ui.At(1260, 300));
  ui.Frame();
  EXPECT_FALSE(ui.card->Pressed()) << "the drag took over";
  EXPECT_NEAR(ui.Offset(), 60, 1e-3f) << "the content caught up with the finger";
  ui.Up(0, ui.At(1260, 300));
  ui.Frame();
  EXPECT_EQ(ui.cardClicks, 1);
}

TEST_P(ScrollListOnAxis, CardScrolledOutOfTheViewportIsNotHit) {
  ListFixture ui(GetParam());
  ui.scroll->SetNormalizedPosition(1);  // the card is now far past the viewport's start
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.Offset(), 2000);
  Rect card = ui.card->Object().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(ui.CardPastStart(), 0);
  UiHit hit = ui.ui.HitTest({card.x + 10, card.y + 10});
  EXPECT_NE(hit.button, ui.card) << "outside the mask";
}

TEST_P(ScrollListOnAxis, ShorterContentSitsAtTheTopAndShrinkingContentIsPulledBack) {
  ListFixture ui(GetParam());
  ui.scroll->SetNormalizedPosition(1);
  ui.SetLength(600);
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.scroll->MinOffset(), 0);
  EXPECT_FLOAT_EQ(ui.scroll->MaxOffset(), 0);
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
  ui.Stroke(500, 900, 20);
  for (int i = 0; i < 60; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
}

TEST_P(ScrollListOnAxis, AFingerMovingAcrossTheAxisNeitherScrollsNorStealsAPress) {
  ListFixture ui(GetParam());
  ui.Down(0, ui.At(1200, 300));
  ui.Frame();
  for (float across = 300; across <= 380; across += 20) {
    ui.Move(0, ui.At(1200, across));
    ui.Frame();
  }
  EXPECT_FALSE(ui.scroll->Dragging());
  EXPECT_FLOAT_EQ(ui.Offset(), 0);
  ui.Up(0, ui.At(1200, 380));
  ui.Frame();
  EXPECT_EQ(ui.cardClicks, 1) << "still over the card, the press clicks";
}

INSTANTIATE_TEST_SUITE_P(Axes, ScrollListOnAxis, ::testing::Values(ScrollAxis::Vertical, ScrollAxis::Horizontal),
                         [](const ::testing::TestParamInfo<ScrollAxis>& param) {
                           return param.param == ScrollAxis::Vertical ? "Vertical" : "Horizontal";
                         });

}  // namespace
}  // namespace iaido::ui
