/*
 * Reads the picture settings, using ParseView for each of the five kinds of picture. Each view is
 * a nested object with its own reader, so a stray key in one is reported under that view.
 */
#include "game/content/ItemPictureDef.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {

ItemPictureView ParseView(JsonObjectReader& parent, const char* key) {
  JsonObjectReader r(parent.Object(key), parent.File(), parent.PointerOf(key));
  ItemPictureView v;
  v.camera = r.Vector3("camera", 360);
  v.turn = r.Vector3("turn", {}, 360);
  v.margin = r.Float("margin", 0.0f, 0.4f);
  // Without a frame the defaults stand, from {0, 0} to {1, 1}, which is the whole outline.
  if (r.Has("frame")) {
    const nlohmann::json& f = r.Array("frame", 4);
    const std::string at = r.PointerOf("frame");
    if (f.size() != 4) r.Fail("frame", "four fractions of the outline: [left, bottom, right, top]");
    float e[4];
    for (size_t k = 0; k < 4; ++k) e[k] = ContentNumber(f[k], r.File(), at + "/" + std::to_string(k), -1.0f, 2.0f);
    // Equal edges fail too, so the frame has an area. [0, 0.5, 1, 1] passes and frames the upper
    // half.
    if (!(e[0] < e[2] && e[1] < e[3])) r.Fail("frame", "left below right and bottom below top");
    v.frameFrom = {e[0], e[1]};
    v.frameTo = {e[2], e[3]};
  }
  r.Finish();
  return v;
}

}  // namespace

ItemPictureDef ParseItemPictureDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  ItemPictureDef d;
  d.sizePixels = r.Int("sizePixels", 16, 1024);
  d.samples = r.Int("samples", 1, 4);
  d.skin = ParseView(r, "skin");
  d.weapon = ParseView(r, "weapon");
  d.shrineBase = ParseView(r, "shrineBase");
  d.shrineStyle = ParseView(r, "shrineStyle");
  d.power = ParseView(r, "power");
  r.Finish();
  return d;
}

}  // namespace iaido::content
