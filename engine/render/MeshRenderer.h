#pragma once
// Draws its object's mesh, flat-shaded: each face's colour is its part's material colour lit by
// the renderer's one directional light plus ambient, worked out on the CPU when the frame is
// built. A material list is a colour list; a part whose index has no material uses the last one
// (white when the list is empty). Faces whose final alpha is below 1 draw in the transparent pass
// (after the opaque world, back to front, no depth writes).

#include <cstdint>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace iaido {

class MeshRenderer : public Component, public AlphaTarget, public ColorTarget {
 public:
  MeshRenderer() { MarkDrawn(); }
  explicit MeshRenderer(MeshPtr meshIn, std::vector<Color> materialsIn = {})
      : mesh(std::move(meshIn)), materials(std::move(materialsIn)) {
    MarkDrawn();
  }

  MeshPtr mesh;                  // shared, immutable; null draws nothing
  std::vector<Color> materials;  // one colour per part
  Color tint = Color::White();   // multiplies every material (alpha included)
  bool lit = true;               // false: material colours as they are (shadows, glows)
  bool alphaBlended = false;     // force the transparent pass even at alpha 1
  bool cullBackFaces = true;     // false: faces show from both sides (a lone quad seen from behind)
  int sortingOrder = 0;          // transparent pass: lower first
  uint8_t layer = 0;             // see Camera::cullingMask

  // The colour a part draws with before lighting.
  Color PartColor(int part) const;

  float Alpha() const override { return tint.a; }
  void SetAlpha(float alpha) override { tint.a = alpha; }
  Color GetColor() const override { return tint; }
  void SetColor(Color c) override { tint = c; }
};

}  // namespace iaido
