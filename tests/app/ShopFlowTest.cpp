// A player's whole round of the shop, the powers store and the achievements through the harness,
// in one session and the next: the looks bought are worn by the battle samurai and by the run's
// shrine, a bought power is fired in the run, a claimed award raises the menu's crystal counter,
// and a restart reads it all back from the files.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/progress/DataManagerScript.h"
#include "tests/app/DumpEvents.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using nlohmann::json;
using D = DataManagerScript;

class ShopFlow : public HarnessFolderTest {
 protected:
  std::vector<json> RunScript(const std::string& script, int frames, const std::string& name) {
    std::ofstream(dir / (name + ".txt")) << script;
    const std::filesystem::path dump = dir / (name + ".jsonl");
    std::string err;
    EXPECT_EQ(Run({"--headless", "--frames", std::to_string(frames), "--data-dir", (dir / "data").string(), "--script",
                   (dir / (name + ".txt")).string(), "--dump", dump.string(), "--dump-every", "5", "--trace"},
                  &err),
              0)
        << err;
    std::vector<json> dumps;
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) dumps.push_back(json::parse(line));
    return dumps;
  }
  static const json& At(const std::vector<json>& dumps, int frame) {
    for (const json& d : dumps)
      if (d.at("frame") == frame) return d;
    ADD_FAILURE() << "no dump at frame " << frame;
    return dumps.front();
  }
  static json CardOf(const json& dump, int id) {
    for (const json& c : dump.at("StoreManager").at("cards"))
      if (c.at("itemID") == id) return c;
    ADD_FAILURE() << "no card " << id;
    return json::object();
  }
  static const json& Award(const json& dump, int id) {
    return dump.at("StoreManager").at("achievements").at(static_cast<size_t>(id));
  }
};

