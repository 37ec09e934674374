/*
 * Creates UI objects in a scene and fills in their fields through chained steps. Rect, Box and
 * Text make the object with its RectTransform and at most one visual, and hand back a UiElement
 * whose steps write straight into those components. The element holds plain pointers and owns
 * nothing, so it must not be used after its object is gone.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace iaido::ui {

UiElement& UiElement::Anchor(float x, float y) {
  // Equal anchors pin the rectangle to a point, so sizeDelta is its full size.
  rect_->anchorMin = rect_->anchorMax = {x, y};
  return *this;
}

UiElement& UiElement::Anchors(Vec2 min, Vec2 max) {
  rect_->anchorMin = min;
  rect_->anchorMax = max;
  return *this;
}

UiElement& UiElement::At(float x, float y) {
  rect_->anchoredPosition = {x, y};
  return *this;
}

UiElement& UiElement::Size(float width, float height) {
  rect_->sizeDelta = {width, height};
  return *this;
}

UiElement& UiElement::Stretch() {
  rect_->Stretch();
  return *this;
}

// Overwrites anchors, position and size even where the placement holds defaults; a font size of 0
// or less leaves the label's own.
UiElement& UiElement::Place(const Placement& placement) {
  rect_->anchorMin = placement.anchorMin;
  rect_->anchorMax = placement.anchorMax;
  rect_->anchoredPosition = placement.position;
  rect_->sizeDelta = placement.size;
  if (placement.fontSize > 0) Font(placement.fontSize);
  return *this;
}

UiElement& UiElement::Font(float sizeUnits) {
  if (label_) label_->fontSize = sizeUnits;
  return *this;
}

// Sets the fill colour; a label's outline keeps its own.
UiElement& UiElement::Color(iaido::Color color) {
  if (label_) label_->color = color;
  if (image_) image_->color = color;
  return *this;
}

UiElement& UiElement::Says(std::string text) {
  if (label_) label_->text = std::move(text);
  return *this;
}

UiElement& UiElement::Outline(iaido::Color color, float widthUnits) {
  if (label_) {
    label_->outlineColor = color;
    label_->outlineWidth = widthUnits;
  }
  return *this;
}

UiElement& UiElement::LineSpacing(float spacing) {
  if (label_) label_->lineSpacing = spacing;
  return *this;
}

UiElement& UiElement::Sprite(SpritePtr sprite) {
  if (image_) image_->sprite = std::move(sprite);
  return *this;
}

UiElement& UiElement::Hidden() {
  object_->SetActive(false);
  return *this;
}

SceneObject& UiBuilder::Canvas(Scene& scene, const std::string& name, int sortOrder) {
  SceneObject& o = scene.CreateObject(name);
  // The layout pass gives a canvas root the canvas's rectangle, so anchors or sizes set on this
  // one have no effect there.
  o.AddComponent<RectTransform>();
  o.AddComponent<ui::Canvas>().sortOrder = sortOrder;
  return o;
}

UiElement UiBuilder::Rect(const std::string& name) const {
  SceneObject& o = scene_->CreateObject(name, parent_);
  return UiElement(o, o.AddComponent<RectTransform>(), nullptr, nullptr);
}

// The image is added after the rectangle, and the null label makes the text steps do nothing.
UiElement UiBuilder::Box(const std::string& name) const {
  SceneObject& o = scene_->CreateObject(name, parent_);
  RectTransform& rect = o.AddComponent<RectTransform>();
  return UiElement(o, rect, &o.AddComponent<Image>(), nullptr);
}

UiElement UiBuilder::Text(const std::string& name) const {
  SceneObject& o = scene_->CreateObject(name, parent_);
  RectTransform& rect = o.AddComponent<RectTransform>();
  return UiElement(o, rect, nullptr, &o.AddComponent<TextLabel>());
}

}  // namespace iaido::ui
