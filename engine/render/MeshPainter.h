#pragma once
// Paints low-poly meshes into a square RGBA picture on the CPU: the same flat shading as the
// frame (one face, one colour, lit by a Lighting), seen through an orthographic camera turned by
// Euler angles and fitted to the meshes' outline. Faces are z-buffered at several samples per
// pixel (samples x samples, on a regular grid) and averaged, so edges are anti-aliased; see-through
// faces are blended afterwards, back to front, without writing depth, as the frame's transparent
// pass does. Runs anywhere (no GPU), and the same input always gives the same bytes.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"

namespace iaido {

class SceneObject;

// One mesh placed in the picture's world, coloured as a MeshRenderer colours it.
struct PaintedMesh {
  MeshPtr mesh;
  Mat4 transform = Mat4::Identity();  // mesh space -> world
  std::vector<Color> materials;       // per part; a missing part uses the last (white when empty)
  bool lit = true;
  bool cullBackFaces = true;
};

struct PictureView {
  int sizePixels = 256;
  Vec3 eulerDegrees{};  // the camera's rotation: it looks along its local +z
  // Clear border on each side, as a fraction of the picture: the meshes' outline fills the rest
  // along its longer side and is centred along the other.
  float margin = 0.06f;
  // The part of the outline's box that is fitted, as fractions of it (0 left or bottom, 1 right or
  // top): the whole by default; a bust fits the top of a figure and lets the rest run off the edge.
  Vec2 frameFrom{0, 0}, frameTo{1, 1};
  int samples = 2;  // per axis per pixel (1 to 4)
  Lighting lighting;
};

// The active mesh renderers under root (root included) as painted meshes, in hierarchy order,
// with their world transforms, materials (tint applied), lighting and culling.
std::vector<PaintedMesh> PaintedMeshesOf(const SceneObject& root);

// A transparent picture of view.sizePixels square with the meshes in it, straight alpha, row 0 at
// the bottom (as PixelImage and textures hold rows). The clear pixels along the outline carry their
// neighbours' colour at alpha 0, so a filtered texture does not darken the edge.
PixelImage PaintMeshes(const std::vector<PaintedMesh>& meshes, const PictureView& view);

}  // namespace iaido
