// The game's buttons: the press punch on real and game time, the gender toggle kept on disk, the
// revive buttons' captions, and the breathing button's wobble and calm.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/BattleScene.h"
#include "game/ui/PopupScript.h"
#include "game/ui/SimpleUIButtonScript.h"
#include "game/ui/UIButtonScript.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

// Builds small scenes of buttons, labels and a popup in a battle test world and checks their state
// after presses, direct calls and a counted number of frames. Each test creates and wires its
// objects first, then calls EndBuild, and only then presses or runs frames. The world's clock has
// a time scale that separates game time from real time. The gender test also reads the save back
// from disk, and the popup test plays a clip from the game's content.
class Widgets : public test::ProgressTest {
 protected:
  testing::BattleTestWorld world;

  SimpleUIButtonScript& AddButton(const char* name, Vec3 scale = {1, 1, 1}, int32_t type = 0) {
    SceneObject& o = world.scene->CreateObject(name);
    o.SetLocalScale(scale);
    o.AddComponent<ui::RectTransform>();
    // An alpha below 1 lets the press test tell a return to the button's own alpha from a reset to
    // full.
    o.AddComponent<ui::Image>().color = Color{1, 1, 1, 0.8f};
    o.AddComponent<ui::Button>();
    auto& b = o.AddComponent<SimpleUIButtonScript>();
    b.buttonType = type;
    return b;
  }
  ui::TextLabel* AddLabel(const char* name) {
    SceneObject& o = world.scene->CreateObject(name);
    o.AddComponent<ui::RectTransform>();
    return &o.AddComponent<ui::TextLabel>();
  }
};

TEST_F(Widgets, PlainPressRunsOnRealTimeToggleOnGameTimeAndNeitherDrifts) {
  SimpleUIButtonScript& plain = AddButton("Plain", {2, 2, 2});
  SimpleUIButtonScript& toggle = AddButton("Toggle", {1, 1, 1}, 0);
  world.scene->EndBuild();
  world.Frame();
  world.clock.SetTimeScale(0);  // paused
  for (int press = 0; press < 3; ++press) {
    plain.ButtonPress();
    toggle.ToggleButtonPress();
    // Three frames are a tenth of the punch, so a whole one takes about 30. Each new press lands
    // while the last punch is still running, and the scale would creep if a punch took the current
    // scale as its resting one.
    world.Frames(3);  // a tenth of the punch: near its peak
  }
  EXPECT_NE(plain.Object().LocalScale().x, 2.0f) << "a plain press moves while the game is paused";
  EXPECT_EQ(toggle.Object().LocalScale().x, 1.0f) << "a toggle press waits for the game";
  // Long enough to outlast the punch of the third press; the plain button must come back to its
  // own 2, not to 1.
  world.Frames(40);
  EXPECT_FLOAT_EQ(plain.Object().LocalScale().x, 2.0f);
  EXPECT_NEAR(plain.Object().GetComponent<ui::Image>()->color.a, 0.8f, 1e-5f);
  world.clock.SetTimeScale(1);
  world.Frames(40);
  EXPECT_FLOAT_EQ(toggle.Object().LocalScale().x, 1.0f);
  EXPECT_EQ(toggle.toggleVal, 1) << "three presses from 0";
}

TEST_F(Widgets, GenderToggleStartsFromTheProfileAndKeepsEveryPressOnDisk) {
  // Set before EndBuild and the first frame, because the button takes its starting value from
  // here: 1 gives toggleVal 1 and the ON caption.
  DataManagerScript::playerGender = 1;
  SimpleUIButtonScript& gender = AddButton("Gender", {1, 1, 1}, SimpleUIButtonScript::kGenderToggle);
  gender.dataManager = &manager_;
  gender.toggleONString = "female";
  gender.toggleOFFString = "male";
  gender.displayText = AddLabel("Caption");
  world.scene->EndBuild();
  world.Frame();
  EXPECT_EQ(gender.toggleVal, 1);
  EXPECT_EQ(gender.displayText->text, "female");
  const int32_t expected[] = {0, 1};
  for (int32_t g : expected) {
    gender.ToggleButtonPress();
    EXPECT_EQ(DataManagerScript::playerGender, g);
    // Reading the save back after each press catches a toggle that changes only the value in
    // memory.
    const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->equippedGender, g);
  }
  EXPECT_EQ(gender.displayText->text, "female");
}

