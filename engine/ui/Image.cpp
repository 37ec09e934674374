#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace iaido::ui {

void UiMesh::AddQuad(Rect r, Rect uv, Color c) {
  UiVertex bl{{r.x, r.y}, {uv.x, uv.y}, c};
  UiVertex br{{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, c};
  UiVertex tr{{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, c};
  UiVertex tl{{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, c};
  AddTriangle(bl, br, tr);
  AddTriangle(bl, tr, tl);
}

namespace {

// The point where a ray from the centre at angle (radians) leaves the rectangle.
Vec2 BoundaryPoint(Rect r, float angle) {
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float cs = std::cos(angle), sn = std::sin(angle);
  float t = 1e30f;
  if (std::fabs(cs) > 1e-7f) t = std::min(t, hw / std::fabs(cs));
  if (std::fabs(sn) > 1e-7f) t = std::min(t, hh / std::fabs(sn));
  return {r.x + hw + cs * t, r.y + hh + sn * t};
}

UiVertex At(Rect r, Rect uv, Vec2 p, Color c) {
  float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {p, {uv.x + u * uv.width, uv.y + v * uv.height}, c};
}

void AddRadial(UiMesh& mesh, Rect r, Rect uv, Color c, int origin, bool clockwise, float amount) {
  if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
  if (amount >= 1) {
    mesh.AddQuad(r, uv, c);
    return;
  }
  static constexpr float kOriginAngles[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
  float start = kOriginAngles[std::clamp(origin, 0, 3)];
  float sweep = amount * 2.0f * kPi;
  float dir = clockwise ? -1.0f : 1.0f;
  // Along the sweep: 0 at the start, sweep at the end; corners that fall inside are kept so
  // the pie's edge follows the rectangle exactly.
  std::vector<float> along = {0.0f, sweep};
  float cornerAngles[4] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                           std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
  for (float corner : cornerAngles) {
    float s = (corner - start) * dir;
    s = std::fmod(s, 2.0f * kPi);
    if (s < 0) s += 2.0f * kPi;
    if (s > 0 && s < sweep) along.push_back(s);
  }
  std::sort(along.begin(), along.end());
  Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  UiVertex middle = At(r, uv, centre, c);
  for (size_t i = 0; i + 1 < along.size(); ++i) {
    Vec2 a = BoundaryPoint(r, start + dir * along[i]);
    Vec2 b = BoundaryPoint(r, start + dir * along[i + 1]);
    mesh.AddTriangle(middle, At(r, uv, a, c), At(r, uv, b, c));
  }
}

// The part `amount` long of the rect along one axis (`start` and `length` name it), from its low
// end or, when fromFar, its high end; the uv is cut the same way.
void AddLinearFill(UiMesh& mesh, Rect rect, Rect uv, Color tint, float Rect::*start, float Rect::*length, bool fromFar,
                   float amount) {
  Rect r = rect, u = uv;
  r.*length *= amount;
  u.*length *= amount;
  if (fromFar) {
    r.*start = rect.*start + rect.*length - r.*length;
    u.*start = uv.*start + uv.*length - u.*length;
  }
  mesh.AddQuad(r, u, tint);
}

}  // namespace

void Image::Populate(UiMesh& mesh, Rect rect, Color tint, float /*pixelsPerUnit*/) const {
  Rect uv{0, 0, 1, 1};
  if (sprite) {
    uv = sprite->UvRect();
    mesh.texture = sprite->texture.get();
  }
  if (type == ImageType::Simple) {
    mesh.AddQuad(rect, uv, tint);
    return;
  }
  float amount = math::Clamp01(fillAmount);
  if (amount <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      AddLinearFill(mesh, rect, uv, tint, &Rect::x, &Rect::width, fillOrigin == 1, amount);
      break;
    case FillMethod::Vertical:
      AddLinearFill(mesh, rect, uv, tint, &Rect::y, &Rect::height, fillOrigin == 1, amount);
      break;
    case FillMethod::Radial360: AddRadial(mesh, rect, uv, tint, fillOrigin, fillClockwise, amount); break;
  }
}

}  // namespace iaido::ui
