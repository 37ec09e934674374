// The shop's lists scroll the way the layout chooses: two cards to a row scrolled up and down, or
// two to a column scrolled sideways, in card order either way.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"
#include "game/shop/ShopListScript.h"
#include "game/shop/StoreManager.h"

namespace iaido {
namespace {

namespace fs = std::filesystem;

// Each pass works on its own copy of the content tree, so the layout change never reaches the
// source folder, and the process id in the folder name keeps parallel runs apart.
TEST(ShopListsLayout, TheLayoutsChoiceTurnsEveryListAndKeepsTheCardsInOrderAlongIt) {
  const fs::path dir = fs::temp_directory_path() / ("iaido-shop-lists-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (const char* word : {"vertical", "horizontal"}) {
    SCOPED_TRACE(word);
    const fs::path content = dir / word;
    fs::create_directories(dir / (std::string(word) + "-data"));
    fs::copy(IAIDO_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    nlohmann::json layout = nlohmann::json::parse(std::ifstream(content / "layout.json"));
    // Only this key differs between the passes. The reading stream is a temporary that closes with
    // its statement, so the file can be reopened and overwritten on the next line.
    layout["shop"]["listScroll"] = word;
    std::ofstream(content / "layout.json") << layout.dump();
    ResetGameStatics();
    {
      Application app(ApplicationOptions{.dataFolder = (dir / (std::string(word) + "-data")).string(), .seed = 1});
      GameLaunch launch;
      launch.contentDir = content.string();
      ASSERT_TRUE(RegisterGameScenes(app, launch));
      app.Scenes().LoadScene(1);
      app.RunFrames(1);
      auto* store = app.Scenes().ActiveScene()->FindComponent<StoreManager>();
      ASSERT_NE(store, nullptr);
      const bool sideways = std::string(word) == "horizontal";
      for (ShopListScript* list :
           {store->charSkinShop, store->weaponShop, store->shrineSkinShop, store->shrineStyleShop}) {
        // The scrolling component sits on the parent of the list object, while the cards are the
        // list object's own children.
        const auto* scroll = list->Object().Parent()->GetComponent<ui::ScrollList>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->axis, sideways ? ui::ScrollAxis::Horizontal : ui::ScrollAxis::Vertical);
        // Cards 0 and 1 make a pair across the axis; card 2 starts the next pair along it.
        auto at = [&](int k) { return list->Object().Child(k)->GetComponent<ui::RectTransform>()->anchoredPosition; };
        // Three cards are enough to tell the order. Sideways, 0 and 1 share an x with 0 higher,
        // and 2 lies to the right; otherwise 0 and 1 share a y with 0 to the left, and 2 lies
        // lower, since y grows upwards.
        const Vec2 a = at(0), b = at(1), c = at(2);
        if (sideways) {
          EXPECT_EQ(a.x, b.x);
          EXPECT_GT(a.y, b.y) << "the first of a pair on top";
          EXPECT_GT(c.x, a.x);
        } else {
          EXPECT_EQ(a.y, b.y);
          EXPECT_LT(a.x, b.x) << "the first of a pair on the left";
          EXPECT_LT(c.y, a.y);
        }
      }
    }
    // The inner block has closed, so the application is already destroyed when the store is
    // detached and the statics are reset for the next pass.
    SaveSystem::SetFileStore(nullptr);
    ResetGameStatics();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace iaido
