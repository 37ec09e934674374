/*
 * Builds the shared figure rig and its weapon, headgear and gender shapes from JSON.
 * ParseFigureDef reads the rig first, because the body and weapon parts are then looked up in it
 * by name. ParseShapes does the work for every list of shapes here and also serves the garden's
 * models. Parents must be listed before their children, and PathOf relies on that order.
 */
#include "game/content/FigureDef.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {
// Fail throws on an unknown name, so the iterator returned through is valid. The table is static
// and is built on the first call only.
MeshShape ParseShape(JsonObjectReader& r) {
  static const std::map<std::string, MeshShape> kShapes{
      {"box", MeshShape::Box},   {"prism", MeshShape::Prism},     {"cylinder", MeshShape::Cylinder},
      {"cone", MeshShape::Cone}, {"pyramid", MeshShape::Pyramid}, {"octahedron", MeshShape::Octahedron},
      {"quad", MeshShape::Quad}, {"sphere", MeshShape::Sphere}};
  std::string s = r.String("shape", "box");
  auto it = kShapes.find(s);
  if (it == kShapes.end()) r.Fail("shape", "box, prism, cylinder, cone, pyramid, octahedron, quad or sphere");
  return it->second;
}
// Applies to each list of shapes, not to a figure as a whole; the error text in ParseShapes
// repeats the number.
constexpr size_t kMaxShapes = 256;
// The numbers must stay equal to the MaterialSlot values in the header, since the slot is stored
// as a plain int.
int ParseSlot(JsonObjectReader& r) {
  static const std::map<std::string, int> kSlots{{"robe", 0}, {"trim", 1}, {"skin", 2},  {"weapon", 3},
                                                 {"sash", 4}, {"ink", 5},  {"collar", 6}};
  std::string s = r.String("material", "robe");
  auto it = kSlots.find(s);
  if (it == kSlots.end()) r.Fail("material", "robe, trim, skin, weapon, sash, ink or collar");
  return it->second;
}
}  // namespace

std::vector<MeshPartDef> ParseShapes(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  // Checked here because table entries and gender bodies arrive as raw JSON. An empty array is
  // accepted and gives an empty list.
  if (!j.is_array()) throw ContentError(std::string(file), pointer, "an array of shapes");
  if (j.size() > kMaxShapes) throw ContentError(std::string(file), pointer, "at most 256 shapes");
  std::vector<MeshPartDef> out;
  for (size_t i = 0; i < j.size(); ++i) {
    JsonObjectReader r(j[i], file, pointer + "/" + std::to_string(i));
    MeshPartDef p;
    p.shape = ParseShape(r);
    p.size = r.Vector3("size", p.size, kWorldLimit);
    // Round shapes are built from this many sides and rings; a few hundred is already smooth.
    p.sides = r.Int("sides", p.sides, 3, 256);
    p.rings = r.Int("rings", p.rings, 2, 256);
    p.position = r.Vector3("position", {}, kWorldLimit);
    p.eulerDegrees = r.Vector3("euler", {}, 360);
    p.material = ParseSlot(r);
    r.Finish();
    out.push_back(p);
  }
  return out;
}

// The pointer leads into rig, so adding a part may invalidate it. An unknown name gives nullptr.
const FigurePartDef* FigureDef::Find(std::string_view name) const {
  for (const auto& p : rig)
    if (p.name == name) return &p;
  return nullptr;
}

// Climbs to the root by recursion: "ArmR" with parent "Body" gives "Body/ArmR". It ends because a
// parsed parent always precedes its child, so no cycle can form. An unknown name gives an empty
// path.
std::string FigureDef::PathOf(std::string_view name) const {
  const FigurePartDef* p = Find(name);
  if (!p) return {};
  return p->parent.empty() ? p->name : PathOf(p->parent) + "/" + p->name;
}

FigureDef ParseFigureDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader root(j, file, "");
  FigureDef def;
  const auto& rig = root.Array("rig", 256);
  for (size_t i = 0; i < rig.size(); ++i) {
    const std::string ptr = "/rig/" + std::to_string(i);
    JsonObjectReader r(rig[i], file, ptr);
    FigurePartDef p;
    p.name = r.String("name");
    if (def.Find(p.name)) r.Fail("name", "a part name not used before");
    p.parent = r.String("parent", "");
    // The part itself is not in the rig yet, so it cannot name itself or a later part as its
    // parent.
    if (!p.parent.empty() && !def.Find(p.parent)) r.Fail("parent", "the name of a part listed earlier");
    p.position = r.Vector3("position", {}, kWorldLimit);
    p.eulerDegrees = r.Vector3("euler", {}, 360);
    if (r.Has("shapes")) p.shapes = ParseShapes(r.Array("shapes"), file, ptr + "/shapes");
    r.Finish();
    def.rig.push_back(std::move(p));
  }
  def.bodyPart = root.String("bodyPart");
  if (!def.Find(def.bodyPart)) root.Fail("bodyPart", "the name of a rig part");
  def.weaponPart = root.String("weaponPart");
  if (!def.Find(def.weaponPart)) root.Fail("weaponPart", "the name of a rig part");
  for (const char* table : {"weapons", "headgear"}) {
    const auto& t = root.Object(table);
    // Both tables have the same layout, so one loop fills either map. The comparison goes through
    // std::string to compare text, not pointers.
    auto& into = std::string(table) == "weapons" ? def.weapons : def.headgear;
    for (auto it = t.begin(); it != t.end(); ++it)
      into[it.key()] = ParseShapes(it.value(), file, std::string("/") + table + "/" + it.key());
  }
  const auto& genders = root.Array("genderBodies", 16);
  // The index in this array is the gender number, so at least entries 0 and 1 must exist.
  if (genders.size() < 2) root.Fail("genderBodies", "a body for each gender number (0 and 1)");
  for (size_t i = 0; i < genders.size(); ++i)
    def.genderBodies.push_back(ParseShapes(genders[i], file, "/genderBodies/" + std::to_string(i)));
  root.Finish();
  return def;
}

}  // namespace iaido::content
