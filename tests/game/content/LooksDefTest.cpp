/*
 * Checks the looks content from four sides: the shipped file as LoadLooks reads it, the meshes
 * built from a small inline document, the fallback for an index out of range, and the errors for a
 * spoiled document. The last test also starts from the shipped file and spoils one place in it for
 * each case. Its cases reach into fixed positions there, such as the fourth skin's headgear, so an
 * edit to looks.json can break a case with the parser unchanged.
 */
#include "game/content/LooksDef.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tuple>

#include "game/content/ContentError.h"

namespace iaido {
namespace {

const std::string kLooksFile = std::string(IAIDO_SOURCE_DIR) + "/content/looks.json";

TEST(LooksContent, EveryKindHoldsAShopListsWorthOfLooksEachItsOwn) {
  const content::LooksDef looks = content::LoadLooks(std::string(IAIDO_SOURCE_DIR) + "/content");
  EXPECT_GE(looks.skins.size(), content::kMinLooksPerKind);
  EXPECT_GE(looks.weapons.size(), content::kMinLooksPerKind);
  EXPECT_GE(looks.shrineBases.size(), content::kMinLooksPerKind);
  EXPECT_GE(looks.shrineStyles.size(), content::kMinLooksPerKind);
  // A look copied by mistake over another would sell the same item twice.
  auto skinKey = [](const content::SkinLook& s) {
    // Headgear enters the key only by its number of pieces: two skins with the same four colours
    // and one piece each count as copies, however different the pieces.
    return std::make_tuple(s.robe, s.hakama, s.trim, s.sash, s.headgear.size());
  };
  for (size_t a = 0; a < looks.skins.size(); ++a)
    for (size_t b = a + 1; b < looks.skins.size(); ++b)
      EXPECT_NE(skinKey(looks.skins[a]), skinKey(looks.skins[b])) << looks.skins[a].name << " " << looks.skins[b].name;
  for (size_t a = 0; a < looks.shrineBases.size(); ++a)
    for (size_t b = a + 1; b < looks.shrineBases.size(); ++b)
      EXPECT_NE(looks.shrineBases[a].base, looks.shrineBases[b].base) << looks.shrineBases[a].name;
  // The first skin wears nothing on its head: a new player's samurai looks as it always has.
  EXPECT_TRUE(looks.skins[0].headgear.empty());
  EXPECT_EQ(looks.skins[0].headgearMesh.mesh, nullptr);
  for (const content::WeaponLook& w : looks.weapons) EXPECT_NE(w.solidMesh.mesh, nullptr) << w.name;
  // The shop's item kinds count their looks.
  EXPECT_EQ(looks.CountOf(1), looks.skins.size());
  EXPECT_EQ(looks.CountOf(2), looks.weapons.size());
  EXPECT_EQ(looks.CountOf(3), looks.shrineBases.size());
  EXPECT_EQ(looks.CountOf(4), looks.shrineStyles.size());
  // Kinds run from 1 to 4, so the numbers on either side must count nothing.
  EXPECT_EQ(looks.CountOf(0), 0u);
  EXPECT_EQ(looks.CountOf(5), 0u);
}

TEST(LooksContent, PiecesBecomeOneMeshWithAColourEachAndTheGlowApart) {
  // Pieces 0 and 2 are solid and piece 1 glows, so each of the two meshes must leave part of the
  // list out.
  const auto j = nlohmann::json::parse(R"([
    {"color": "#ff0000", "shapes": [{"shape": "box", "size": [1, 1, 1]}, {"shape": "box", "size": [1, 2, 1]}]},
    {"color": [0.5, 1, 1, 0.5], "glow": true, "shapes": [{"shape": "box", "size": [2, 2, 2]}]},
    {"color": "#0000ff", "shapes": [{"shape": "cone", "size": [1, 1, 1], "material": "ink"}]}])");
  std::vector<content::ColoredShapes> pieces;
  for (size_t k = 0; k < j.size(); ++k)
    pieces.push_back(content::ParseColoredShapes(j[k], "test.json", "/" + std::to_string(k)));
  const content::PieceMesh solid = content::MeshOfPieces(pieces, false, "solid");
  ASSERT_NE(solid.mesh, nullptr);
  // Colours are numbered among the pieces taken, not by place in the list: with piece 1 left out,
  // red is slot 0 and the blue of piece 2 is slot 1. A triangle with part 2 would point past the
  // end.
  EXPECT_EQ(solid.colors, (std::vector<Color>{Color::Hex(0xff0000), Color::Hex(0x0000ff)}));
  int highest = 0;
  for (const MeshTriangle& t : solid.mesh->Triangles()) highest = std::max<int>(highest, t.part);
  EXPECT_EQ(highest, 1) << "the cone takes its piece's colour, not the slot it names";
  const content::PieceMesh glow = content::MeshOfPieces(pieces, true, "glow");
  ASSERT_NE(glow.mesh, nullptr);
  EXPECT_EQ(glow.colors.size(), 1u);
  EXPECT_EQ(glow.colors[0].a, 0.5f);
  EXPECT_EQ(content::MeshOfPieces({}, false, "none").mesh, nullptr);
}

TEST(LooksContent, AnIndexAKindLacksGivesItsFirstLook) {
  // The values differ from their indices, so an index handed back by mistake can't pass for a
  // look.
  const std::vector<int> looks{10, 11, 12};
  struct Case {
    int index, expected;
  } cases[] = {{0, 10}, {2, 12}, {3, 10}, {-1, 10}, {INT32_MIN, 10}, {INT32_MAX, 10}};
  for (const Case& c : cases) EXPECT_EQ(*content::LookOrDefault(looks, c.index), c.expected) << c.index;
  // With no first look to fall back on the result is null, so a caller whose list can be empty has
  // to check it.
  EXPECT_EQ(content::LookOrDefault(std::vector<int>{}, 0), nullptr);
}

TEST(LooksContent, AMistakeNamesTheFileAndThePlace) {
  // The untouched document has to parse first, or a mistake already in it could be what the cases
  // report.
  const nlohmann::json good = content::ReadContentFile(kLooksFile);
  EXPECT_NO_THROW(content::ParseLooksDef(good, "content/looks.json"));
  // The pointer is the place the error must name, which isn't always the place changed: a glow set
  // on headgear/0 is reported at the headgear list.
  struct Case {
    const char* pointer;
    void (*spoil)(nlohmann::json&);
  } cases[] = {
      {"/skins",
       [](nlohmann::json& j) {
         while (j["skins"].size() > 7) j["skins"].erase(j["skins"].size() - 1);
       }},
      {"/weapons", [](nlohmann::json& j) { j.erase("weapons"); }},
      {"/shrineBases", [](nlohmann::json& j) { j["shrineBases"] = nlohmann::json::object(); }},
      {"/shrineStyles/3/pieces", [](nlohmann::json& j) { j["shrineStyles"][3]["pieces"] = nlohmann::json::array(); }},
      {"/skins/2/robe", [](nlohmann::json& j) { j["skins"][2]["robe"] = "red"; }},
      {"/skins/1/name", [](nlohmann::json& j) { j["skins"][1]["name"] = ""; }},
      {"/skins/3/headgear/0/shapes/0/size",
       [](nlohmann::json& j) { j["skins"][3]["headgear"][0]["shapes"][0]["size"] = 1; }},
      {"/skins/2/headgear", [](nlohmann::json& j) { j["skins"][2]["headgear"][0]["glow"] = true; }},
      {"/weapons/4/pieces/1/shapes",
       [](nlohmann::json& j) { j["weapons"][4]["pieces"][1]["shapes"] = nlohmann::json::array(); }},
      {"/weapons/0/blade", [](nlohmann::json& j) { j["weapons"][0]["blade"] = "long"; }},
      {"/shrineBases/5/accent", [](nlohmann::json& j) { j["shrineBases"][5].erase("accent"); }},
      {"/shrineBases/0/pillar/1",
       [](nlohmann::json& j) {
         // The error must name the middle number, index 1, and not the pillar as a whole.
         j["shrineBases"][0]["pillar"] = {0.5, 9, 0.5};
       }},
      {"/spare", [](nlohmann::json& j) { j["spare"] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json j = good;
    c.spoil(j);
    try {
      content::ParseLooksDef(j, "content/looks.json");
      ADD_FAILURE() << "accepted";
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.File(), "content/looks.json");
      EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
    }
  }
}

}  // namespace
}  // namespace iaido
