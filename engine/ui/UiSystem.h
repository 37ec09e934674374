#pragma once
// The UI of a running game: lays out every enabled Canvas, routes touches to buttons and scroll
// lists, and appends the UI's draw batches after the world cameras.
//
// Per frame the loop calls, in this order:
//   Input::BeginFrame, then UiSystem::Update (before any component's frame call, so game code
//   already sees which touches the UI took), ..., then the renderer's overlay calls
//   AppendDrawBatches with the frame's DrawList.
//
// Touch routing: a touch that goes down on the topmost hit target (a raycast graphic, or a
// button or scroll list without a graphic) belongs to the nearest Button and/or ScrollList at or
// above that target. When that button is interactable (and no group above it says otherwise),
// or there is a scroll list, the UI captures the touch: Input::IsTouchCapturedByUi(id) is true
// for its whole life and the battle must not read it as a swipe. Hidden objects, disabled
// components, groups with blocksRaycasts off and the parts of a subtree outside its masks are not
// hit. Clicks are run after all touches of the frame are routed.
//
// Draw order: canvases by sortOrder (then the order they were enabled), each tree depth first,
// a parent before its children, earlier siblings first. Later draws cover earlier ones and take
// touches first.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace iaido {

class Input;
class SceneObject;

namespace ui {
class Button;
class Canvas;
class Graphic;
class ScrollList;
}  // namespace ui

struct UiHit {
  SceneObject* object = nullptr;     // the hit target, null when the point misses the UI
  ui::Button* button = nullptr;      // nearest button at or above it
  ui::ScrollList* scroll = nullptr;  // nearest scroll list at or above it
  bool interactable = false;         // the button would press
};

struct UiStats {
  size_t graphics = 0;  // drawn this frame
  size_t batches = 0;
  size_t vertices = 0;
};

class UiSystem {
 public:
  UiSystem() { touches_.reserve(10); }  // the first touches copy in without allocating
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Canvases register themselves while enabled.
  void AddCanvas(ui::Canvas* canvas);
  void RemoveCanvas(ui::Canvas* canvas);

  void SetFramebufferPixels(Vec2i pixels) { framebufferPixels_ = pixels; }
  Vec2i FramebufferPixels() const { return framebufferPixels_; }

  // Recomputes every rectangle for the current framebuffer.
  void Layout();

  // Once per frame after Input::BeginFrame: layout, scroll coasting, touch routing, clicks.
  void Update(Input& input, float unscaledDeltaSeconds);

  // The topmost hit target at a framebuffer pixel (lays out first).
  UiHit HitTest(Vec2 pixels);

  // Lays out for list.framebufferPixels (when set) and appends the UI's batches: pixel space,
  // alpha blending, no depth, a scissor under masks.
  void AppendDrawBatches(DrawList& list);

  const UiStats& LastStats() const { return stats_; }

  // One graphic as the last layout draws it: its rectangle in its own units, the map to screen
  // pixels, its tint (alpha included) and its clip (screen pixels) under a mask.
  struct DrawItem {
    const ui::Graphic* graphic;
    Rect rect;
    ui::Affine2 toScreen;
    Color tint;
    bool clipped;
    Rect clip;
  };
  // Every graphic the last layout draws, in draw order (for checks of what a screen shows).
  const std::vector<DrawItem>& DrawnItems() const { return drawItems_; }

  // Drops any touch held by a button or scroll list that stops being active.
  void Forget(ui::Button* button);
  void Forget(ui::ScrollList* scroll);

  // Forgets every held touch (scene reload).
  void Reset();

 private:
  struct HitItem {
    SceneObject* object;
    Rect rect;
    ui::Affine2 fromScreen;
    bool clipped;
    Rect clip;
    ui::Button* button;
    ui::ScrollList* scroll;
    bool interactable;
  };
  struct WalkState {
    Rect parentRect;
    ui::Affine2 toScreen;
    float alpha = 1;
    bool interactable = true;
    bool raycasts = true;
    bool clipped = false;
    Rect clip;
    ui::Button* button = nullptr;
    ui::ScrollList* scroll = nullptr;
  };
  struct Capture {
    int fingerId;
    ui::Button* button;
    ui::ScrollList* scroll;
    Vec2 startPixels;
    bool dragging;
  };

  void LayoutFor(Vec2i framebufferPixels);
  void Visit(SceneObject& object, const WalkState& parent, bool isCanvasRoot, Rect canvasRect,
             const ui::Affine2& canvasToScreen);
  UiHit HitTestLaidOut(Vec2 pixels) const;
  float ScrollUnits(const ui::ScrollList& scroll, Vec2 pixels) const;

  std::vector<ui::Canvas*> canvases_;
  Vec2i framebufferPixels_{1080, 1920};
  std::vector<DrawItem> drawItems_;
  std::vector<HitItem> hitItems_;
  std::vector<ui::ScrollList*> scrollLists_;
  std::vector<Capture> captures_;
  // Reused between frames so a steady frame allocates nothing.
  std::vector<ui::Canvas*> orderedCanvases_;
  std::vector<ui::Button*> clicks_;
  std::vector<Touch> touches_;
  ui::UiMesh meshScratch_;
  UiStats stats_;
};

}  // namespace iaido