TEST_F(Widgets, ReviveButtonsSayTheirPriceAndWhyTheyAreClosed) {
  SimpleUIButtonScript& crystal = AddButton("ReviveWithCrystal");
  SimpleUIButtonScript& ad = AddButton("RequestReviveAd");
  crystal.costLabel = AddLabel("Cost");
  crystal.disabledText = AddLabel("CrystalWhy");
  ad.disabledText = AddLabel("AdWhy");
  world.scene->EndBuild();
  crystal.SetCostLabel(25);
  EXPECT_EQ(crystal.costLabel->text, "x25");
  int clicks = 0;
  crystal.Object().GetComponent<ui::Button>()->AddClickHandler([&clicks] { ++clicks; });
  crystal.DisableReviveBtn();
  ad.DisableAdButton();
  crystal.Object().GetComponent<ui::Button>()->Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(crystal.disabledText->text, "Not enough crystals");
  EXPECT_EQ(ad.disabledText->text, "Already Used Once this Timeline");
  EXPECT_FALSE(ad.Object().GetComponent<ui::Button>()->interactable);
}

TEST_F(Widgets, BreathingButtonCalmsBackToOneDegreeAndBreathesAgain) {
  SceneObject& o = world.scene->CreateObject("Breathing");
  auto& b = o.AddComponent<UIButtonScript>();
  world.scene->EndBuild();
  world.Frames(12);
  EXPECT_LT(o.LocalScale().x, 1.0f) << "it breathes from the start";
  b.Pulse();
  world.Frames(7);
  EXPECT_NE(o.LocalEulerAngles().x, 1.5f) << "the wobble turns it";
  // No frame runs between this call and the next two checks, so the reset to 1 degree and full
  // scale has to happen inside NormalState itself.
  b.NormalState();
  EXPECT_FLOAT_EQ(o.LocalEulerAngles().x, 1.0f);
  EXPECT_FLOAT_EQ(o.LocalScale().x, 1.0f);
  world.Frames(12);
  EXPECT_FLOAT_EQ(o.LocalEulerAngles().x, 1.0f) << "the wobble is over";
  EXPECT_LT(o.LocalScale().x, 1.0f) << "breathing again";
}

TEST_F(Widgets, PopupShowsTheLatestMessageUntilItsClipHidesIt) {
  auto content = scenes::BattleContentFrom(std::string(IAIDO_SOURCE_DIR) + "/content");
  SceneObject& o = world.scene->CreateObject("Popup");
  o.AddComponent<ui::RectTransform>();
  o.AddComponent<ui::GroupAlpha>();
  auto& animator = o.AddComponent<Animator>(content->animation.FindController("Popup"));
  auto& popup = o.AddComponent<PopupScript>();
  popup.animator = &animator;
  popup.message = AddLabel("Message");
  // Starts hidden, so PopupAlert itself has to make the object active.
  o.SetActive(false);
  world.scene->EndBuild();
  popup.PopupAlert("Not enough crystals");
  world.Frames(60);
  popup.PopupAlert("Already owned");  // the second replaces the first and starts again
  // By now 150 frames have passed since the first message and 90 since the second. The clip hides
  // the popup within 120 frames, so without a restart it would be gone already.
  world.Frames(90);
  EXPECT_TRUE(o.ActiveSelf()) << "1.5 s into the second message";
  EXPECT_EQ(popup.message->text, "Already owned");
  world.Frames(30);
  EXPECT_FALSE(o.ActiveSelf()) << "the clip's last key hides it";
}

}  // namespace
}  // namespace iaido
