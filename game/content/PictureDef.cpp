#include "game/content/PictureDef.h"

#include "game/content/ContentError.h"

namespace iaido::content {

PictureDef ParsePicture(const nlohmann::json& shapes, std::string_view file, const std::string& pointer) {
  if (!shapes.is_array()) throw ContentError(std::string(file), pointer, "an array of shapes");
  PictureDef out;
  for (size_t s = 0; s < shapes.size(); ++s) {
    const std::string at = pointer + "/" + std::to_string(s);
    JsonObjectReader sr(shapes[s], file, at);
    PolygonShape shape;
    shape.color = sr.ColorValue("color");
    const nlohmann::json& pts = sr.Array("points");
    for (size_t p = 0; p < pts.size(); ++p) {
      if (!pts[p].is_array() || pts[p].size() != 2 || !pts[p][0].is_number() || !pts[p][1].is_number())
        throw ContentError(std::string(file), at + "/points/" + std::to_string(p), "a point [x, y]");
      shape.points.push_back({pts[p][0].get<float>(), pts[p][1].get<float>()});
    }
    if (shape.points.size() < 3) sr.Fail("points", "at least three points");
    sr.Finish();
    out.push_back(std::move(shape));
  }
  return out;
}

}  // namespace iaido::content
