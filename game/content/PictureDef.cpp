/*
 * Turns a JSON array of shapes into polygons in the same order, which matters because later shapes
 * are painted over earlier ones. An empty array gives an empty picture; a caller that needs
 * something to draw must check for it.
 */
#include "game/content/PictureDef.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

PictureDef ParsePicture(const nlohmann::json& shapes, std::string_view file, const std::string& pointer) {
  if (!shapes.is_array()) throw ContentError(std::string(file), pointer, "an array of shapes");
  if (shapes.size() > 256) throw ContentError(std::string(file), pointer, "at most 256 shapes");
  PictureDef out;
  for (size_t s = 0; s < shapes.size(); ++s) {
    const std::string at = pointer + "/" + std::to_string(s);
    JsonObjectReader sr(shapes[s], file, at);
    PolygonShape shape;
    shape.color = sr.ColorValue("color");
    const nlohmann::json& pts = sr.Array("points", 1024);
    for (size_t p = 0; p < pts.size(); ++p) {
      // Points lie in the picture's unit square (a little past its edge is allowed).
      const std::string pat = at + "/points/" + std::to_string(p);
      // Both the type and the length are checked before the two coordinates are indexed.
      if (!pts[p].is_array() || pts[p].size() != 2) throw ContentError(std::string(file), pat, "a point [x, y]");
      // The range leaves one whole unit beyond each edge: -0.5 passes, 2.5 does not.
      shape.points.push_back(
          {ContentNumber(pts[p][0], file, pat + "/0", -1, 2), ContentNumber(pts[p][1], file, pat + "/1", -1, 2)});
    }
    // An empty point list also ends here, since fewer than three points enclose no area.
    if (shape.points.size() < 3) sr.Fail("points", "at least three points");
    sr.Finish();
    out.push_back(std::move(shape));
  }
  return out;
}

}  // namespace iaido::content
