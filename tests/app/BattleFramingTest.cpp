// What a player sees of the battle, checked from the scene rather than from pixels: on a
// phone (9:16), a tall phone (9:19.5) and a tablet (3:4) the samurai and every enemy on the field
// stay inside the frame from their entry to their blow, no state marker hangs where no body is,
// and the death band covers neither the samurai nor the enemy that killed him.

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleAmbience.h"
#include "game/scenes/BattleOverlays.h"
#include "game/scenes/BattleScene.h"
#include "tests/app/BattleSceneStatics.h"

namespace iaido {
namespace {

struct Screen {
  const char* name;
  Vec2i pixels;
};
// Small framebuffers: the checks are about proportions, and no pixels are drawn.
constexpr Screen kScreens[] = {
    {"phone 9:16", {270, 480}}, {"tall phone 9:19.5", {270, 585}}, {"tablet 3:4", {360, 480}}};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

class BattleFramingTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetBattleSceneStatics(true); }
  void TearDown() override {
    app.reset();
    testing::ClearBattleSceneStatics();
  }
  // The platform (its framebuffer size) is in place before the scene is built, as in the game.
  void Load(Vec2i pixels) {
    app.reset();  // before the platform it still holds
    SetUp();
    headless::HeadlessOptions o;
    o.framebufferPixels = pixels;
    platform = std::make_unique<headless::HeadlessPlatform>(o);
    app = std::make_unique<Application>();
    app->SetPlatform(platform.get());
    app->Scenes().Register(0, "Battle", &testing::BuildBattleWithOverlays);
    app->Scenes().LoadScene(0);
    app->RunFrames(1);
    scene = app->Scenes().ActiveScene();
    ASSERT_NE(scene, nullptr);
    gm = scene->FindComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    camera = gm->mainCamera;
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(scenes::StartBattle(*scene));
  }
  void Frame(app::Autoplay* bot, int frame) {
    std::vector<InputEvent> now;
    if (bot) bot->BeforeFrame(*app, frame, now);
    for (const InputEvent& e : now) app->GetInput().Push(e);
    app->RunFrames(1);
  }
  // The screen rectangle of a standing figure whose body bone is at `body`: feet on the ground,
  // head and headgear above, a shoulder's width to either side (world units scaled by `size`).
  Rect FigureRect(Vec3 body, float size) const {
    const Vec3 feet{body.x, 0, body.z};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float dy : {0.0f, 2.1f * size})
      for (float dx : {-0.4f * size, 0.4f * size})
        for (float dz : {-0.4f * size, 0.4f * size}) {
          const Vec3 s = camera->WorldToScreenPoint(feet + Vec3{dx, dy, dz});
          x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  bool InFrame(const Rect& r) const {
    const Rect f = camera->PixelRect();
    return r.x >= f.x && r.y >= f.y && r.x + r.width <= f.x + f.width && r.y + r.height <= f.y + f.height;
  }
  std::vector<EnemyRoughScript*> Enemies() const {
    std::vector<EnemyRoughScript*> out;
    scene->ForEachComponent([&](Component& c) {
      if (auto* e = ComponentCast<EnemyRoughScript>(&c)) out.push_back(e);
    });
    return out;
  }
  static bool MarkerShows(const EnemyRoughScript& e) {
    if (!e.stateIndicator || !e.stateIndicator->ActiveInHierarchy()) return false;
    for (int i = 0; i < e.stateIndicator->ChildCount(); ++i)
      if (e.stateIndicator->Child(i)->ActiveInHierarchy()) return true;
    return false;
  }

  std::unique_ptr<headless::HeadlessPlatform> platform;  // outlives the application
  std::unique_ptr<Application> app;
  Scene* scene = nullptr;
  GameManager* gm = nullptr;
  Camera* camera = nullptr;
};

// The perfect bot through the first levels (every lane, throwers, several enemies at once).
TEST_F(BattleFramingTest, EveryFigureOnTheFieldIsInFrameAndNoMarkerFloats) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ASSERT_NO_FATAL_FAILURE(Load(screen.pixels));
    app::Autoplay bot(app::AutoplayMode::Perfect, 3);
    int checkedEnemyFrames = 0, failures = 0;
    for (int frame = 0; frame < 1500 && failures < 3; ++frame) {
      Frame(&bot, frame);
      const Rect samurai = FigureRect(gm->player->Object().Position() + Vec3{0, 1.1f, 0}, 1.0f);
      if (!InFrame(samurai)) {
        ADD_FAILURE() << "frame " << frame << ": the samurai at " << Describe(samurai) << " is cut";
        ++failures;
      }
      for (EnemyRoughScript* e : Enemies()) {
        if (!e->baseBone) continue;
        const bool onField = !e->enemyDead && e->enemyState >= 1;
        if (onField) {
          ++checkedEnemyFrames;
          const Rect r = FigureRect(e->baseBone->Position(), 1.2f);
          if (!InFrame(r)) {
            ADD_FAILURE() << "frame " << frame << ": an enemy in lane " << e->enemyDir << " (state " << e->enemyState
                          << ") at " << Describe(r) << " is outside the frame";
            ++failures;
          }
        }
        if (MarkerShows(*e) && (e->enemyDead || !e->baseBone->ActiveInHierarchy())) {
          ADD_FAILURE() << "frame " << frame << ": a state marker in lane " << e->enemyDir << " shows with no body";
          ++failures;
        }
      }
    }
    EXPECT_GT(checkedEnemyFrames, 500) << "the bot met too few enemies for the check to mean anything";
    EXPECT_FALSE(gm->gameOver);
  }
}

