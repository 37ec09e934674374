/*
 * Drives UiSystem through the fixture by pushing touches into Input, running frames and reading
 * back hits, click counts and draw batches. A pushed event reaches the UI no sooner than the next
 * Frame, so the order of pushes and frames matters in the touch cases. Hit tests and Draw need no
 * frame before them and work on the tree as it stands. In the default 1080 x 1920 framebuffer one
 * canvas unit is one pixel, so the same numbers serve for boxes, touches and vertices.
 */
#include "engine/ui/UiSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

using testing::UiFixture;

// Two buttons: "back" underneath, "front" on top of its right half; the point (150, 150)
// lies on both, (50, 150) only on back. Each case changes the tree and says which button a
// touch at (150, 150) presses ("" for none).
struct HitCase {
  const char* name;
  std::function<void(UiFixture&, Button& back, Button& front)> arrange;
  const char* expectedAt150;
  // Front does not reach this point, so it stays "back" unless the case acts on the whole canvas.
  const char* expectedAt50;
};

// A hit on a button that refuses presses and a hit on a graphic without a button both give "", so
// a covered point and an empty one look alike here.
const char* NameOf(const UiHit& hit) {
  if (!hit.interactable || hit.button == nullptr) return "";
  return hit.button->Object().Name().c_str();
}

TEST(UiHitTest, TopmostInteractableButtonTakesTheTouch) {
  const HitCase cases[] = {
      {"later sibling is on top", [](UiFixture&, Button&, Button&) {}, "front", "back"},
      {"a non-interactable button still covers", [](UiFixture&, Button&, Button& front) { front.interactable = false; },
       "", "back"},
      {"an inactive button is not there", [](UiFixture&, Button&, Button& front) { front.Object().SetActive(false); },
       "back", "back"},
      {"a disabled button component leaves its image covering",
       [](UiFixture&, Button&, Button& front) { front.SetEnabled(false); }, "", "back"},
      {"a graphic that is no raycast target lets touches through",
       [](UiFixture&, Button&, Button& front) { front.Object().GetComponent<Image>()->raycastTarget = false; }, "back",
       "back"},
      {"a group without raycasts lets touches through",
       [](UiFixture&, Button&, Button& front) { front.Object().AddComponent<GroupAlpha>().blocksRaycasts = false; },
       "back", "back"},
      {"a non-interactable group covers but does not press",
       [](UiFixture&, Button&, Button& front) { front.Object().AddComponent<GroupAlpha>().interactable = false; }, "",
       "back"},
      {"a transparent group still covers",
       [](UiFixture&, Button&, Button& front) { front.Object().AddComponent<GroupAlpha>().alpha = 0; }, "front",
       "back"},
      {"a group above both blocks raycasts for both",
       [](UiFixture& ui, Button&, Button&) { ui.canvasObject->AddComponent<GroupAlpha>().blocksRaycasts = false; }, "",
       ""},
      {"a child label presses its button",
       [](UiFixture& ui, Button&, Button& front) {
         SceneObject& label = ui.Box("label", {0, 0, 100, 100}, &front.Object());
         // The label spans 100 to 200 on both axes and lies over front, so it takes the touch at
         // (150, 150) itself; the hit then has to name the button above it in the tree.
         label.AddComponent<TextLabel>().raycastTarget = true;
       },
       "front", "back"},
      {"a masked button outside its mask is not hit",
       [](UiFixture& ui, Button& back, Button&) {
         // A mask over the left 100 units: back's right half is cut off.
         SceneObject& mask = ui.Box("mask", {0, 0, 100, 1000});
         // The mask was created last, so back comes above front once it is the mask's child.
         // Without the clipping at x = 100 the touch at (150, 150) would find back, not front.
         mask.AddComponent<Mask>();
         back.Object().SetParent(&mask, false);
         back.Object().SetAsFirstSibling();
       },
       "front", "back"},
      {"a masked button inside its mask is hit",
       [](UiFixture& ui, Button& back, Button& front) {
         SceneObject& mask = ui.Box("mask", {0, 0, 1000, 1000});
         mask.AddComponent<Mask>();
         front.Object().SetParent(&mask, false);
         back.Object().SetAsLastSibling();  // back now draws over the mask
         (void)back;
       },
       "back", "back"},
      {"an inactive canvas takes nothing", [](UiFixture& ui, Button&, Button&) { ui.canvasObject->SetActive(false); },
       "", ""},
  };
  for (const HitCase& c : cases) {
    UiFixture ui;
    int clicks = 0;
    Button& back = ui.ButtonBox("back", {0, 100, 200, 100}, &clicks);
    Button& front = ui.ButtonBox("front", {100, 100, 200, 100}, &clicks);
    c.arrange(ui, back, front);
    // No Frame runs after arrange, so HitTest has to see the changes to the tree by itself.
    EXPECT_STREQ(NameOf(ui.ui.HitTest({150, 150})), c.expectedAt150) << c.name;
    EXPECT_STREQ(NameOf(ui.ui.HitTest({50, 150})), c.expectedAt50) << c.name;
    // In one case a mask of 1000 x 1000 lies over this point: a mask without a graphic takes no
    // touch.
    EXPECT_EQ(ui.ui.HitTest({900, 900}).object, nullptr) << c.name;
  }
}

