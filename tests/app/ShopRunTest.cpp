// The shop and the powers store through the harness: a player with crystals buys and equips a
// skin, is refused a blade too dear, buys and equips a power, and finds it all again after a
// restart; the dump's screen follows the screens.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/CatalogueDef.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using nlohmann::json;

// Tests built on this write a starting profile into the fixture's folder, run the harness over it
// and judge the outcome from the dump alone.
class ShopRun : public HarnessFolderTest {
 protected:
  // Stores an encoded profile with the given crystals, empty power counts and the tutorials marked
  // done. The file is opened in binary so no byte is translated, and the temporary stream closes
  // it before a run can read it.
  void WriteProfile(int32_t crystals) {
    PlayerData d;
    d.playerLevel = 1;
    d.globalDiff = 0.5f;
    d.sessionDifficultyLevelModifier = 1.0f;
    d.totalCrystal = crystals;
    d.activePowerCount = std::vector<int32_t>(4, 0);
    d.passivePowerCount = std::vector<int32_t>(3, 0);
    d.tutorialCompletion = std::vector<bool>(15, true);
    d.perEnemyTotalKills = std::vector<int32_t>(18, 0);
    const std::vector<uint8_t> bytes = SaveLayout::EncodePlayer(d, SaveSystem::kLibraryName);
    std::ofstream(dir / "profile.ozk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Expects one JSON document per line. A file that can't be opened gives an empty vector, and a
  // malformed line throws.
  std::vector<json> Dumps(const std::filesystem::path& file) {
    std::vector<json> dumps;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) dumps.push_back(json::parse(line));
    return dumps;
  }
  // Returns a copy of the first card with this id. When there is none, the failure is recorded and
  // an empty object comes back, so a following at() on it throws.
  static json CardOf(const json& dump, int id) {
    for (const json& c : dump.at("StoreManager").at("cards"))
      if (c.at("itemID") == id) return c;
    ADD_FAILURE() << "no card " << id;
    return json::object();
  }
};

// The balance carries the story: 200 - 40 = 160 after the skin, still 160 after the refused 320,
// then 160 - 15 = 145 after the power.
TEST_F(ShopRun, BuyEquipAndFindItAllAfterARestart) {
  WriteProfile(200);
  // Presses fall on multiples of ten and a dump is taken each five frames, so a check at frame 45
  // sees the settled result of the press at 40 and nothing of the one at 50.
  std::ofstream(dir / "script.txt") << "30 press TransitionMaintoShop\n"
                                       "40 press UnlockItem:102\n"  // 40 crystals
                                       "50 press ShowWeapons\n"
                                       "60 press UnlockItem:210\n"  // 320: refused
                                       "70 press TransitionShoptoMain\n"
                                       "80 press ShowConsumablesActive\n"
                                       "90 press PurchaseActiveConsumable:1\n"  // 15, and equipped
                                       "100 press CloseConsumablesActive\n";
  ASSERT_EQ(Run({"--headless", "--frames", "110", "--data-dir", dir.string(), "--script", (dir / "script.txt").string(),
                 "--dump", (dir / "dump.jsonl").string(), "--dump-every", "5"}),
            0);
  const std::vector<json> dumps = Dumps(dir / "dump.jsonl");
  // Hands out a reference into dumps, which must therefore outlive the results. An absent frame is
  // recorded as a failure and the first dump stands in.
  auto at = [&](int frame) -> const json& {
    for (const json& d : dumps)
      if (d.at("frame") == frame) return d;
    ADD_FAILURE() << "no dump at frame " << frame;
    return dumps.front();
  };
  const struct {
    int frame;
    const char* screen;
  } screens[] = {{25, "menu"}, {35, "shop"}, {75, "menu"}, {85, "powersStore"}, {95, "powersStore"}, {105, "menu"}};
  for (const auto& s : screens) EXPECT_EQ(at(s.frame).at("screen"), s.screen) << s.frame;

  const json& bought = at(45);
  EXPECT_EQ(bought.at("DataManagerScript").at("totalCrystal"), 160);
  // Equipping 102 gives it status 3 and leaves 101 at 2, so the two checks together show that the
  // worn skin changed.
  EXPECT_EQ(CardOf(bought, 101).at("itemStatus"), 2);
  EXPECT_EQ(CardOf(bought, 102).at("itemStatus"), 3);
  EXPECT_EQ(CardOf(bought, 102).at("cost"), 40);
  EXPECT_EQ(bought.at("DataManagerScript").at("playerSkin"), 1);
  EXPECT_EQ(at(65).at("DataManagerScript").at("totalCrystal"), 160) << "a blade too dear is refused";
  EXPECT_EQ(CardOf(at(65), 210).at("defaultItemStatus"), 0);
  EXPECT_EQ(at(95).at("DataManagerScript").at("totalCrystal"), 145);
  EXPECT_EQ(at(95).at("DataManagerScript").at("equippedPowerActive"), 1);
  // The expected number is summed from the catalogue, so adding a card to the content needs no
  // change here. Frame 25 comes before the shop is opened.
  const content::CatalogueDef catalogue = content::LoadCatalogue(IAIDO_SOURCE_DIR "/content");
  size_t cards = 0;
  for (const auto& list : catalogue.lists) cards += list.size();
  EXPECT_EQ(at(25).at("StoreManager").at("cards").size(), cards) << "every card, shown or not";

  // The next start reads it all back from the profile file.
  ASSERT_EQ(Run({"--headless", "--frames", "10", "--data-dir", dir.string(), "--dump", (dir / "again.json").string()}),
            0);
  // Without --dump-every the file is parsed as one whole document rather than line by line.
  const json again = json::parse(std::ifstream(dir / "again.json"));
  const json& profile = again.at("DataManagerScript");
  EXPECT_EQ(profile.at("totalCrystal"), 145);
  EXPECT_EQ(profile.at("playerSkin"), 1);
  // Power 1 is counted in slot 0, while the equipped power is stored as the number 1 itself.
  EXPECT_EQ(profile.at("activePowerCount"), json({1, 0, 0, 0}));
  EXPECT_EQ(profile.at("equippedPowerActive"), 1);
  EXPECT_EQ(CardOf(again, 101).at("defaultItemStatus"), 2);
  EXPECT_EQ(CardOf(again, 102).at("defaultItemStatus"), 3);
  EXPECT_EQ(CardOf(again, 201).at("defaultItemStatus"), 3);
}

}  // namespace
}  // namespace iaido::app
