#include "game/content/ShrineDef.h"

#include "game/content/ContentError.h"
#include "game/content/FigureDef.h"

namespace iaido::content {

namespace {

std::vector<MeshPartDef> NonEmptyShapes(JsonObjectReader& r, const char* key) {
  std::vector<MeshPartDef> shapes = ParseShapes(r.Array(key), r.File(), r.PointerOf(key));
  if (shapes.empty()) r.Fail(key, "at least one shape");
  return shapes;
}

ColoredShapes ParseColoredShapes(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  ColoredShapes out;
  out.color = r.ColorValue("color");
  out.shapes = NonEmptyShapes(r, "shapes");
  r.Finish();
  return out;
}

ShrineLabelDef ParseLabel(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  ShrineLabelDef out;
  out.position = r.Vector3("position");
  out.size = r.PositiveFloat("size");
  r.Finish();
  return out;
}

}  // namespace

ShrineDef ParseShrineDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  ShrineDef d;
  d.statue = ParseFigureLook(r.Object("statue"), file, "/statue");
  d.figurePosition = r.Vector3("figurePosition");
  d.base = NonEmptyShapes(r, "base");
  d.plinth = NonEmptyShapes(r, "plinth");
  d.pillarBase = NonEmptyShapes(r, "pillarBase");
  d.pillarBlock = NonEmptyShapes(r, "pillarBlock");

  const auto& holders = r.Array("holders");
  if (holders.size() != 4) r.Fail("holders", "four holder positions");
  for (size_t i = 0; i < holders.size(); ++i)
    d.holders.push_back(ParseVec3(holders[i], file, "/holders/" + std::to_string(i)));
  d.pillarBaseLeft = r.Vector3("pillarBaseLeft");
  d.pillarBaseRight = r.Vector3("pillarBaseRight");

  {
    JsonObjectReader l(r.Object("labels"), file, "/labels");
    d.labelColor = l.ColorValue("color");
    d.idLabel = ParseLabel(l.Object("id"), file, "/labels/id");
    d.lpLabel = ParseLabel(l.Object("lp"), file, "/labels/lp");
    l.Finish();
  }

  const auto& crystals = r.Array("crystals");
  if (crystals.size() < kShrineCrystalModels)
    r.Fail("crystals", "at least six crystal models (the sixth is the bosses')");
  for (size_t i = 0; i < crystals.size(); ++i)
    d.crystals.push_back(ParseColoredShapes(crystals[i], file, "/crystals/" + std::to_string(i)));
  d.decorationPosition = r.Vector3("decorationPosition");

  const auto& styles = r.Array("styles");
  if (styles.size() < kShrineMinStyles) r.Fail("styles", "at least four shrine styles");
  for (size_t i = 0; i < styles.size(); ++i) {
    const std::string ptr = "/styles/" + std::to_string(i);
    JsonObjectReader s(styles[i], file, ptr);
    ShrineStyleDef style;
    style.name = s.String("name");
    const auto& pieces = s.Array("pieces");
    if (pieces.empty()) s.Fail("pieces", "at least one piece");
    for (size_t k = 0; k < pieces.size(); ++k)
      style.pieces.push_back(ParseColoredShapes(pieces[k], file, ptr + "/pieces/" + std::to_string(k)));
    s.Finish();
    d.styles.push_back(std::move(style));
  }

  const auto& materials = r.Array("baseMaterials");
  if (materials.size() < kShrineMinBaseMaterials) r.Fail("baseMaterials", "at least four base colours");
  for (size_t i = 0; i < materials.size(); ++i)
    d.baseMaterials.push_back(ParseColor(materials[i], file, "/baseMaterials/" + std::to_string(i)));
  r.Finish();
  return d;
}

}  // namespace iaido::content
