/*
 * Parses four lists of looks and builds the meshes of skins and weapons on the way; shrine bases
 * and styles stay plain data. ParseKind runs each list: it opens a reader on an entry, lets the
 * kind's own function read the fields, then checks the name and closes the reader. Pieces go
 * through ParseColoredShapes, the parser the shrine's crystals use too. MeshOfPieces then merges
 * the pieces into one mesh with a list of colours beside it.
 */
#include "game/content/LooksDef.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {

// Pieces of one look: a headgear or a weapon of a few dozen shapes at most.
constexpr size_t kMaxPieces = 64;

std::vector<ColoredShapes> ParsePieces(JsonObjectReader& r, const char* key, bool required) {
  const auto& list = r.Array(key, kMaxPieces);
  // Weapons and shrine styles need a piece; headgear passes false, so an empty list is a bare
  // head.
  if (required && list.empty()) r.Fail(key, "at least one piece");
  std::vector<ColoredShapes> out;
  for (size_t k = 0; k < list.size(); ++k)
    out.push_back(ParseColoredShapes(list[k], r.File(), r.PointerOf(key) + "/" + std::to_string(k)));
  return out;
}

// A kind's list: between kMinLooksPerKind and kMaxLooksPerKind entries, each parsed by `one`.
template <class T, class F>
std::vector<T> ParseKind(JsonObjectReader& root, const char* key, F one) {
  // Array gets only the upper limit; the lower one is tested separately below.
  const auto& list = root.Array(key, kMaxLooksPerKind);
  if (list.size() < kMinLooksPerKind)
    root.Fail(key, "at least " + std::to_string(kMinLooksPerKind) + " looks (the shop lists that many)");
  std::vector<T> out;
  for (size_t i = 0; i < list.size(); ++i) {
    JsonObjectReader r(list[i], root.File(), root.PointerOf(key) + "/" + std::to_string(i));
    // The function passed in must read every key its kind knows but must not call Finish. That
    // happens here afterwards, and a key left unread by then is reported.
    T look = one(r);
    if (look.name.empty()) r.Fail("name", "a name");
    r.Finish();
    out.push_back(std::move(look));
  }
  return out;
}

}  // namespace

// Keeps only the pieces whose glow flag matches, and numbers materials within the result, not
// within the input. For pieces solid, glowing, solid, the solid mesh gets materials 0 and 1 and
// the glowing mesh gets material 0.
PieceMesh MeshOfPieces(const std::vector<ColoredShapes>& pieces, bool glow, const std::string& name) {
  PieceMesh out;
  std::vector<MeshPartDef> shapes;
  for (const ColoredShapes& p : pieces) {
    if (p.glow != glow) continue;
    // Taken before the push, the size is the index the new colour is about to have. Swapping the
    // two lines would point each shape one colour too far.
    const int material = static_cast<int>(out.colors.size());
    out.colors.push_back(p.color);
    // Each shape is copied, so the material number is changed in the mesh's shapes and the
    // caller's pieces keep theirs.
    for (MeshPartDef s : p.shapes) {
      s.material = material;
      shapes.push_back(s);
    }
  }
  // Without a matching piece the mesh stays null and the colours empty, as for the glow mesh of a
  // weapon with no glowing piece.
  if (!shapes.empty()) out.mesh = MakeMesh(Mesh::FromParts(shapes, name));
  return out;
}

// A new item kind needs a case here; until then its count is 0 and no look index is below it.
size_t LooksDef::CountOf(int cardType) const {
  switch (cardType) {
    case 1: return skins.size();
    case 2: return weapons.size();
    case 3: return shrineBases.size();
    case 4: return shrineStyles.size();
    default: return 0;
  }
}

LooksDef ParseLooksDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader root(j, file, "");
  LooksDef d;
  d.skins = ParseKind<SkinLook>(root, "skins", [](JsonObjectReader& r) {
    SkinLook s;
    s.name = r.String("name");
    s.robe = r.ColorValue("robe");
    s.hakama = r.ColorValue("hakama");
    s.trim = r.ColorValue("trim");
    s.sash = r.ColorValue("sash");
    s.skin = r.ColorValue("skin");
    s.headgear = ParsePieces(r, "headgear", false);
    // A skin gets only one mesh, built from pieces that do not glow. A glowing one would silently
    // be left out of it, so it is refused.
    for (const ColoredShapes& p : s.headgear)
      if (p.glow) r.Fail("headgear", "pieces that do not glow");
    s.headgearMesh = MeshOfPieces(s.headgear, false, "Headgear " + s.name);
    return s;
  });
  d.weapons = ParseKind<WeaponLook>(root, "weapons", [](JsonObjectReader& r) {
    WeaponLook w;
    w.name = r.String("name");
    w.pieces = ParsePieces(r, "pieces", true);
    // The two calls split the pieces by flag, so each piece lands in exactly one mesh, and as a
    // weapon has at least one piece, the two are never both empty.
    w.solidMesh = MeshOfPieces(w.pieces, false, "Weapon " + w.name);
    w.glowMesh = MeshOfPieces(w.pieces, true, "Glow " + w.name);
    return w;
  });
  d.shrineBases = ParseKind<ShrineBaseLook>(root, "shrineBases", [](JsonObjectReader& r) {
    ShrineBaseLook b;
    b.name = r.String("name");
    b.base = r.ColorValue("base");
    b.plinth = r.ColorValue("plinth");
    b.pillar = r.ColorValue("pillar");
    b.accent = r.ColorValue("accent");
    return b;
  });
  d.shrineStyles = ParseKind<ShrineStyleDef>(root, "shrineStyles", [](JsonObjectReader& r) {
    ShrineStyleDef s;
    s.name = r.String("name");
    s.pieces = ParsePieces(r, "pieces", true);
    return s;
  });
  root.Finish();
  return d;
}

LooksDef LoadLooks(const std::string& contentDir) {
  const std::string path = contentDir + "/looks.json";
  return ParseLooksDef(ReadContentFile(path), path);
}

}  // namespace iaido::content
