#pragma once
// Draws its object's mesh, flat-shaded: each face's colour is its part's material colour lit by
// the renderer's one directional light plus ambient, worked out on the CPU when the frame is
// built. A material list is a colour list; a part whose index has no material uses the last one
// (white when the list is empty). Faces whose final alpha is below 1 draw in the transparent pass
// (after the opaque world, back to front, no depth writes).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace iaido {

class MeshRenderer : public Component, public AlphaTarget, public ColorTarget {
 public:
  MeshRenderer() { MarkDrawn(); }
  ~MeshRenderer() override;
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;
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

 private:
  friend class Renderer;
  // The faces as last lit, in world space: the renderer works them out again only when the
  // mesh, its place, its colours or the light change, and copies them otherwise. They belong
  // to the first renderer that draws the mesh (while it lives); another one lights the mesh
  // afresh each frame.
  struct Shading {
    std::weak_ptr<const int> owner;
    uint64_t serial = 0;  // 0: never worked out; a fresh number each time they are
    MeshPtr mesh;         // kept, so a new mesh can never take the old one's address
    Mat4 world;
    // Per part, before lighting: most meshes have a few parts, kept in place.
    Color fewColors[8];
    std::vector<Color> manyColors;
    size_t colorCount = 0;
    const Color* Colors() const { return colorCount <= 8 ? fewColors : manyColors.data(); }
    uint64_t lighting = 0;
    bool lit = true, alphaBlended = false;
    std::vector<DrawVertex> opaque, translucent;
    bool anyOpaque = false, anyTranslucent = false;  // faces of that kind (invisible ones too)
    uint64_t frame = 0;                              // the renderer's frame that last looked
    uint32_t steadyFrames = 0;                       // frames in a row they stayed the same
  };
  mutable Shading shading_;
};

// Storage for shaded faces, handed on from renderers that went away to new ones, so a battle that
// spawns enemies one after another stops allocating for their faces. Returns a vector of at least
// that capacity (empty), or leaves `out` as it is when none is spare.
void TakeSpareFaces(std::vector<DrawVertex>& out, size_t capacity);

}  // namespace iaido
