/*
 * Checks what UiBuilder's chained steps leave behind on a fresh UiFixture canvas. One test
 * compares rectangles, which ComputeRect works out against a fixed parent so that no layout pass
 * is needed; the other reads the order, names and components of the objects that were built.
 */
#include "engine/ui/UiBuilder.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/engine/ui/UiFixture.h"

namespace iaido::ui {
namespace {

const Rect kParent{0, 0, 1080, 1920};

void ExpectSameRect(Rect a, Rect b, const char* what) {
  EXPECT_FLOAT_EQ(a.x, b.x) << what;
  EXPECT_FLOAT_EQ(a.y, b.y) << what;
  EXPECT_FLOAT_EQ(a.width, b.width) << what;
  EXPECT_FLOAT_EQ(a.height, b.height) << what;
}

TEST(UiBuilder, StepsAndALayoutEntryPlaceTheSameRectangle) {
  testing::UiFixture f;
  const UiBuilder ui(*f.scene, *f.canvasObject);
  const UiElement stepped = ui.Text("A").Anchor(0.5f, 1).At(0, -150).Size(700, 130).Font(96);
  const UiElement reordered = ui.Text("B").Font(96).Size(700, 130).At(0, -150).Anchor(0.5f, 1);
  Placement entry;
  entry.anchorMin = entry.anchorMax = {0.5f, 1};
  entry.position = {0, -150};
  entry.size = {700, 130};
  entry.fontSize = 96;
  const UiElement placed = ui.Text("C").Stretch().Place(entry);  // Place replaces an earlier Stretch
  // 700 x 130 centred 150 below the top edge.
  const Rect want{190, 1920 - 150 - 65, 700, 130};
  // The anchor point is (540, 1920). The position moves the centre to (540, 1770), and taking off
  // half of 700 x 130 gives the corner (190, 1705).
  ExpectSameRect(stepped.Rect().ComputeRect(kParent), want, "steps");
  ExpectSameRect(reordered.Rect().ComputeRect(kParent), want, "steps in another order");
  ExpectSameRect(placed.Rect().ComputeRect(kParent), want, "layout entry");
  EXPECT_EQ(placed.Label()->fontSize, 96.0f);

  // A span of the parent: the lower fifth, grown by nothing.
  Placement band;
  band.anchorMin = {0, 0};
  band.anchorMax = {1, 0.2f};
  band.size = {0, 0};
  // Size adds to the span between the anchors, so zero leaves exactly 0.2 x 1920 = 384 units of
  // height.
  ExpectSameRect(ui.Box("Band").Place(band).Rect().ComputeRect(kParent), Rect{0, 0, 1080, 384}, "span");
}

TEST(UiBuilder, ElementsComeInOrderUnderTheirParentWithTheirParts) {
  testing::UiFixture f;
  const UiBuilder ui(*f.scene, *f.canvasObject);
  const Color red{1, 0, 0, 1};
  SceneObject& panel = ui.Box("Panel").Color(red).Font(40).Says("ignored on a box");
  // In(panel) gives a builder for the panel and leaves ui on the canvas, which is why After
  // becomes the canvas's second child.
  const UiElement caption = ui.In(panel).Text("Caption").Says("PLAY").Color(red).Outline(red, 3).Hidden();
  ui.Rect("After");
  ASSERT_EQ(f.canvasObject->ChildCount(), 2);
  EXPECT_EQ(f.canvasObject->Child(0), &panel);
  EXPECT_EQ(f.canvasObject->Child(1)->Name(), "After");
  EXPECT_EQ(panel.GetComponent<Image>()->color.r, 1.0f);
  EXPECT_EQ(panel.GetComponent<TextLabel>(), nullptr);
  EXPECT_EQ(&caption.Object(), panel.Child(0));
  EXPECT_EQ(caption.Label()->text, "PLAY");
  EXPECT_EQ(caption.Label()->outlineWidth, 3.0f);
  EXPECT_EQ(caption.Picture(), nullptr);
  EXPECT_FALSE(caption.Object().ActiveSelf());
}

}  // namespace
}  // namespace iaido::ui
