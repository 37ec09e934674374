/*
 * Lays out the UI, routes touches to buttons and scroll lists, and emits draw batches. Layout
 * walks each active canvas in sortOrder and refills three lists: graphics to draw, rectangles to
 * hit and lists to scroll. Update lays out first, then coasts the lists, follows each finger
 * through a Capture from press to release, and runs clicks last. AppendDrawBatches lays out again
 * for its target size and turns the draw items into vertices. The lists hold raw pointers into the
 * scene, so they are good only until objects change; Forget removes a button or scroll list from
 * the captures.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StableSort.h"
#include "engine/input/Input.h"
#include "engine/render/BatchBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"

namespace iaido {

using ui::Affine2;

namespace {

// The UI components of one object, found in one pass: the rectangle whether enabled or not,
// the others only when enabled (the first of each kind).
struct Parts {
  ui::RectTransform* rect = nullptr;
  ui::Canvas* canvas = nullptr;
  const ui::Graphic* graphic = nullptr;
  ui::GroupAlpha* group = nullptr;
  ui::Mask* mask = nullptr;
  ui::Button* button = nullptr;
  ui::ScrollList* scroll = nullptr;
};

Parts PartsOf(const SceneObject& object) {
  Parts p;
  for (const auto& c : object.Components()) {
    auto* u = ComponentCast<ui::UiComponent>(c.get());
    if (u == nullptr || u->IsDestroyed()) continue;
    ui::UiKind kind = u->Kind();
    // Handled before the Enabled check, so a disabled rectangle still positions its object and
    // children.
    if (kind == ui::UiKind::Rect) {
      if (p.rect == nullptr) p.rect = static_cast<ui::RectTransform*>(u);
      continue;
    }
    if (!u->Enabled()) continue;
    switch (kind) {
      case ui::UiKind::Canvas:
        if (!p.canvas) p.canvas = static_cast<ui::Canvas*>(u);
        break;
      case ui::UiKind::Graphic:
        if (!p.graphic) p.graphic = static_cast<ui::Graphic*>(u);
        break;
      case ui::UiKind::Group:
        if (!p.group) p.group = static_cast<ui::GroupAlpha*>(u);
        break;
      case ui::UiKind::Mask:
        if (!p.mask) p.mask = static_cast<ui::Mask*>(u);
        break;
      case ui::UiKind::Button:
        if (!p.button) p.button = static_cast<ui::Button*>(u);
        break;
      case ui::UiKind::Scroll:
        if (!p.scroll) p.scroll = static_cast<ui::ScrollList*>(u);
        break;
      case ui::UiKind::Rect: break;
    }
  }
  return p;
}

// The object's own scale and z rotation about a point of its parent's space.
Affine2 PivotTransform(const SceneObject& object, Vec2 pivotAt, float extraScale) {
  Vec3 scale = object.LocalScale();
  // Where the rotated x axis points gives the angle about z.
  Vec3 right = object.LocalRotation() * Vec3::Right();
  float degrees = std::atan2(right.y, right.x) * kRadToDeg;
  // Applied right to left: the pivot goes to the origin, the object is scaled and rotated there,
  // then moved back. With scale 2 about x 50, a point at 60 lands at 70.
  Affine2 m = Affine2::Translation(pivotAt);
  if (degrees != 0) m = m * Affine2::Rotation(degrees);
  m = m * Affine2::Scale({scale.x * extraScale, scale.y * extraScale});
  return m * Affine2::Translation(-pivotAt);
}

}  // namespace

void UiSystem::AddCanvas(ui::Canvas* canvas) {
  // A canvas added twice is kept once, so it is not drawn twice.
  if (canvas != nullptr && std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.push_back(canvas);
  }
}

void UiSystem::RemoveCanvas(ui::Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

// The capture itself stays, so the finger remains held, but its release can no longer click.
void UiSystem::Forget(ui::Button* button) {
  for (Capture& c : captures_) {
    if (c.button == button) c.button = nullptr;
  }
}

void UiSystem::Forget(ui::ScrollList* scroll) {
  for (Capture& c : captures_) {
    if (c.scroll == scroll) {
      c.scroll = nullptr;
      // Cleared with the pointer, so the rest of the touch does not count as a drag.
      c.dragging = false;
    }
  }
  scrollLists_.erase(std::remove(scrollLists_.begin(), scrollLists_.end(), scroll), scrollLists_.end());
}

// Drops all holds without a click, releasing buttons and ending drags first.
void UiSystem::Reset() {
  for (Capture& c : captures_) {
    if (c.button != nullptr) c.button->SetPressed(false);
    if (c.scroll != nullptr) c.scroll->EndDrag();
  }
  captures_.clear();
}

void UiSystem::Layout() { LayoutFor(framebufferPixels_); }

void UiSystem::LayoutFor(Vec2i framebufferPixels) {
  drawItems_.clear();
  hitItems_.clear();
  scrollLists_.clear();
  std::vector<ui::Canvas*>& ordered = orderedCanvases_;
  ordered.assign(canvases_.begin(), canvases_.end());
  // Stable, so canvases of equal sortOrder keep the order in which they were added.
  StableSortInPlace(ordered.begin(), ordered.end(),
                    [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (ui::Canvas* canvas : ordered) {
    if (!canvas->IsActiveAndEnabled()) continue;
    float scale = canvas->ScaleFor(framebufferPixels);
    Rect canvasRect = canvas->CanvasRectFor(framebufferPixels);
    WalkState root;
    root.parentRect = canvasRect;
    root.toScreen = Affine2::Scale({scale, scale});
    Visit(canvas->Object(), root, true, canvasRect, root.toScreen);
  }
}

// Handles one object and then its children. State is copied from the parent, so changes made here
// reach the subtree but not siblings.
void UiSystem::Visit(SceneObject& object, const WalkState& parent, bool isCanvasRoot, Rect canvasRect,
                     const Affine2& canvasToScreen) {
  if (!object.ActiveInHierarchy()) return;
  const Parts parts = PartsOf(object);
  // A canvas inside another canvas's tree is a root of its own: drawn in its own turn.
  if (!isCanvasRoot && parts.canvas != nullptr) return;
  ui::RectTransform* rt = parts.rect;
  ui::Button* button = parts.button;
  WalkState state = parent;

  Rect rect;
  Affine2 toScreen;
  if (isCanvasRoot) {
    rect = canvasRect;
    toScreen = canvasToScreen;
  } else {
    // An object without a RectTransform passes its parent's rectangle on and turns about its
    // centre.
    rect = rt != nullptr ? rt->ComputeRect(parent.parentRect) : parent.parentRect;
    Vec2 pivot = rt != nullptr ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec2 pivotAt{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    // The press scale goes into the transform, not the rectangle, so children shrink with the
    // button and their layout stays the same. Hit tests use the shrunk shape too.
    float pressScale = button != nullptr && button->Pressed() ? button->pressedScale : 1.0f;
    toScreen = parent.toScreen * PivotTransform(object, pivotAt, pressScale);
  }
  if (rt != nullptr) rt->SetLayout(rect, toScreen);
  state.parentRect = rect;
  state.toScreen = toScreen;

  if (ui::GroupAlpha* group = parts.group) {
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. Once an ancestor switches
    // interactable or raycasts off, a nested group cannot switch it back on.
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.raycasts = state.raycasts && group->blocksRaycasts;
  }
  // The nearest enabled button at or above an object receives its presses, so a label inside a
  // button can act for it.
  if (button != nullptr) state.button = button;
  ui::ScrollList* scroll = parts.scroll;
  if (scroll != nullptr) state.scroll = scroll;
  ui::Mask* mask = parts.mask;
  const ui::Graphic* graphic = parts.graphic;

  // A mask that hides its graphic skips drawing, but the graphic can still be hit below.
  if (graphic != nullptr && (mask == nullptr || mask->showMaskGraphic)) {
    Color tint = graphic->color;
    tint.a *= state.alpha;
    // Tests this object's own button, not the inherited one, so a button's tints do not spread to
    // its children.
    if (button != nullptr) {
      if (!button->interactable || !state.interactable) {
        tint = tint * button->disabledTint;
      } else if (button->Pressed()) {
        tint = tint * button->pressedTint;
      }
    }
    // Added before the children, so they draw on top. The clip is still the ancestors', as this
    // object's own mask is applied further down.
    drawItems_.push_back(DrawItem{graphic, rect, toScreen, tint, state.clipped, state.clip});
  }
  // A graphic decides for itself whether it can be hit, even on a button. Without one, a button or
  // scroll list makes the bare rectangle a target.
  bool target = graphic != nullptr ? graphic->raycastTarget : (button != nullptr || scroll != nullptr);
  if (target && state.raycasts) {
    // An object that cannot be pressed is still recorded, so it blocks what lies beneath it.
    bool pressable = state.button != nullptr && state.button->interactable && state.interactable;
    hitItems_.push_back(
        HitItem{&object, rect, toScreen.Inverse(), state.clipped, state.clip, state.button, state.scroll, pressable});
  }
  if (mask != nullptr) {
    // The clip is an upright rectangle in screen pixels, so a rotated mask clips to its bounding
    // box. Nested masks intersect.
    Rect bounds = ui::TransformBounds(toScreen, rect);
    state.clip = state.clipped ? ui::Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
  }

  for (int i = 0; i < object.ChildCount(); ++i) {
    Visit(*object.Child(i), state, false, canvasRect, canvasToScreen);
  }

  // Must follow the loop over the children, since visiting the content is what updates its
  // LayoutRect. Inactive content was not visited, so its list gets no new range and does not
  // coast.
  if (scroll != nullptr) {
    ui::RectTransform* content = scroll->Content();
    if (content != nullptr && content->Object().ActiveInHierarchy()) {
      scroll->SetRange(rect, content->LayoutRect());
      scrollLists_.push_back(scroll);
    }
  }
}

UiHit UiSystem::HitTestLaidOut(Vec2 pixels) const {
  // Runs backwards, so what was drawn last is hit first. The clip is compared in pixels, the
  // rectangle in the object's own units.
  for (auto it = hitItems_.rbegin(); it != hitItems_.rend(); ++it) {
    if (it->clipped && !it->clip.Contains(pixels)) continue;
    if (!it->rect.Contains(it->fromScreen.Apply(pixels))) continue;
    return UiHit{it->object, it->button, it->scroll, it->interactable};
  }
  return {};
}

UiHit UiSystem::HitTest(Vec2 pixels) {
  Layout();
  return HitTestLaidOut(pixels);
}

// Turns a movement in pixels into the list's units along its axis. ApplyVector leaves out the
// translation, so at scale 2 a move of 40 pixels gives 20 units.
float UiSystem::ScrollUnits(const ui::ScrollList& scroll, Vec2 pixels) const {
  const ui::RectTransform* rt = scroll.Object().GetComponent<ui::RectTransform>();
  if (rt == nullptr) return scroll.Along(pixels);
  return scroll.Along(rt->LocalToScreen().Inverse().ApplyVector(pixels));
}

void UiSystem::Update(Input& input, float unscaledDeltaSeconds) {
  Layout();
  // Comes after the layout, which sets the ranges and fills scrollLists_. The hit tests below
  // still see the positions from before this step.
  for (ui::ScrollList* scroll : scrollLists_) scroll->Step(unscaledDeltaSeconds);

  std::vector<ui::Button*>& clicks = clicks_;
  clicks.clear();
  // A copy: a click may push input.
  std::vector<Touch>& touches = touches_;
  touches.assign(input.Touches().begin(), input.Touches().end());
  // Holds of touches that are gone (the input was reset) end without a click.
  captures_.erase(std::remove_if(captures_.begin(), captures_.end(),
                                 [&](const Capture& c) {
                                   if (input.FindTouch(c.fingerId) != nullptr) return false;
                                   if (c.button != nullptr) c.button->SetPressed(false);
                                   if (c.scroll != nullptr && c.dragging) c.scroll->EndDrag();
                                   return true;
                                 }),
                  captures_.end());

  for (const Touch& touch : touches) {
    auto held = std::find_if(captures_.begin(), captures_.end(),
                             [&](const Capture& c) { return c.fingerId == touch.fingerId; });
    if (touch.phase == TouchPhase::Began) {
      // A finger that begins again while held lost its release, so the old hold ends without a
      // click.
      if (held != captures_.end()) {
        if (held->button != nullptr) held->button->SetPressed(false);
        captures_.erase(held);
      }
      UiHit hit = HitTestLaidOut(touch.position);
      // A disabled button is not pressed, but a list around it can still be dragged.
      ui::Button* button = hit.interactable ? hit.button : nullptr;
      // Touches that land on neither are not captured, and their later phases are skipped below.
      if (button == nullptr && hit.scroll == nullptr) continue;
      if (button != nullptr) button->SetPressed(true);
      captures_.push_back(Capture{touch.fingerId, button, hit.scroll, touch.position, false});
      input.CaptureTouch(touch.fingerId);
      continue;
    }
    if (held == captures_.end()) continue;
    Capture& capture = *held;
    bool over = false;
    if (capture.button != nullptr) {
      UiHit hit = HitTestLaidOut(touch.position);
      // Checked afresh each frame, so sliding off the button releases it and sliding back presses
      // it again.
      over = hit.button == capture.button && hit.interactable && capture.button->interactable;
    }

    // Ended counts too: a quick flick may deliver its whole movement with the release and should
    // scroll, not click.
    if (capture.scroll != nullptr && !capture.dragging &&
        (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Ended)) {
      // Measured from where the finger went down, so small jitters do not add up. With a threshold
      // of 20 units at scale 2, the drag starts beyond 40 pixels.
      float moved = std::fabs(ScrollUnits(*capture.scroll, touch.position - capture.startPixels));
      if (moved > capture.scroll->dragThreshold) {
        capture.dragging = true;
        capture.scroll->BeginDrag();
        if (capture.button != nullptr) capture.button->SetPressed(false);
        // Once dragging starts the button is let go for good, so this touch cannot click it.
        capture.button = nullptr;
        over = false;
        // The finger has already travelled the threshold: the content catches up with it.
        capture.scroll->Drag(ScrollUnits(*capture.scroll, touch.position - capture.startPixels), unscaledDeltaSeconds);
      }
    } else if (capture.dragging && capture.scroll != nullptr) {
      // A release where the finger last was adds no movement and must not halve the fling.
      bool stillRelease =
          touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary && touch.deltaPosition == Vec2{};
      if (!stillRelease) {
        capture.scroll->Drag(ScrollUnits(*capture.scroll, touch.deltaPosition), unscaledDeltaSeconds);
      }
    }

    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
      if (capture.button != nullptr) capture.button->SetPressed(over);
      continue;
    }
    // Ended or cancelled.
    if (capture.button != nullptr) {
      capture.button->SetPressed(false);
      // Collected rather than run here, because a click may change captures_ while it is in use. A
      // cancelled touch never clicks.
      if (touch.phase == TouchPhase::Ended && over) clicks.push_back(capture.button);
    }
    if (capture.scroll != nullptr && capture.dragging) capture.scroll->EndDrag();
    // Must stay last: capture refers to the element being erased.
    captures_.erase(held);
  }

  // A click may hide other buttons or change the UI: each runs only if its button is still live.
  for (ui::Button* button : clicks) {
    if (button->IsDestroyed()) continue;
    button->Click();
  }
}

void UiSystem::AppendDrawBatches(DrawList& list) {
  Vec2i size = list.framebufferPixels;
  // Falls back to the stored framebuffer size when the list has none.
  if (size.x <= 0 || size.y <= 0) size = framebufferPixels_;
  LayoutFor(size);
  stats_ = {};
  size_t batchesBefore = list.batches.size();
  size_t verticesBefore = list.vertices.size();

  DrawBatch state;
  float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  // Vertices are already in framebuffer pixels, so the projection just maps that area to the view.
  // Depth is off below, leaving the order of the draw items to decide what is on top.
  state.viewProjection = Mat4::Ortho(0, w, 0, h, -1, 1);
  state.viewportPixels = {0, 0, w, h};
  state.blend = BlendMode::Alpha;
  state.depthTest = false;
  state.depthWrite = false;

  ui::UiMesh& mesh = meshScratch_;
  for (const DrawItem& item : drawItems_) {
    // Fully transparent or fully clipped graphics are dropped before any mesh is built.
    if (item.tint.a <= 0) continue;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
    mesh.Clear();
    // The scale to the screen is passed on so that text can be laid out at its real pixel size.
    item.graphic->Populate(mesh, item.rect, item.tint, item.toScreen.AverageScale());
    if (mesh.vertices.empty()) continue;
    state.texture = mesh.texture != nullptr ? mesh.texture->id : 0;
    state.hasScissor = item.clipped;
    state.scissorPixels = item.clipped ? item.clip : Rect{};
    if (mesh.texture != nullptr) UseTexture(list, mesh.texture);
    DrawBatch& batch = BeginBatch(list, state);
    for (const ui::UiVertex& v : mesh.vertices) {
      Vec2 p = item.toScreen.Apply(v.position);
      list.vertices.push_back(DrawVertex{{p.x, p.y, 0}, v.color, v.uv});
    }
    // Added to, not set, so a batch shared by several graphics counts the vertices of them all.
    batch.vertexCount += static_cast<uint32_t>(mesh.vertices.size());
    ++stats_.graphics;
  }
  // The list may already hold other batches, so only the growth is counted.
  stats_.batches = list.batches.size() - batchesBefore;
  stats_.vertices = list.vertices.size() - verticesBefore;
}

}  // namespace iaido
