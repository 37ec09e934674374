// The battle's feedback with the comfort settings: each effect played with the defaults and with
// reduced flashes or shaking, measured the same way.

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "engine/core/ColorTarget.h"
#include "engine/core/Random.h"
#include "engine/ui/TextLabel.h"
#include "game/settings/GameSettings.h"
#include "tests/game/battle/FeedbackTestWorld.h"

namespace iaido {
namespace {

using testing::FeedbackTest;

class BackgroundProbe final : public Component, public ColorTarget {
 public:
  std::vector<Color> seen;
  Color GetColor() const override { return seen.empty() ? Color::White() : seen.back(); }
  void SetColor(Color c) override { seen.push_back(c); }
};

struct Played {
  float largest = 0;    // the effect's largest departure from rest
  float settled = 0;    // its departure once it has ended
  float timeScale = 0;  // the time scale a frame after it began
};

enum class Kind { CameraShake, ScoreJolt, HitFlash, BossFade };

// A fresh battle (as the feedback tests build it) that plays one effect and measures it each frame.
class ComfortWorld : public FeedbackTest {
 public:
  void TestBody() override {}
  Played Play(Kind kind) {
    Build();
    SceneObject* label = Hidden("LP", true);
    gm->lpScoreText = &label->AddComponent<ui::TextLabel>();
    auto& bg = world.scene->CreateObject("Background").AddComponent<BackgroundProbe>();
    gm->BG_ImageSprite = &bg;
    Begin();
    cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    auto departure = [&]() -> float {
      switch (kind) {
        case Kind::CameraShake: return (cam->Object().Position() - gm->cameraPos).Length();
        case Kind::ScoreJolt:
          return std::max(std::fabs(label->LocalEulerAngles().z), std::fabs(label->LocalScale().x - 1));
        case Kind::HitFlash: {
          const Color c = bg.GetColor();
          return std::max({std::fabs(c.r - 1), std::fabs(c.g - 1), std::fabs(c.b - 1)});
        }
        default: return std::fabs(cam->backgroundColor.g - 0.5f);
      }
    };
    switch (kind) {
      case Kind::CameraShake:
      case Kind::ScoreJolt: gm->CameraShake(); break;
      case Kind::HitFlash: gm->StartFlashRoutine(); break;
      case Kind::BossFade: gm->StartCameraFadeToWhite(); break;
    }
    Played out;
    world.Frame();
    out.timeScale = TimeScale();
    for (int i = 0; i < 90; ++i) {
      out.largest = std::max(out.largest, departure());
      world.Frame();
    }
    out.settled = departure();
    return out;
  }
  float NextDrawAfterShakes() {
    Build();
    gm->lpScoreText = &Hidden("LP", true)->AddComponent<ui::TextLabel>();
    Begin();
    gm->CameraShake();
    gm->BossCameraShake();
    world.Frames(120);
    return world.random.Range(0.0f, 1.0f);
  }
};

class ComfortTest : public ::testing::Test {
 protected:
  ~ComfortTest() override { GameSettings::ResetStatics(); }
};

TEST_F(ComfortTest, EachEffectIsGentleWhenReducedAndUnchangedOtherwise) {
  struct Effect {
    const char* name;
    Kind kind;
    bool reducedByFlashes;  // else by shaking
    float defaultAtLeast;   // the default's largest departure from rest is at least this
    float reducedAtMost;    // the reduced one's at most this
  };
  const Effect effects[] = {
      {"camera shake", Kind::CameraShake, false, 0.05f, 0.0f},
      {"score jolt", Kind::ScoreJolt, false, 0.05f, 0.0f},
      {"hit flash", Kind::HitFlash, true, 0.3f, 0.15f},
      {"boss fade to white", Kind::BossFade, true, 0.45f, 0.11f},
  };
  for (const Effect& e : effects) {
    for (bool reduced : {false, true}) {
      SCOPED_TRACE(std::string(e.name) + (reduced ? ", reduced" : ", default"));
      GameSettings::ResetStatics();
      (e.reducedByFlashes ? GameSettings::current.reduceFlashes : GameSettings::current.reduceShaking) = reduced;
      ComfortWorld w;
      const Played played = w.Play(e.kind);
      if (reduced) {
        EXPECT_LE(played.largest, e.reducedAtMost);
      } else {
        EXPECT_GE(played.largest, e.defaultAtLeast);
      }
      if (e.kind != Kind::BossFade) {
        EXPECT_FLOAT_EQ(played.settled, 0) << "back at rest once over";
      }
      if (e.kind == Kind::CameraShake) {
        EXPECT_FLOAT_EQ(played.timeScale, 0.05f) << "the time slow stays either way";
      }
    }
  }
}

// Reduced shaking must not change the run: the shakes still take their random draws.
TEST_F(ComfortTest, ReducedShakingLeavesTheRandomSequenceAlone) {
  float next[2] = {};
  for (bool reduced : {false, true}) {
    GameSettings::ResetStatics();
    GameSettings::current.reduceShaking = reduced;
    ComfortWorld w;
    next[reduced ? 1 : 0] = w.NextDrawAfterShakes();
  }
  EXPECT_EQ(next[0], next[1]);
}

}  // namespace
}  // namespace iaido