// The petals drift only where no lane runs: over the bot's first levels, at each aspect, no
// petal that shows lies on a figure standing anywhere along a lane (entry to strike) or on the
// samurai; they do move; and they take nothing from the battle's draws.
TEST_F(BattleFramingTest, PetalsDriftOutsideTheLanesAndLeaveTheBattleAsItWas) {
  const Vec3 laneDirections[4] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
  std::vector<int> killsWithPetals;
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ASSERT_NO_FATAL_FAILURE(Load(screen.pixels));
    auto* ambience = scene->FindComponent<scenes::BattleAmbience>();
    ASSERT_NE(ambience, nullptr);
    ASSERT_GT(ambience->Petals().size(), 0u);
    ASSERT_LE(ambience->Petals().size(), 48u) << "a few dozen at most";
    // Where figures stand: every lane from its strike position to its entry, and the centre.
    std::vector<Rect> lanes;
    for (const Vec3& dir : laneDirections)
      for (float d = 2.0f; d <= 7.2f; d += 0.4f) lanes.push_back(FigureRect(dir * d + Vec3{0, 1.1f, 0}, 1.2f));
    lanes.push_back(FigureRect({0, 1.1f, 0}, 1.0f));
    app::Autoplay bot(app::AutoplayMode::Perfect, 3);
    const Vec3 firstAt = ambience->Petals()[0].object->Position();
    int shown = 0, failures = 0;
    for (int frame = 0; frame < 1500 && failures < 3; ++frame) {
      Frame(&bot, frame);
      for (const scenes::BattleAmbience::Petal& p : ambience->Petals()) {
        if (p.sprite->color.a <= 0.01f) continue;
        ++shown;
        const Vec3 s = camera->WorldToScreenPoint(p.object->Position());
        for (const Rect& r : lanes)
          if (s.x >= r.x && s.x <= r.x + r.width && s.y >= r.y && s.y <= r.y + r.height) {
            ADD_FAILURE() << "frame " << frame << ": a petal at (" << s.x << ", " << s.y << ") over " << Describe(r);
            ++failures;
            break;
          }
      }
    }
    EXPECT_GT(shown, 1500 * 4) << "the petals hardly showed";
    EXPECT_NE(ambience->Petals()[0].object->Position(), firstAt) << "the petals stood still";
    killsWithPetals.push_back(GameManager::killCount);
  }
  // The same bot with the petals gone kills the same enemies on the same frames.
  ASSERT_NO_FATAL_FAILURE(Load(kScreens[0].pixels));
  scene->FindComponent<scenes::BattleAmbience>()->Object().SetActive(false);
  app::Autoplay bot(app::AutoplayMode::Perfect, 3);
  for (int frame = 0; frame < 1500; ++frame) Frame(&bot, frame);
  EXPECT_EQ(GameManager::killCount, killsWithPetals[0]);
}

// Left alone, the samurai dies to the first blow: the band that says so, and each of its words,
// stay off him and off his killer; the aggro death's two words both fit inside the band.
TEST_F(BattleFramingTest, TheDeathBandCoversNeitherTheSamuraiNorTheKiller) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ASSERT_NO_FATAL_FAILURE(Load(screen.pixels));
    int frame = 0;
    for (; frame < 2000 && !gm->gameOver; ++frame) Frame(nullptr, frame);
    ASSERT_TRUE(gm->gameOver);
    EnemyRoughScript* killer = gm->EnemyInLane(GameManager::killerEnemyDir - 1);
    ASSERT_NE(killer, nullptr);
    ASSERT_NE(killer->baseBone, nullptr);
    // Both words up at once, as after an aggro death.
    SceneObject* early = scene->Find("Early");
    ASSERT_NE(early, nullptr);
    early->SetActive(true);
    Frame(nullptr, frame);
    const Rect samurai = FigureRect(gm->player->Object().Position() + Vec3{0, 1.1f, 0}, 1.0f);
    const Rect enemy = FigureRect(killer->baseBone->Position(), 1.2f);
    auto rectOf = [&](const char* name) {
      SceneObject* o = scene->Find(name);
      EXPECT_NE(o, nullptr) << name;
      auto* rt = o ? o->GetComponent<ui::RectTransform>() : nullptr;
      return rt ? rt->ScreenRect() : Rect{};
    };
    const Rect band = rectOf("Death Band");
    ASSERT_GT(band.width * band.height, 0);
    EXPECT_FALSE(Overlap(band, samurai)) << "band " << Describe(band) << " samurai " << Describe(samurai);
    EXPECT_FALSE(Overlap(band, enemy)) << "band " << Describe(band) << " killer " << Describe(enemy);
    const Rect late = rectOf("Late"), earlyRect = rectOf("Early");
    // The words' glyphs fill about three quarters of their boxes' height.
    for (const Rect& word : {late, earlyRect}) {
      const Rect glyphs{word.x, word.y + word.height * 0.125f, word.width, word.height * 0.75f};
      EXPECT_TRUE(glyphs.y >= band.y && glyphs.y + glyphs.height <= band.y + band.height)
          << "word " << Describe(word) << " leaves the band " << Describe(band);
    }
    EXPECT_FALSE(
        Overlap(Rect{late.x, late.y + late.height * 0.125f, late.width, late.height * 0.75f},
                Rect{earlyRect.x, earlyRect.y + earlyRect.height * 0.125f, earlyRect.width, earlyRect.height * 0.75f}))
        << "the two words touch";
  }
}

}  // namespace
}  // namespace iaido
