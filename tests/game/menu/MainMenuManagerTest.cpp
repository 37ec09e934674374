// The main menu in the real game scene, loaded over saves written for each case: the count-up
// of the last run with its level-ups and its one save, the run number and the best run, the level
// box's colours, the achievement cards' order and badge, the back key on every screen and the
// exit dialog's quit.

#include "game/menu/MainMenuManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/files/FileStore.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/content/Palette.h"
#include "game/progress/AchievementCard.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"
#include "game/settings/GameSettings.h"
#include "game/shrines/ShrineCollectionManagerScript.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/shrines/ZenGardenShrineManagerScript.h"

namespace iaido {
namespace {

using D = DataManagerScript;

class MenuGame : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::unique_ptr<Application> app;
  Scene* scene = nullptr;
  MainMenuManager* menu = nullptr;
  bool leftHanded = false;  // the player's setting at launch

  void SetUp() override {
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("iaido-menu-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ResetGameStatics();
  }
  void TearDown() override {
    app.reset();
    SaveSystem::SetFileStore(nullptr);
    ResetGameStatics();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Writes the saves (a fresh profile changed by `edit`), then loads the game scene over them.
  void Load(const std::function<void()>& edit) {
    {
      FileStore store(folder.string());
      SaveSystem::SetFileStore(&store);
      D manager;
      manager.ResetData();
      D::tutorialCompletion.assign(D::tutorialCompletion.size(), true);
      edit();
      ASSERT_TRUE(SaveSystem::SavePlayer(manager));
      ASSERT_TRUE(SaveSystem::SaveShrineData(manager));
      SaveSystem::SetFileStore(nullptr);
      ResetGameStatics();
    }
    GameSettings::current.leftHanded = leftHanded;
    app = std::make_unique<Application>(ApplicationOptions{.dataFolder = folder.string(), .seed = 3});
    GameLaunch launch;
    launch.contentDir = std::string(IAIDO_SOURCE_DIR) + "/content";
    ASSERT_TRUE(RegisterGameScenes(*app, launch));
    app->Scenes().LoadScene(1);
    app->RunFrames(1);
    scene = app->Scenes().ActiveScene();
    menu = scene->FindComponent<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
  }
  std::string ProfileBytes() const {
    std::ifstream in(folder / "profile.ozk", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ui::Button& ButtonNamed(const char* name) {
    SceneObject* o = scene->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<ui::Button>();
  }
  void Back() {
    app->GetInput().Push(InputEvent::Back());
    app->RunFrames(1);
  }
  Color ColorOf(int child) const { return menu->levelObj->Child(child)->GetComponent<ui::Image>()->color; }
  AchievementCard& AddCard(const std::string& name, float progress) {
    SceneObject& o = scene->CreateObject(name, menu->achievementCardsObject);
    o.AddComponent<ui::RectTransform>();
    auto& card = o.AddComponent<AchievementCard>();
    card.progress = progress;
    return card;
  }
  // Takes the content's cards off the screen: the test makes its own.
  void ClearCards() {
    while (menu->achievementCardsObject->ChildCount() > 0) menu->achievementCardsObject->Child(0)->SetParent(nullptr);
  }
  std::vector<std::string> CardOrder() const {
    std::vector<std::string> out;
    for (int i = 0; i < menu->achievementCardsObject->ChildCount(); ++i)
      out.push_back(menu->achievementCardsObject->Child(i)->Name());
    return out;
  }
};

TEST_F(MenuGame, TheLastRunCountsUpThroughEachLevelOnceAndIsSavedAtTheEnd) {
  Load([] {
    D::totalLP = 9500;
    D::sessionLP = 7000;
    D::playerLevel = 1;
    D::totalCrystal = 190;
    D::sessionCrystal = 140;
    D::runCount = 1;
  });
  EXPECT_EQ(menu->initLP, 2500);
  EXPECT_EQ(menu->finalLP, 9500);
  EXPECT_EQ(menu->initCrystal, 50);
  // Each frame the level shown is the level of the LP shown; the levels come one at a time.
  std::vector<int32_t> levels{menu->playerLvl};
  for (int frame = 0; frame < 70; ++frame) {
    const std::string text = menu->lpText->text;
    const int32_t shown = std::stoi(text.substr(0, text.find('/')));
    EXPECT_EQ(menu->playerLvl, D::LevelForLP(shown)) << text;
    if (menu->playerLvl != levels.back()) levels.push_back(menu->playerLvl);
    app->RunFrames(1);
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(menu->lpText->text, "9500/18000");
  EXPECT_EQ(menu->crystalText->text, "190");
  EXPECT_EQ(menu->sessionLPText->text, "0");
  EXPECT_EQ(D::playerLevel, 3);
  EXPECT_EQ(D::sessionLP, 0);
  const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->playerLevel, 3);
  EXPECT_EQ(stored->previousSessionLP, 0);
  EXPECT_EQ(stored->previousSessionCrystal, 0);
}

TEST_F(MenuGame, ARunAlreadyShownIsNeitherCountedNorWritten) {
  Load([] {
    D::totalLP = 9500;
    D::sessionLP = 0;
    D::sessionCrystal = 30;
    D::playerLevel = 3;
    D::totalCrystal = 190;
  });
  const std::string before = ProfileBytes();
  EXPECT_EQ(menu->initLP, 9500);
  EXPECT_EQ(menu->lpText->text, "9500/18000");
  EXPECT_EQ(menu->crystalText->text, "190");
  EXPECT_EQ(menu->lvlText->text, "3");
  app->RunFrames(90);
  EXPECT_EQ(menu->lpText->text, "9500/18000");
  EXPECT_FALSE(menu->prevSessObj->ActiveSelf());
  EXPECT_EQ(ProfileBytes(), before);
}

TEST_F(MenuGame, TheRunNumberNamesTheComingRunAndTheBestShowsFromTheThirdRun) {
  struct Case {
    int32_t runCount;
    const char* runText;
    const char* bestText;
  } cases[] = {{0, "#1", ""}, {2, "#3", ""}, {3, "#4", "YOUR BEST\n#2 (4500)"}};
  for (const Case& c : cases) {
    Load([&] {
      D::runCount = c.runCount;
      D::bestRunNumber = 2;
      D::bestLP = 4500;
    });
    EXPECT_EQ(menu->runCountText->text, c.runText) << c.runCount;
    EXPECT_EQ(menu->bestRunText->text, c.bestText) << c.runCount;
    TearDown();
    SetUp();
  }
}

TEST_F(MenuGame, TheLevelBoxTakesItsRingEveryFiveLevelsAndKeepsTheLastRingPastTheEnd) {
  const content::Palette p = content::LoadPalette(std::string(IAIDO_SOURCE_DIR) + "/content");
  ASSERT_EQ(p.levelInner.size(), 5u);
  const int32_t pastTheEnd = static_cast<int32_t>(p.levelRing.size()) * 5 + 12;
  struct Case {
    int32_t level;
    size_t ring, inner;
  } cases[] = {{1, 0, 1}, {7, 1, 2}, {10, 2, 0}, {pastTheEnd, p.levelRing.size() - 1, 2}};
  for (const Case& c : cases) {
    Load([&] {
      D::playerLevel = c.level;
      D::totalLP = D::LevelStartLP(c.level);
      D::sessionLP = 0;
    });
    EXPECT_EQ(ColorOf(6), p.levelRing[c.ring]) << c.level;
    EXPECT_EQ(ColorOf(5), p.levelInner[c.inner]) << c.level;
    EXPECT_EQ(menu->lvlText->text, std::to_string(c.level));
    TearDown();
    SetUp();
  }
}

TEST_F(MenuGame, CardsSortByFallingProgressEqualOnesStayAndTheBadgeShowsAClaim) {
  struct Case {
    std::vector<float> progress;  // cards A, B, C, ... in this order
    std::vector<std::string> sorted;
    bool badge;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, {"A", "B", "C"}, false},
      {{0.2f, 1.0f, 0.5f, 1.0f}, {"B", "D", "C", "A"}, true},
      {{0.1f, 0.9f}, {"B", "A"}, false},
      {{}, {}, false},
  };
  Load([] {});
  for (const Case& c : cases) {
    while (menu->achievementCardsObject->ChildCount() > 0) menu->achievementCardsObject->Child(0)->SetParent(nullptr);
    for (size_t k = 0; k < c.progress.size(); ++k) AddCard(std::string(1, static_cast<char>('A' + k)), c.progress[k]);
    menu->SortAchievements();
    EXPECT_EQ(CardOrder(), c.sorted);
    EXPECT_EQ(menu->achievmentAvailableNotification->ActiveSelf(), c.badge);
    EXPECT_TRUE(menu->achievemntPanel->ActiveSelf());
  }
}

// A claim on the real achievement screen: its own crystal figure climbs with the menu's counter
// to the new total, and the badge follows the sort that closing the screen runs.
TEST_F(MenuGame, AClaimOnTheScreenCountsItsCrystalsUpAndTheBadgeFollowsTheSortOnClosing) {
  Load([] {
    D::totalCrystal = 10;
    D::totalKills = 150;  // "Defeat ? enemies": 100 for 20 is waiting, 250 next
    D::perEnemyTotalKills[1] = 150;
    for (int k = 0; k < 2; ++k) D::shrineList.emplace_back(k + 1, 900 - k, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{1});
  });
  app->RunFrames(5);
  EXPECT_TRUE(menu->achievmentAvailableNotification->ActiveSelf());
  ButtonNamed("ShowAchievmentScreen").Click();
  const ui::TextLabel* shown = scene->Find("AchievementScreen/Panel/Body/Crystals")->GetComponent<ui::TextLabel>();
  app->RunFrames(1);
  EXPECT_EQ(shown->text, "10");
  ButtonNamed("CollectReward:4").Click();
  std::vector<int> seen;
  for (int f = 0; f < 70; ++f) {
    app->RunFrames(1);
    const int now = std::stoi(shown->text);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  EXPECT_EQ(D::totalCrystal, 30);
  EXPECT_GT(seen.size(), 3u) << "counted up, not jumped";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 30);
  // Nothing else is waiting: closing the screen sorts the cards and the badge goes.
  EXPECT_TRUE(menu->achievmentAvailableNotification->ActiveSelf()) << "until the cards are sorted";
  ButtonNamed("HideAchievmentScreen").Click();
  EXPECT_FALSE(menu->achievmentAvailableNotification->ActiveSelf());
  EXPECT_EQ(menu->achievementCardsObject->Child(0)->GetComponent<AchievementCard>()->cardID, 4)
      << "the claimed card, 150 of 250, leads";
}

// The back key, screen by screen: what it does and where it leaves the menu's flags.
TEST_F(MenuGame, TheBackKeyLeadsOutOfEveryScreenThroughTheExitDialog) {
  Load([] {
    D::shrineList.clear();
    for (int k = 0; k < 5; ++k) D::shrineList.emplace_back(k + 1, 900 - k, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{1});
  });
  app->RunFrames(5);
  // On the menu: the dialog opens, and the key again closes it.
  Back();
  EXPECT_TRUE(menu->exitMenu);
  EXPECT_TRUE(menu->exitMenuDisplay->ActiveSelf());
  Back();
  EXPECT_FALSE(menu->exitMenu);
  EXPECT_FALSE(menu->exitMenuDisplay->ActiveSelf());

  // The achievement screen is sorted again before it closes.
  ClearCards();
  AchievementCard& low = AddCard("Low", 0.9f);
  AddCard("High", 0.5f);
  ButtonNamed("ShowAchievmentScreen").Click();
  EXPECT_TRUE(menu->onAchievementScreen);
  EXPECT_FALSE(menu->onMainMenu);
  low.progress = 0.1f;
  Back();
  EXPECT_EQ(CardOrder(), (std::vector<std::string>{"High", "Low"}));
  EXPECT_FALSE(menu->onAchievementScreen);
  EXPECT_TRUE(menu->onMainMenu);
  EXPECT_FALSE(menu->exitMenu);
  EXPECT_EQ(menu->achievemntPanel->GetComponent<ui::RectTransform>()->anchoredPosition.x, 5000.0f);

  // The shrine view counts as the menu (the dialog opens over it); the garden goes back home.
  ButtonNamed("TransitionMainToShrine").Click();
  ASSERT_TRUE(menu->ShrineViewOpen());
  Back();
  EXPECT_TRUE(menu->exitMenu);
  Back();
  ButtonNamed("ZenGardenModeON").Click();
  EXPECT_TRUE(MainMenuManager::zenGardenMode);
  EXPECT_FALSE(menu->onMainMenu);
  Back();
  EXPECT_FALSE(MainMenuManager::zenGardenMode);
  EXPECT_FALSE(menu->ShrineViewOpen());
  EXPECT_TRUE(menu->onMainMenu);
  EXPECT_FALSE(menu->exitMenu);
  app->RunFrames(70);  // the curtains lift
  EXPECT_TRUE(menu->mainMenuUIObj->Child(0)->ActiveSelf());

  // The shop's back button.
  ButtonNamed("TransitionMaintoShop").Click();
  EXPECT_TRUE(menu->storeMode);
  EXPECT_TRUE(menu->storeMenu->ActiveSelf());
  Back();
  EXPECT_FALSE(menu->storeMode);
  EXPECT_TRUE(menu->onMainMenu);
  EXPECT_FALSE(menu->storeMenu->ActiveSelf());
  app->RunFrames(60);

  // In a run the menu leaves the key to the battle.
  ButtonNamed("GameStart").Click();
  app->RunFrames(60);
  ASSERT_TRUE(scene->FindComponent<GameManager>()->IsActiveAndEnabled());
  Back();
  EXPECT_FALSE(menu->exitMenu);
  EXPECT_FALSE(menu->onMainMenu);
}

// The menu's loop plays on every screen of the menu and fades out at play, where the battle's
// begins; a run restarted from the results screen goes straight on without it.
TEST_F(MenuGame, TheMenuMusicPlaysUntilPlayAndNeverSoundsOnARestart) {
  Load([] {});
  ASSERT_NE(menu->menuBGMusic, nullptr);
  auto* music = menu->menuBGMusic->GetComponent<MusicPlayer>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NE(music->Clip(), nullptr) << "the menu's track is authored";
  ButtonNamed("TransitionMaintoShop").Click();
  app->RunFrames(30);
  EXPECT_TRUE(music->IsPlaying()) << "the shop is part of the menu";
  ButtonNamed("TransitionShoptoMain").Click();
  app->RunFrames(60);
  GameManager* gm = scene->FindComponent<GameManager>();
  auto* battleMusic = gm->gameMusicObj->GetComponent<MusicPlayer>();
  ButtonNamed("GameStart").Click();
  EXPECT_FALSE(menu->menuBGMusic->ActiveSelf());
  EXPECT_FALSE(music->IsPlaying());
  app->RunFrames(60);
  EXPECT_TRUE(battleMusic->IsPlaying());

  TearDown();
  SetUp();
  Load([] {
    D::restartButtonPressed = true;
    D::sessionLP = 400;
    D::totalLP = 400;
  });
  music = menu->menuBGMusic->GetComponent<MusicPlayer>();
  EXPECT_FALSE(menu->menuBGMusic->ActiveSelf());
  EXPECT_FALSE(music->IsPlaying());
  app->RunFrames(60);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(menu->onMainMenu) << "the restart pressed play by itself";
}

TEST_F(MenuGame, PlayFliesTheRigToTheBattleAndStartsTheRunWhenTheMenuHasFaded) {
  Load([] {});
  const Vec3 menuAt = menu->cameraObj->Position();
  EXPECT_EQ(menuAt.y, MainMenuManager::kMenuRigPosition.y);
  const float menuZoom = menu->mainCamera->orthographicSize;
  GameManager* gm = scene->FindComponent<GameManager>();
  ButtonNamed("GameStart").Click();
  ButtonNamed("GameStart").Click();  // a second tap while fading starts nothing more
  app->RunFrames(20);
  EXPECT_FALSE(gm->IsActiveAndEnabled()) << "the menu is still fading";
  app->RunFrames(30);
  EXPECT_TRUE(gm->IsActiveAndEnabled());
  EXPECT_FALSE(menu->mainMenuUIObj->ActiveSelf());
  app->RunFrames(90);
  EXPECT_NEAR(menu->cameraObj->Position().y, MainMenuManager::kBattleRigPosition.y, 1e-3f);
  EXPECT_NEAR(menu->mainCamera->orthographicSize, menuZoom * 6.0f / 5.0f, 1e-3f);
  // The battle's own shakes return the camera to where the flight left it.
  EXPECT_NEAR(gm->cameraOriginalPosition.y, menu->mainCamera->Object().Position().y, 1e-3f);
  EXPECT_NEAR(gm->cameraOriginalSize, menu->mainCamera->orthographicSize, 1e-3f);
}

// Left-handed, exit and the shrine views' back change sides with the battle's pause button; the
// rest of the menu stays where it is.
TEST_F(MenuGame, TheLeftHandedLayoutMirrorsExitAndBackAsTheBattleMirrorsPause) {
  struct Side {
    float exit, pause, shrineBack, play;
  };
  auto centreX = [&](const char* path) {
    SceneObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    SceneObject* canvas = o;
    while (canvas->Parent()) canvas = canvas->Parent();
    const Rect screen = canvas->GetComponent<ui::RectTransform>()->ScreenRect();
    const Rect r = o->GetComponent<ui::RectTransform>()->ScreenRect();
    return (r.x + r.width * 0.5f - screen.x) / screen.width;
  };
  auto sides = [&](bool left) {
    TearDown();
    SetUp();
    leftHanded = left;
    Load([] {
      D::shrineList.clear();
      for (int k = 0; k < 5; ++k) D::shrineList.emplace_back(k + 1, 900 - k, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{1});
    });
    app->RunFrames(1);
    const float exit = centreX("ExitButtonPress"), play = centreX("GameStart");
    ButtonNamed("TransitionMainToShrine").Click();
    app->RunFrames(2);
    // The battle's layer is not laid out before a run: its anchor tells the side.
    const float pause = scene->Find("Battle UI/Panel/Pause Button")->GetComponent<ui::RectTransform>()->anchorMin.x;
    return Side{exit, pause, centreX("TransitionShrineToMain"), play};
  };
  const Side right = sides(false);
  const Side left = sides(true);
  EXPECT_LT(right.exit, 0.5f);
  EXPECT_GT(right.pause, 0.5f);
  EXPECT_LT(right.shrineBack, 0.5f);
  EXPECT_NEAR(left.exit, 1 - right.exit, 1e-3f);
  EXPECT_NEAR(left.pause, 1 - right.pause, 1e-3f);
  EXPECT_NEAR(left.shrineBack, 1 - right.shrineBack, 1e-3f);
  EXPECT_NEAR(left.play, right.play, 1e-3f);
}

// The plate before each stand reads the shrine on it, in the gallery and in the garden, in place
// of the statue's own small labels.
TEST_F(MenuGame, EachStandsPlateReadsItsShrinesRunNumberAndLP) {
  Load([] {
    D::shrineList.clear();
    for (int k = 0; k < 12; ++k)
      D::shrineList.emplace_back(20 - k, 9600 - 300 * k, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{1});
  });
  ButtonNamed("TransitionMainToShrine").Click();
  app->RunFrames(2);
  auto plateOf = [](ShrineSetupScript* stand) -> std::string {
    SceneObject* caption = stand->Object().Find("Caption");
    if (!caption || !caption->ActiveInHierarchy()) return "(none)";
    return caption->Find("Text")->GetComponent<TextRenderer>()->text;
  };
  const auto& gallery = menu->shrineCollection->shrineBases;
  ASSERT_EQ(gallery.size(), 10u);
  EXPECT_EQ(plateOf(gallery[0]), "#20   9600 LP");
  EXPECT_EQ(plateOf(gallery[9]), "#11   6900 LP");
  EXPECT_FALSE(gallery[0]->lpText->IsActiveAndEnabled()) << "the plate says it instead";
  ButtonNamed("ZenGardenModeON").Click();
  app->RunFrames(2);
  auto* garden = scene->FindComponent<ZenGardenShrineManagerScript>();
  ASSERT_EQ(garden->regionNumber, 3);
  EXPECT_EQ(plateOf(garden->shrineBases[14]), "#20   9600 LP") << "the best on the highest stand";
  EXPECT_EQ(plateOf(garden->shrineBases[3]), "#9   6300 LP");
  EXPECT_EQ(plateOf(garden->shrineBases[2]), "(none)") << "an empty stand shows no plate";
}

TEST_F(MenuGame, TheExitDialogsExitQuitsTheGame) {
  Load([] {});
  ButtonNamed("ExitButtonPress").Click();
  EXPECT_TRUE(menu->exitMenu);
  ButtonNamed("ExitExitMenu").Click();
  EXPECT_FALSE(menu->exitMenu);
  EXPECT_FALSE(app->QuitRequested());
  ButtonNamed("ExitButtonPress").Click();
  ButtonNamed("ExitGame").Click();
  app->RunFrames(1);
  EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace iaido
