/*
 * Reads the statue's parts, positions, label settings and crystal models into a ShrineDef. Part
 * shapes go through NonEmptyShapes, so a parsed statue has no part without geometry.
 * ParseColoredShapes serves the crystals here and is also called from outside for the pieces of
 * the shop's looks. No meshes are built at this stage.
 */
#include "game/content/ShrineDef.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/FigureDef.h"

namespace iaido::content {

namespace {

// Crystal models, styles, a style's pieces and base colours: a handful each, capped like the
// figure's parts.
constexpr size_t kMaxShrineList = 256;
// A label's letters: from a speck to a few times the statue's height.
constexpr float kMaxLabelSize = 10.0f;

// Adds the one rule ParseShapes is not relied on for, that a list must not be empty, and reports a
// breach at the key itself.
std::vector<MeshPartDef> NonEmptyShapes(JsonObjectReader& r, const char* key) {
  std::vector<MeshPartDef> shapes = ParseShapes(r.Array(key), r.File(), r.PointerOf(key));
  if (shapes.empty()) r.Fail(key, "at least one shape");
  return shapes;
}

ShrineLabelDef ParseLabel(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  ShrineLabelDef out;
  out.position = r.Vector3("position", kWorldLimit);
  // The lower bound keeps a label from having zero or negative height.
  out.size = r.Float("size", 0.01f, kMaxLabelSize);
  r.Finish();
  return out;
}

}  // namespace

// Opens and finishes its own reader, so a caller passes the raw JSON value with its full place and
// has nothing left to close. "glow" may be left out and is then false.
ColoredShapes ParseColoredShapes(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  ColoredShapes out;
  out.color = r.ColorValue("color");
  out.shapes = NonEmptyShapes(r, "shapes");
  out.glow = r.Bool("glow", false);
  r.Finish();
  return out;
}

ShrineDef ParseShrineDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  ShrineDef d;
  d.figurePosition = r.Vector3("figurePosition", kWorldLimit);
  // The braces are the default, no rotation, and 360 is the limit. The position above passes a
  // limit but no default.
  d.figureEuler = r.Vector3("figureEuler", {}, 360);
  d.footing = NonEmptyShapes(r, "footing");
  d.base = NonEmptyShapes(r, "base");
  d.plinth = NonEmptyShapes(r, "plinth");
  d.pillarBase = NonEmptyShapes(r, "pillarBase");
  d.pillarBlock = NonEmptyShapes(r, "pillarBlock");

  const auto& holders = r.Array("holders", 4);
  // With the cap of 4 in the call above, this makes the count exact. The order carries meaning, as
  // code using the holders tells the right stack from the left by index.
  if (holders.size() != 4) r.Fail("holders", "four holder positions");
  for (size_t i = 0; i < holders.size(); ++i)
    d.holders.push_back(ParseVec3(holders[i], file, "/holders/" + std::to_string(i), kWorldLimit));
  d.pillarBaseLeft = r.Vector3("pillarBaseLeft", kWorldLimit);
  d.pillarBaseRight = r.Vector3("pillarBaseRight", kWorldLimit);

  {
    // The labels have their own reader because they are a nested object: two colours, then two
    // labels that ParseLabel each checks for unknown keys.
    JsonObjectReader l(r.Object("labels"), file, "/labels");
    d.labelOnLightBase = l.ColorValue("onLightBase");
    d.labelOnDarkBase = l.ColorValue("onDarkBase");
    d.idLabel = ParseLabel(l.Object("id"), file, "/labels/id");
    d.lpLabel = ParseLabel(l.Object("lp"), file, "/labels/lp");
    l.Finish();
  }

  const auto& crystals = r.Array("crystals", kMaxShrineList);
  // Six is only the minimum, and up to 256 models are accepted. The boss model is recognised by
  // its place, index 5, so a new model must not be inserted before it.
  if (crystals.size() < kShrineCrystalModels)
    r.Fail("crystals", "at least six crystal models (the sixth is the bosses')");
  for (size_t i = 0; i < crystals.size(); ++i)
    d.crystals.push_back(ParseColoredShapes(crystals[i], file, "/crystals/" + std::to_string(i)));
  d.decorationPosition = r.Vector3("decorationPosition", kWorldLimit);

  r.Finish();
  return d;
}

}  // namespace iaido::content