// Press at (50, 50) on a 100x100 button, then the moves; counts the clicks.
struct ClickCase {
  const char* name;
  // Starts with finger 0 held on the button and that press already processed by one frame.
  std::function<void(UiFixture&, Button&)> script;
  int expectedClicks;
};

// A click needs a press that began on the button and a release over it. Sliding off only suspends
// the press, while a cancel, hiding the button or making it non-interactable means no click.
TEST(UiButton, ClickFiresOnReleaseInsideTheSameButtonOnly) {
  const ClickCase cases[] = {
      {"tap",
       [](UiFixture& ui, Button&) {
         ui.Up(0, {50, 50});
         ui.Frame();
       },
       1},
      {"tap inside one frame",
       [](UiFixture& ui, Button&) {
         // The release stays queued here; the first of the two frames that follow every script
         // delivers it.
         ui.Up(0, {50, 50});
       },
       1},
      {"release after sliding inside",
       [](UiFixture& ui, Button&) {
         ui.Move(0, {90, 10});
         ui.Frame();
         ui.Up(0, {90, 10});
         ui.Frame();
       },
       1},
      {"release outside",
       [](UiFixture& ui, Button&) {
         ui.Move(0, {150, 50});
         ui.Frame();
         ui.Up(0, {150, 50});
         ui.Frame();
       },
       0},
      {"release on another button",
       [](UiFixture& ui, Button&) {
         ui.Up(0, {250, 50});
         ui.Frame();
       },
       0},
      {"out and back in",
       [](UiFixture& ui, Button&) {
         ui.Move(0, {150, 50});
         ui.Frame();
         ui.Move(0, {40, 40});
         ui.Frame();
         ui.Up(0, {40, 40});
         ui.Frame();
       },
       1},
      {"cancelled by the system",
       [](UiFixture& ui, Button&) {
         ui.input.Push(InputEvent::Cancel(0));
         ui.Frame();
       },
       0},
      {"made non-interactable while held",
       [](UiFixture& ui, Button& b) {
         b.interactable = false;
         ui.Frame();
         ui.Up(0, {50, 50});
         ui.Frame();
       },
       0},
      {"hidden while held, shown again before release",
       [](UiFixture& ui, Button& b) {
         // Unlike a finger that slides out and back, a hidden button does not get its press back
         // when it is shown again.
         b.Object().SetActive(false);
         ui.Frame();
         b.Object().SetActive(true);
         ui.Up(0, {50, 50});
         ui.Frame();
       },
       0},
      {"covered by a popup while held",
       [](UiFixture& ui, Button&) {
         // The popup is a later sibling and lies over the finger, so the release finds it instead
         // of the button, though the finger has not moved.
         ui.Box("popup", {0, 0, 500, 500}).AddComponent<Image>();
         ui.Up(0, {50, 50});
         ui.Frame();
       },
       0},
  };
  for (const ClickCase& c : cases) {
    UiFixture ui;
    int clicks = 0, otherClicks = 0;
    Button& button = ui.ButtonBox("button", {0, 0, 100, 100}, &clicks);
    ui.ButtonBox("other", {200, 0, 100, 100}, &otherClicks);
    ui.Down(0, {50, 50});
    ui.Frame();
    EXPECT_TRUE(button.Pressed() || !button.interactable) << c.name;
    c.script(ui, button);
    // One frame delivers a release still waiting, and the next shows that a click is not repeated.
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(clicks, c.expectedClicks) << c.name;
    EXPECT_EQ(otherClicks, 0) << c.name;
    EXPECT_FALSE(button.Pressed()) << c.name;
  }
}

