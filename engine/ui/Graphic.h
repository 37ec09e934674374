#pragma once
// Something the UI draws inside its object's RectTransform: images and text labels. A graphic
// with raycastTarget set also takes touches for the button or scroll list above it (or on the
// same object) and hides what lies beneath from touches.

#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

struct UiVertex {
  Vec2 position;  // the rectangle's space, canvas units
  Vec2 uv;
  Color color;
};

// The triangles of one graphic, all with one texture.
struct UiMesh {
  const TextureData* texture = nullptr;  // null: the backend's white texture
  std::vector<UiVertex> vertices;        // three per triangle

  void Clear() {
    texture = nullptr;
    vertices.clear();
  }
  // Corners bottom-left, bottom-right, top-right, top-left with the matching uv rectangle.
  void AddQuad(Rect rect, Rect uv, Color color);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
  }
};

class Graphic : public UiComponent, public AlphaTarget, public ColorTarget {
 public:
  UiKind Kind() const override { return UiKind::Graphic; }
  Color color = Color::White();
  bool raycastTarget = true;

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  // Appends this graphic's triangles for its rectangle (canvas units) in the final colour tint
  // (its colour with group alphas and press feedback already applied). pixelsPerUnit is how
  // many framebuffer pixels one canvas unit covers here (text is laid out at that size).
  virtual void Populate(UiMesh& mesh, Rect rect, Color tint, float pixelsPerUnit) const = 0;
};

}  // namespace iaido::ui