TEST_F(ShopFlow, LooksPowersAndAwardsBoughtInOneSessionAreWornUsedAndReadBackInTheNext) {
  // A player of two runs with crystals to spend and 150 kills (the award for 100 is waiting).
  std::filesystem::create_directories(dir / "data");
  WriteSaves(dir / "data", [] {
    D::totalCrystal = 1000;
    D::totalKills = 150;
    D::perEnemyTotalKills[1] = 150;  // a kind no award counts
    D::runCount = 2;
    D::bestLP = 900;
    AddShrines(2, 900);
  });
  // Skin 102 (40, look 1), blade 203 (70, look 2), base 304 (70, look 3), style 403 (60, look 2);
  // two lightning strikes (40 each); the award "Defeat 100 enemies" pays 20. The run: the
  // lightning takes the first enemy when it can be hit, the second one kills the samurai.
  const std::vector<json> first = RunScript(
      "20 press TransitionMaintoShop\n"
      "30 press UnlockItem:102\n"
      "40 press ShowWeapons\n"
      "50 press UnlockItem:203\n"
      "60 press ShowShrineBases\n"
      "70 press UnlockItem:304\n"
      "80 press ShowShrineStyles\n"
      "90 press UnlockItem:403\n"
      "100 press TransitionShoptoMain\n"
      "140 press ShowConsumablesActive\n"
      "150 press PurchaseActiveConsumable:4\n"
      "155 press PurchaseActiveConsumable:4\n"
      "160 press CloseConsumablesActive\n"
      "170 press ShowAchievmentScreen\n"
      "180 press CollectReward:4\n"
      "250 back\n"
      "260 press GameStart\n"
      "480 press ExecuteActivePower\n"
      "950 press CloseEndGameMenu\n"
      "1050 press ShowAchievmentScreen\n"
      "1060 press CollectReward:2\n"
      "1130 back\n",
      1150, "first");
  ASSERT_FALSE(first.empty());

  const json& dressed = At(first, 95);
  EXPECT_EQ(dressed.at("screen"), "shop");
  for (const int id : {102, 203, 304, 403}) EXPECT_EQ(CardOf(dressed, id).at("defaultItemStatus"), 3) << id;
  for (const int id : {101, 201, 301, 401}) EXPECT_EQ(CardOf(dressed, id).at("defaultItemStatus"), 2) << id;
  const json& profile = dressed.at("DataManagerScript");
  EXPECT_EQ(profile.at("totalCrystal"), 1000 - 40 - 70 - 70 - 60);
  const json looks = {1, 2, 3, 2};
  EXPECT_EQ(json({profile.at("playerSkin"), profile.at("playerWeapon"), profile.at("shrinBaseMaterial"),
                  profile.at("shrineStyle")}),
            looks);

  const json& stocked = At(first, 165);
  EXPECT_EQ(stocked.at("DataManagerScript").at("activePowerCount"), json({0, 0, 0, 2}));
  EXPECT_EQ(stocked.at("DataManagerScript").at("equippedPowerActive"), 4) << "the first purchase equips";
  EXPECT_EQ(stocked.at("DataManagerScript").at("totalCrystal"), 680);

  // The claim: the counter climbs from 680 to 700 and the badge goes once the screen is sorted.
  EXPECT_EQ(At(first, 175).at("MainMenuManager").at("achievmentAvailableNotification"), true);
  EXPECT_EQ(At(first, 185).at("DataManagerScript").at("totalCrystal"), 700);
  const int climbing = std::stoi(At(first, 185).at("MainMenuManager").at("crystalText").get<std::string>());
  EXPECT_GT(climbing, 680);
  EXPECT_LT(climbing, 700);
  EXPECT_EQ(At(first, 245).at("MainMenuManager").at("crystalText"), "700");
  EXPECT_EQ(At(first, 255).at("screen"), "menu");
  EXPECT_EQ(At(first, 255).at("MainMenuManager").at("achievmentAvailableNotification"), false);

  // In battle the samurai wears the skin and the blade and carries two strikes.
  const json& battle = At(first, 300);
  EXPECT_EQ(battle.at("screen"), "battle");
  EXPECT_EQ(battle.at("PlayerObjectControl").at("wornSkin"), 1);
  EXPECT_EQ(battle.at("PlayerObjectControl").at("wornWeapon"), 2);
  EXPECT_EQ(battle.at("GameManager").at("equippedPower"), 4);
  EXPECT_EQ(battle.at("GameManager").at("equippedPowerUsesLeft"), 2);
  const std::vector<json> used = EventsOf(first.back(), "powerUsed");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].at("power"), 4);
  EXPECT_EQ(EventsOf(first.back(), "powerKill").size(), 1u);

  // The run's shrine wears all four looks.
  EXPECT_EQ(At(first, 945).at("screen"), "results");
  const auto shrineOfRun3 = [](const json& dump) {
    for (const json& s : dump.at("DataManagerScript").at("shrineList"))
      if (s.at("shrineID") == 3) return s;
    ADD_FAILURE() << "no shrine of run 3";
    return json::object();
  };
  const auto looksOf = [](const json& s) {
    return json({s.at("shrineSkin"), s.at("shrineWeapon"), s.at("shrineBaseMaterial"), s.at("shrineStyle")});
  };
  EXPECT_EQ(looksOf(shrineOfRun3(At(first, 945))), looks);

  // Back on the menu the unlock award of each kind bought is waiting (skin, blade, base, style):
  // the skin's claimed, the counter climbs to 742 (the run brought 2), three still wait.
  EXPECT_EQ(At(first, 1055).at("MainMenuManager").at("achievmentAvailableNotification"), true);
  for (const int card : {2, 13, 19, 20}) EXPECT_EQ(Award(At(first, 1055), card).at("rewardAvailable"), true) << card;
  EXPECT_EQ(At(first, 1125).at("MainMenuManager").at("crystalText"), "742");
  EXPECT_EQ(Award(At(first, 1145), 2).at("rewardAvailable"), false);
  EXPECT_EQ(At(first, 1145).at("MainMenuManager").at("achievmentAvailableNotification"), true);

  // The next start reads it all back from the files, and the next run wears it too.
  const std::vector<json> second = RunScript("60 press GameStart\n", 320, "second");
  ASSERT_FALSE(second.empty());
  const json& menu = At(second, 55);
  const json& again = menu.at("DataManagerScript");
  EXPECT_EQ(again.at("totalCrystal"), 742);
  EXPECT_EQ(menu.at("MainMenuManager").at("crystalText"), "742");
  EXPECT_EQ(
      json({again.at("playerSkin"), again.at("playerWeapon"), again.at("shrinBaseMaterial"), again.at("shrineStyle")}),
      looks);
  for (const int id : {102, 203, 304, 403}) EXPECT_EQ(CardOf(menu, id).at("defaultItemStatus"), 3) << id;
  for (const int id : {101, 201, 301, 401}) EXPECT_EQ(CardOf(menu, id).at("defaultItemStatus"), 2) << id;
  EXPECT_EQ(again.at("activePowerCount"), json({0, 0, 0, 1}));
  EXPECT_EQ(again.at("equippedPowerActive"), 4);
  EXPECT_EQ(Award(menu, 4).at("card_level"), 1);
  EXPECT_EQ(Award(menu, 2).at("card_level"), 2);
  EXPECT_EQ(looksOf(shrineOfRun3(menu)), looks);
  const json& nextRun = At(second, 300);
  EXPECT_EQ(nextRun.at("screen"), "battle");
  EXPECT_EQ(nextRun.at("PlayerObjectControl").at("wornSkin"), 1);
  EXPECT_EQ(nextRun.at("PlayerObjectControl").at("wornWeapon"), 2);
  EXPECT_EQ(nextRun.at("GameManager").at("equippedPowerUsesLeft"), 1);
}

}  // namespace
}  // namespace iaido::app