TEST(UiButton, DestroyedWhileHeldIsForgotten) {
  UiFixture ui;
  int clicks = 0;
  Button& button = ui.ButtonBox("button", {0, 0, 100, 100}, &clicks);
  ui.ButtonBox("beneath", {0, 0, 100, 100}, &clicks).Object().SetAsFirstSibling();
  ui.Down(0, {50, 50});
  ui.Frame();
  ui.scene->Destroy(button.Object());
  // The flush removes the button between press and release, so the UI must have dropped its own
  // reference to it by the next frame.
  ui.scene->FlushDestroys();
  ui.Up(0, {50, 50});
  ui.Frame();  // would reach the freed button
  EXPECT_EQ(clicks, 0) << "nor does the button that is now uncovered click";
}

// Only the touch down chooses the button; sliding onto one later does not start a press.
TEST(UiButton, PressStartedOutsideNeverClicks) {
  UiFixture ui;
  int clicks = 0;
  ui.ButtonBox("button", {0, 0, 100, 100}, &clicks);
  ui.Down(0, {500, 500});
  ui.Frame();
  ui.Move(0, {50, 50});
  ui.Frame();
  ui.Up(0, {50, 50});
  ui.Frame();
  EXPECT_EQ(clicks, 0);
}

TEST(UiButton, CodeCanClickAndBindingsMayChangeTheUi) {
  UiFixture ui;
  int clicks = 0;
  Button& button = ui.ButtonBox("button", {0, 0, 100, 100}, &clicks);
  button.Click();
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  button.Click();
  EXPECT_EQ(clicks, 1) << "a button that takes no presses takes no code clicks either";
  button.interactable = true;
  // A binding that hides the button and removes itself: the remaining bindings of this click
  // still run once, and the next click runs without it.
  int later = 0;
  // The handler captures self by reference because its id is known only after AddClickHandler
  // returns.
  uint32_t self = 0;
  self = button.AddClickHandler([&] { button.RemoveClickHandler(self); });
  button.AddClickHandler([&] { ++later; });
  button.Click();
  button.Click();
  EXPECT_EQ(later, 2);
  EXPECT_EQ(clicks, 3);
}

