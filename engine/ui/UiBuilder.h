#pragma once
// Builds UI objects with named steps, so that a screen reads like its layout:
//   ui.Text("LP").Anchor(0.5f, 1).At(0, -150).Size(700, 130).Font(96).Color(ink);
// Each call to Rect, Box or Text creates its object at once (under the builder's parent, after the
// ones made before it); the steps only set fields, in any order. Steps that do not apply to the
// element (Font on a box) are ignored.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

namespace iaido::ui {

class RectTransform;
class TextLabel;
class Image;

// Where a rectangle sits in its parent, as layout content describes it: the anchors (equal for a
// rectangle of fixed size), the pivot's offset from them, the size (what the anchored rectangle
// grows by when the anchors differ) and, for text, the font size (0: leave as is).
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  float fontSize = 0;
};

class UiElement {
 public:
  UiElement(SceneObject& object, RectTransform& rect, Image* image, TextLabel* label)
      : object_(&object), rect_(&rect), image_(image), label_(label) {}

  UiElement& Anchor(float x, float y);
  // Anchors apart: the rectangle spans from min to max of the parent, grown by its Size.
  UiElement& Anchors(Vec2 min, Vec2 max);
  UiElement& At(float x, float y);
  UiElement& Size(float width, float height);
  // Fills the parent.
  UiElement& Stretch();
  // Anchors, position, size and (for text) font size from one layout entry.
  UiElement& Place(const Placement& placement);
  UiElement& Font(float sizeUnits);
  UiElement& Color(iaido::Color color);
  UiElement& Says(std::string text);
  UiElement& Outline(iaido::Color color, float widthUnits);
  UiElement& LineSpacing(float spacing);
  UiElement& Sprite(SpritePtr sprite);
  // Leaves the object inactive.
  UiElement& Hidden();

  SceneObject& Object() const { return *object_; }
  RectTransform& Rect() const { return *rect_; }
  // The element's image or label; null when it has none.
  Image* Picture() const { return image_; }
  TextLabel* Label() const { return label_; }
  operator SceneObject&() const { return *object_; }

 private:
  SceneObject* object_;
  RectTransform* rect_;
  Image* image_;
  TextLabel* label_;
};

class UiBuilder {
 public:
  UiBuilder(Scene& scene, SceneObject& parent) : scene_(&scene), parent_(&parent) {}

  // A root object of its own canvas, drawn above canvases of lower sortOrder.
  static SceneObject& Canvas(Scene& scene, const std::string& name, int sortOrder);

  // A bare rectangle, a coloured rectangle (Image), and a block of text (TextLabel).
  UiElement Rect(const std::string& name) const;
  UiElement Box(const std::string& name) const;
  UiElement Text(const std::string& name) const;

  // The same builder, making children of parent.
  UiBuilder In(SceneObject& parent) const { return UiBuilder(*scene_, parent); }
  SceneObject& Parent() const { return *parent_; }

 private:
  Scene* scene_;
  SceneObject* parent_;
};

}  // namespace iaido::ui