// Capture is settled when the finger goes down and holds until it lifts, wherever it slides.
TEST(UiCapture, TouchThatStartsOnAButtonIsNotASwipe) {
  UiFixture ui;
  int clicks = 0;
  ui.ButtonBox("pause", {0, 1700, 200, 200}, &clicks);
  ui.Box("lpBar", {0, 1500, 1080, 100}).AddComponent<Image>();  // a plain graphic, no button
  ui.Down(0, {100, 1800});                                      // on the button
  ui.Down(1, {500, 500});                                       // on the battlefield
  ui.Down(2, {500, 1550});                                      // on the bar: not a button, still a swipe
  ui.Frame();
  EXPECT_TRUE(ui.input.IsTouchCapturedByUi(0));
  EXPECT_FALSE(ui.input.IsTouchCapturedByUi(1));
  EXPECT_FALSE(ui.input.IsTouchCapturedByUi(2));
  // Sliding off the button and releasing on the battlefield is still the UI's touch.
  ui.Move(0, {600, 600});
  ui.Move(1, {100, 1800});
  ui.Frame();
  ui.Up(0, {600, 600});
  ui.Up(1, {100, 1800});
  ui.Frame();
  // A touch can still be looked up in the frame that ends it, so the result is used without a null
  // test.
  EXPECT_TRUE(ui.input.FindTouch(0)->capturedByUi);
  EXPECT_EQ(ui.input.FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_FALSE(ui.input.FindTouch(1)->capturedByUi) << "a swipe that ends on a button stays a swipe";
  EXPECT_EQ(clicks, 0);
}

TEST(UiCapture, TwoFingersOnTwoButtonsClickEach) {
  UiFixture ui;
  int left = 0, right = 0;
  ui.ButtonBox("left", {0, 0, 100, 100}, &left);
  ui.ButtonBox("right", {500, 0, 100, 100}, &right);
  // Finger ids that do not start at zero, released in the other order: each finger keeps its own
  // press.
  ui.Down(3, {50, 50});
  ui.Down(4, {550, 50});
  ui.Frame();
  ui.Up(4, {550, 50});
  ui.Frame();
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  ui.Up(3, {50, 50});
  ui.Frame();
  EXPECT_EQ(left, 1);
}

// Takes the first vertex in draw order within 0.01 of p on both axes, so p must be a corner and
// not a point inside a rectangle. Gives -1 when there is none, which callers read as "not drawn".
float AlphaOfFirstVertexNear(const DrawList& list, Vec2 p) {
  for (const DrawVertex& v : list.vertices) {
    if (std::fabs(v.position.x - p.x) < 0.01f && std::fabs(v.position.y - p.y) < 0.01f) return v.color.a;
  }
  return -1;
}

TEST(UiGroupAlpha, MultipliesIntoEverythingBelow) {
  UiFixture ui;
  SceneObject& outer = ui.Box("outer", {0, 0, 1000, 1000});
  outer.AddComponent<GroupAlpha>().alpha = 0.5f;
  Image& outerImage = outer.AddComponent<Image>();
  outerImage.color = Color(1, 1, 1, 0.8f);
  SceneObject& inner = ui.Box("inner", {10, 10, 500, 500}, &outer);
  GroupAlpha& innerGroup = inner.AddComponent<GroupAlpha>();
  innerGroup.alpha = 0.5f;
  // The offsets add up to (11, 11), a corner that no other rectangle here has, so the lookup by
  // position is unambiguous.
  SceneObject& leaf = ui.Box("leaf", {1, 1, 100, 100}, &inner);
  leaf.AddComponent<Image>().color = Color(1, 0, 0, 0.8f);
  SceneObject& sibling = ui.Box("sibling", {600, 600, 50, 50});
  sibling.AddComponent<Image>();

  DrawList list = ui.Draw();
  EXPECT_NEAR(AlphaOfFirstVertexNear(list, {0, 0}), 0.4f, 1e-5f) << "outer: 0.8 x 0.5";
  EXPECT_NEAR(AlphaOfFirstVertexNear(list, {11, 11}), 0.2f, 1e-5f) << "leaf: 0.8 x 0.5 x 0.5";
  EXPECT_NEAR(AlphaOfFirstVertexNear(list, {600, 600}), 1.0f, 1e-5f) << "outside the groups";
  EXPECT_FLOAT_EQ(outerImage.color.a, 0.8f) << "drawing never writes the graphic's colour";

  innerGroup.SetEnabled(false);
  list = ui.Draw();
  EXPECT_NEAR(AlphaOfFirstVertexNear(list, {11, 11}), 0.4f, 1e-5f) << "a disabled group does nothing";
  innerGroup.SetEnabled(true);
  static_cast<AlphaTarget&>(innerGroup).SetAlpha(0);
  list = ui.Draw();
  EXPECT_LT(AlphaOfFirstVertexNear(list, {11, 11}), 0) << "a fully transparent subtree is not drawn";
}

TEST(UiDraw, BatchesArePixelSpaceWithScissorForMasks) {
  // Half the canvas size on each axis, so canvas units are halved into pixels.
  UiFixture ui({540, 960});
  SceneObject& panel = ui.Box("panel", {100, 100, 400, 400});
  panel.AddComponent<Image>();
  panel.AddComponent<Mask>();
  ui.Box("a", {0, 0, 100, 100}, &panel).AddComponent<Image>();
  ui.Box("b", {300, 300, 200, 200}, &panel).AddComponent<Image>();
  ui.Box("after", {0, 0, 10, 10}).AddComponent<Image>();

  DrawList list = ui.Draw();
  // The mask clips the children and not the panel's own image, so the scissor changes before a and
  // again after b, and neighbours with different scissors cannot share a batch.
  ASSERT_EQ(list.batches.size(), 3u) << "panel | masked children merged | after";
  const DrawBatch& panelBatch = list.batches[0];
  const DrawBatch& masked = list.batches[1];
  EXPECT_FALSE(panelBatch.hasScissor);
  EXPECT_EQ(panelBatch.blend, BlendMode::Alpha);
  EXPECT_FALSE(panelBatch.depthTest);
  EXPECT_TRUE(masked.hasScissor);
  EXPECT_EQ(masked.scissorPixels, (Rect{50, 50, 200, 200})) << "the mask's rectangle at half scale";
  // Two images of six vertices each; b reaches past the mask's edge at 500 but still adds its six.
  EXPECT_EQ(masked.vertexCount, 12u);
  EXPECT_FALSE(list.batches[2].hasScissor);
  EXPECT_EQ(panelBatch.viewportPixels, (Rect{0, 0, 540, 960}));
  // The projection takes the framebuffer's corners to clip space's corners.
  Vec4 lo = panelBatch.viewProjection * Vec4(0, 0, 0, 1);
  Vec4 hi = panelBatch.viewProjection * Vec4(540, 960, 0, 1);
  EXPECT_NEAR(lo.x, -1, 1e-5f);
  EXPECT_NEAR(lo.y, -1, 1e-5f);
  EXPECT_NEAR(hi.x, 1, 1e-5f);
  EXPECT_NEAR(hi.y, 1, 1e-5f);
  // Child "a" at canvas (100..200) is at pixels (50..100).
  EXPECT_GE(AlphaOfFirstVertexNear(list, {50, 50}), 0);
  EXPECT_GE(AlphaOfFirstVertexNear(list, {100, 100}), 0);
  EXPECT_EQ(ui.ui.LastStats().graphics, 4u);
}

TEST(UiDraw, CanvasesDrawBySortOrderAndANestedCanvasOnce) {
  UiFixture ui;
  ui.Box("under", {0, 0, 10, 10}).AddComponent<Image>().color = Color(1, 0, 0, 1);
  SceneObject& popupRoot = ui.Box("popupCanvas", {0, 0, 10, 10});
  popupRoot.AddComponent<Canvas>().sortOrder = 5;
  ui.Box("popup", {0, 0, 10, 10}, &popupRoot).AddComponent<Image>().color = Color(0, 0, 1, 1);
  // Above zero but below the popup's 5, so the popup stays on top although over is created after
  // it.
  ui.canvas->sortOrder = 1;
  ui.Box("over", {0, 0, 10, 10}).AddComponent<Image>().color = Color(0, 1, 0, 1);
  DrawList list = ui.Draw();
  // A nested canvas drawn both by itself and with its parent's tree would give 24 vertices.
  ASSERT_EQ(list.vertices.size(), 3u * 6u) << "each image drawn once";
  EXPECT_EQ(list.vertices[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(list.vertices[6].color, Color(0, 1, 0, 1));
  EXPECT_EQ(list.vertices[12].color, Color(0, 0, 1, 1)) << "the higher sort order on top";
}

TEST(UiDraw, PressedButtonDarkensAndShrinksWithoutTouchingItsValues) {
  UiFixture ui;
  int clicks = 0;
  Button& button = ui.ButtonBox("button", {0, 0, 200, 100}, &clicks);
  button.pressedScale = 0.5f;
  // Scaling goes about the pivot; with the pivot in the lower-left corner the vertex checked below
  // would stay at (0, 0).
  button.Object().GetComponent<RectTransform>()->SetPivotKeepingRect({0.5f, 0.5f});
  Image& image = *button.Object().GetComponent<Image>();
  image.color = Color(1, 0.5f, 1, 1);
  ui.Down(0, {100, 50});
  ui.Frame();
  DrawList list = ui.Draw();
  ASSERT_EQ(list.vertices.size(), 6u);
  // Half of 200 x 100 about the centre (100, 50) is 100 x 50, which puts the corner at (50, 25).
  EXPECT_NEAR(list.vertices[0].position.x, 50, 1e-4f) << "scaled about the centre pivot";
  EXPECT_NEAR(list.vertices[0].position.y, 25, 1e-4f);
  EXPECT_NEAR(list.vertices[0].color.g, 0.5f * button.pressedTint.g, 1e-5f);
  // Tint and scale go into the vertices only, so nothing has to be restored on release.
  EXPECT_EQ(image.color, Color(1, 0.5f, 1, 1));
  EXPECT_EQ(button.Object().LocalScale(), Vec3(1, 1, 1));
  ui.Up(0, {100, 50});
  ui.Frame();
  list = ui.Draw();
  EXPECT_NEAR(list.vertices[0].position.x, 0, 1e-4f);
  EXPECT_NEAR(list.vertices[0].color.g, 0.5f, 1e-5f);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace iaido::ui
