/*
 * Checks the shrine statue from building to storage: crystal stacks, looks, labels, animations,
 * the list of the best fifty and the shrine file. BasicShrineSetup builds from the values it is
 * given, while PostRunShrineSetup takes most of them from DataManagerScript's static profile and
 * also enters the run in the list. Both stack crystals with a kind counter and a height that live
 * on in the script, so a clean rebuild needs RestartGame first. Destroyed objects leave the tree
 * only at the end of a frame, which is why many tests run one before counting children.
 */
#include "game/shrines/ShrineSetupScript.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/GameTrace.h"
#include "game/content/BattleContent.h"
#include "game/content/ContentError.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/ShrineArt.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using DM = DataManagerScript;

// Expectations are read from this same content, so a change of colours or names in the files does
// not break the tests.
const content::BattleContent& Content() {
  static auto c = content::LoadBattleContent(std::string(IAIDO_SOURCE_DIR) + "/content");
  return *c;
}

// A scene with one shrine built from the game's content, standing away from the origin so that
// world and local positions differ.
class ShrineTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kStand{3, 0.5f, -2};

  void SetUp() override {
    SceneObject& root = world.scene->CreateObject("Shrine");
    root.SetLocalPosition(kStand);
    shrine = &scenes::BuildShrine(*world.scene, root, Content());
    world.scene->EndBuild();
  }

  SceneObject& Root() const { return shrine->Object(); }
  // Holder 1 carries the right stack and holder 2 the left one; 0 and 3 stay empty.
  SceneObject& Holder(int k) const { return *Root().Child(0)->Child(k); }
  // Children not marked for destruction.
  static int LiveChildren(const SceneObject& o) {
    int n = 0;
    for (int c = 0; c < o.ChildCount(); ++c) n += o.Child(c)->IsDestroyed() ? 0 : 1;
    return n;
  }
  // A part without a renderer or material gives a default colour, so it shows up as a failed
  // comparison instead of a crash.
  static Color MaterialOf(const SceneObject* o) {
    const auto* r = o->GetComponent<MeshRenderer>();
    return r && !r->materials.empty() ? r->materials[0] : Color{};
  }
  // The first colours of the base, the plinth and the four pillar parts.
  std::vector<Color> BaseColors() const {
    std::vector<Color> out;
    for (const SceneObject* part : {Root().Child(1), Root().Child(5), shrine->pillarBlockLeft, shrine->pillarBlockRight,
                                    shrine->pillarBaseLeft, shrine->pillarBaseRight})
      out.push_back(MaterialOf(part));
    return out;
  }
  // Same order as BaseColors: the four pillar parts share one colour.
  static std::vector<Color> ColorsOf(const content::ShrineBaseLook& b) {
    return {b.base, b.plinth, b.pillar, b.pillar, b.pillar, b.pillar};
  }
  // Relies on the figure's child order: the robe is child 1 and the weapon child 2.
  static const MeshPtr& WeaponMeshOf(const SceneObject* figure) {
    return figure->Child(2)->GetComponent<MeshRenderer>()->mesh;
  }
  static Color RobeOf(const SceneObject* figure) { return MaterialOf(figure->Child(1)); }
  // A fixed male record in the first looks, so that only the kills differ between calls.
  void Build(const std::vector<int32_t>& kills) { shrine->BasicShrineSetup(4, 1200, 2, 0, 0, 0, 0, 0, kills); }

  testing::BattleTestWorld world;
  ShrineSetupScript* shrine = nullptr;
};

constexpr float kEps = 1e-4f;

// A positive count gives one crystal per full ten kills, but at least one: 9 and 19 give one, 20
// gives two. So {12, 5, 31, 0, ...} gives 1 + 1 + 3 = 5 on each side and stops at kind 3. Dividing
// by ten turns -9 into 0, which stops the loop, but -10 into -1, which adds nothing and lets the
// loop go on.
TEST_F(ShrineTest, CrystalsPerKindAndWhereTheStackingStops) {
  // The climb per crystal: `e` for ordinary kinds, `b` for the sixth.
  const float e = 0.07f, b = 0.2f;
  struct Case {
    std::vector<int32_t> kills;
    int crystals;  // per stack
    int counter;   // the kind the loop stopped at
    float height;
  } cases[] = {
      {{9}, 1, 1, e},
      {{10}, 1, 1, e},
      {{19}, 1, 1, e},
      {{20}, 2, 1, 2 * e},
      {{12, 5, 31, 0, 7, 2}, 5, 3, 5 * e},  // the zero at kind 3 ends it: kinds 4 and 5 get none
      {{0, 50}, 0, 0, 0},
      {{-9, 20}, 0, 0, 0},                                // a small negative count stops as a zero does
      {{-10, 20}, 2, 2, 2 * e},                           // a large negative one only skips its kind
      {{1, 1, 1, 1, 1, 30}, 8, 6, 5 * e + 3 * b},         // the sixth kind is the bosses'
      {{1, 1, 1, 1, 1, 1, 20}, 8, 7, 5 * e + b + 2 * e},  // the seventh climbs as the first
      {{}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kills));
    // Without this the counter would still stand where the last case stopped, and the kinds before
    // it would be skipped.
    shrine->RestartGame();
    world.Frame();  // the old crystals go at the end of the pass
    Build(c.kills);
    EXPECT_EQ(LiveChildren(Holder(1)), c.crystals);
    EXPECT_EQ(LiveChildren(Holder(2)), c.crystals);
    EXPECT_EQ(LiveChildren(Holder(0)), 0);
    EXPECT_EQ(LiveChildren(Holder(3)), 0);
    EXPECT_EQ(shrine->i, c.counter);
    EXPECT_NEAR(shrine->nextCrystalPosition.y, c.height, kEps);
  }
}

TEST_F(ShrineTest, CrystalsClimbFromTheHoldersWithTheModelOfTheirKind) {
  Build({1, 1, 1, 1, 1, 10, 15});
  const Vec3 right = Holder(1).Position(), left = Holder(2).Position();
  ASSERT_EQ(LiveChildren(Holder(1)), 7);
  // Each height is the sum of the crystals below: five ordinary ones reach 0.35, and the taller
  // sixth lifts the seventh to 0.55.
  const float heights[] = {0, 0.07f, 0.14f, 0.21f, 0.28f, 0.35f, 0.55f};
  // There are six models, and the seventh kind starts again with the first.
  const char* models[] = {"Crystal0", "Crystal1", "Crystal2", "Crystal3", "Crystal4", "Crystal5", "Crystal0"};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const SceneObject& r = *Holder(1).Child(k);
    const SceneObject& l = *Holder(2).Child(k);
    EXPECT_EQ(r.Name(), models[k]);
    EXPECT_EQ(l.Name(), models[k]);
    EXPECT_NEAR(Vec3::Distance(r.Position(), right + Vec3{0, heights[k], 0}), 0, kEps);
    EXPECT_NEAR(Vec3::Distance(l.Position(), left + Vec3{0, heights[k], 0}), 0, kEps);
    EXPECT_EQ(r.LocalScale(), (Vec3{1, 1, 1}));
  }
}

// The block's foot sits at the stack's height and its y scale is (2.5 - height) / 2.39, so the
// pillar keeps its top as the stack grows. For {20} that is 2.36 / 2.39, about 0.987; with a stack
// of 0.75 it is about 0.732.
TEST_F(ShrineTest, PillarBlocksSitOnTheStacksAndShrinkAsTheyGrow) {
  struct Case {
    std::vector<int32_t> kills;
    float height;
  } cases[] = {{{}, 0}, {{0, 40}, 0}, {{20}, 0.14f}, {{1, 1, 1, 1, 1, 20}, 0.35f + 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kills));
    shrine->RestartGame();
    world.Frame();
    Build(c.kills);
    const Vec3 up{0, c.height, 0};
    EXPECT_NEAR(Vec3::Distance(shrine->pillarBlockLeft->Position(), Holder(2).Position() + up), 0, kEps);
    EXPECT_NEAR(Vec3::Distance(shrine->pillarBlockRight->Position(), Holder(1).Position() + up), 0, kEps);
    for (const SceneObject* block : {shrine->pillarBlockLeft, shrine->pillarBlockRight})
      EXPECT_NEAR(block->LocalScale().y, (2.5f - c.height) / 2.39f, kEps);
  }
  // Without crystals the blocks stand 2.5 / 2.39 high, not 2.5 / 2.4.
  shrine->RestartGame();
  Build({});
  EXPECT_NEAR(shrine->pillarBlockLeft->LocalScale().y, 1.046025f, 1e-5f);
}

TEST_F(ShrineTest, AStandScaledDownClimbsByAsMuchLess) {
  Root().SetLocalScale({0.5f, 0.5f, 0.5f});
  shrine->RestartGame();  // the holders' world positions at the stand's size
  Build({20, 1, 1, 1, 1, 10});
  // The climb is kept in world units, so at half size the stack of 0.62 counts as 0.31. The
  // block's scale is in the shrine's own units and uses the full 0.62.
  EXPECT_NEAR(shrine->nextCrystalPosition.y, 0.5f * (6 * 0.07f + 0.2f), kEps);
  const float stack = 6 * 0.07f + 0.2f;  // in the shrine's own units
  EXPECT_NEAR(shrine->pillarBlockRight->LocalScale().y, (2.5f - stack) / 2.39f, kEps);
  EXPECT_NEAR(Vec3::Distance(shrine->pillarBlockRight->Position(), Holder(1).Position() + Vec3{0, 0.5f * stack, 0}), 0,
              kEps);
  // The post-run build climbs unscaled, whatever the shrine's size.
  shrine->RestartGame();
  world.Frame();
  DM::sessionKills = {20};
  shrine->PostRunShrineSetup(100, 1);
  // Two crystals give 2 x 0.07 = 0.14; scaled to the stand it would be 0.07.
  EXPECT_NEAR(shrine->nextCrystalPosition.y, 0.14f, kEps);
}

TEST_F(ShrineTest, ASecondBuildGoesOnFromWhereTheFirstStopped) {
  Build({10, 20, 0, 30});
  EXPECT_EQ(shrine->i, 2);
  // Starts at kind 2, meets the zero there and stops at once, so calling twice with the same
  // record adds nothing.
  Build({10, 20, 0, 30});
  EXPECT_EQ(LiveChildren(Holder(1)), 3) << "kinds already passed get nothing new";
  EXPECT_NEAR(shrine->nextCrystalPosition.y, 0.21f, kEps);
  // Past the stop the counter climbs on: a longer record with kills there adds those.
  Build({10, 20, 5, 30, 0});
  EXPECT_EQ(shrine->i, 4);
  EXPECT_EQ(LiveChildren(Holder(1)), 7);

  shrine->RestartGame();
  world.Frame();
  EXPECT_EQ(LiveChildren(Holder(1)) + LiveChildren(Holder(2)), 0);
  EXPECT_EQ(shrine->i, 0);
  EXPECT_EQ(shrine->nextCrystalPosition, (Vec3{0, 0, 0}));
  // RestartGame also puts the level back to 1, along with the counter, the height and the
  // crystals.
  EXPECT_EQ(shrine->level, 1);
  Build({10, 20, 0, 30});
  EXPECT_EQ(LiveChildren(Holder(1)), 3);
}

TEST_F(ShrineTest, StoredRecordShowsItsLooksAndLabels) {
  const auto& d = Content().shrine;
  const auto& looks = Content().looks;
  // The arguments are run number, LP, level, gender, skin, weapon, base, style and kills.
  shrine->BasicShrineSetup(17, 4321, 3, 1, 5, 2, 3, 2, {10});
  EXPECT_EQ(shrine->shrineIDText->text, "#17");
  EXPECT_EQ(shrine->lpText->text, "4321 LP");
  EXPECT_EQ(shrine->skin, 5);
  EXPECT_FALSE(shrine->maleShrineModel->ActiveSelf());
  EXPECT_TRUE(shrine->femmaleShrineModel->ActiveSelf());
  EXPECT_EQ(BaseColors(), ColorsOf(looks.shrineBases[3]));
  // The hidden figure is dressed too, so a later change of gender only has to switch which one is
  // active.
  for (const SceneObject* figure : {Root().Child(2), Root().Child(3)}) {
    EXPECT_EQ(WeaponMeshOf(figure), looks.weapons[2].solidMesh.mesh) << "both figures carry the weapon";
    EXPECT_EQ(RobeOf(figure), looks.skins[5].robe) << "and wear the skin";
  }
  world.Frame();
  // The decoration is found as the root's last child, which holds only once the frame has removed
  // the one it replaced.
  const SceneObject& decoration = *Root().Child(Root().ChildCount() - 1);
  EXPECT_EQ(decoration.Name(), looks.shrineStyles[2].name);
  EXPECT_NEAR(Vec3::Distance(decoration.Position(), kStand + d.decorationPosition), 0, kEps);

  // Gender 0 shows the male figure and colours its weapon.
  shrine->BasicShrineSetup(18, 10, 1, 0, 0, 4, 0, 0, {});
  EXPECT_TRUE(shrine->maleShrineModel->ActiveSelf());
  EXPECT_FALSE(shrine->femmaleShrineModel->ActiveSelf());
  EXPECT_EQ(WeaponMeshOf(Root().Child(3)), looks.weapons[4].solidMesh.mesh);
}

TEST_F(ShrineTest, ShopPreviewChangesBaseStyleAndFigure) {
  const auto& d = Content().shrine;
  const auto& looks = Content().looks;
  shrine->UpdateBaseMaterial(2);
  EXPECT_EQ(shrine->shrineBase, 2);
  EXPECT_EQ(BaseColors(), ColorsOf(looks.shrineBases[2]));
  // The labels stay readable: light letters on the ink base, dark ones on the pale one.
  shrine->UpdateBaseMaterial(1);
  EXPECT_EQ(shrine->lpText->color, d.labelOnDarkBase);
  EXPECT_EQ(shrine->shrineIDText->color, d.labelOnDarkBase);
  shrine->UpdateBaseMaterial(0);
  EXPECT_EQ(shrine->lpText->color, d.labelOnLightBase);
  // Taken before the style changes: the count stays the same only if a new decoration takes the
  // place of the old one.
  const int children = Root().ChildCount();
  shrine->UpdateShrineStyle(1);
  shrine->UpdateShrineStyle(3);  // twice in one pass: one decoration stays
  world.Frame();
  EXPECT_EQ(Root().ChildCount(), children);
  EXPECT_EQ(Root().Child(children - 1)->Name(), looks.shrineStyles[3].name);
  EXPECT_EQ(Root().Child(children - 1)->LocalScale(), (Vec3{1, 1, 1}));
  // UpdateShrineGender has no argument; it reads the gender from the profile.
  DM::playerGender = 1;
  shrine->UpdateShrineGender();
  EXPECT_EQ(shrine->gender, 1);
  EXPECT_TRUE(shrine->femmaleShrineModel->ActiveSelf());
  EXPECT_FALSE(shrine->maleShrineModel->ActiveSelf());
}

// Skin, weapon, base and style indices outside their tables, negative ones included, each fall
// back to entry 0 and log a warning instead of reading out of bounds.
TEST_F(ShrineTest, ADamagedRecordsIndicesShowTheFirstLooks) {
  LogCapture log;
  const auto& looks = Content().looks;
  // A shrine in other looks first, so that the first looks must come back.
  shrine->BasicShrineSetup(1, 10, 1, 0, 4, 3, 2, 1, {});
  world.Frame();
  // The build before had no kills and left the counter at 0, so this one stacks from the first
  // kind without RestartGame. A tenth of INT32_MAX would be over 214 million crystals; the cap per
  // kind keeps the build finite.
  shrine->BasicShrineSetup(1, 10, 1, 0, 1000, 99, -1, 40, {INT32_MAX});
  world.Frame();
  EXPECT_EQ(BaseColors(), ColorsOf(looks.shrineBases[0]));
  EXPECT_EQ(Root().Child(Root().ChildCount() - 1)->Name(), looks.shrineStyles[0].name);
  EXPECT_EQ(WeaponMeshOf(Root().Child(3)), looks.weapons[0].solidMesh.mesh);
  EXPECT_EQ(RobeOf(Root().Child(3)), looks.skins[0].robe);
  EXPECT_EQ(LiveChildren(Holder(1)), ShrineSetupScript::kMaxCrystalsPerKind);
  for (const char* warning : {"shrine style 40", "weapon 99", "skin 1000", "base material -1"})
    EXPECT_TRUE(log.Contains(warning)) << warning;
}

TEST_F(ShrineTest, PostRunBuildTakesTheRunFromTheProfile) {
  DM::runCount = 7;
  DM::sessionLP = 1234;
  // The level comes from this total, not from the run's own LP: level 3 starts at 9000 and level 4
  // at 18000.
  DM::totalLP = 9500;
  DM::playerGender = 1;
  DM::playerSkin = 3;
  DM::playerWeapon = 5;
  DM::shrinBaseMaterial = 1;
  DM::shrineStyle = 4;
  DM::sessionKills = {12, 5, 31, 0, 7, 2};
  std::vector<std::string> trace;
  // The sink writes into a local vector, so it is taken out again right after the call. Only the
  // first field of each event is kept.
  GameTrace::SetSink([&](std::string_view kind, const std::vector<TraceField>& f) {
    trace.push_back(std::string(kind) + " " + f[0].key + "=" + std::to_string(static_cast<int>(f[0].number)));
  });
  shrine->PostRunShrineSetup(1234, 1);
  GameTrace::SetSink({});

  EXPECT_EQ(shrine->shrineID, 7);
  EXPECT_EQ(shrine->shrineIDText->text, "#7");
  EXPECT_EQ(shrine->lpText->text, "1234 LP");
  EXPECT_EQ(shrine->level, 3) << "9500 LP is level 3";
  EXPECT_TRUE(shrine->femmaleShrineModel->ActiveSelf());
  EXPECT_EQ(BaseColors(), ColorsOf(Content().looks.shrineBases[1]));
  EXPECT_EQ(WeaponMeshOf(Root().Child(2)), Content().looks.weapons[5].solidMesh.mesh);
  EXPECT_EQ(RobeOf(Root().Child(2)), Content().looks.skins[3].robe);
  EXPECT_EQ(LiveChildren(Holder(1)), 5);
  ASSERT_EQ(DM::shrineList.size(), 1u);
  // The record keeps all six counts, although the statue stopped at the zero and shows crystals
  // for only three kinds.
  EXPECT_EQ(DM::shrineList[0], Shrine(7, 1234, 3, 1, 3, 5, 1, 4, {12, 5, 31, 0, 7, 2}));
  EXPECT_EQ(trace, std::vector<std::string>{"shrineAdded position=0"});

  // The pop-in: from a speck to full size in a quarter second, overshooting a little.
  EXPECT_EQ(Root().LocalScale(), (Vec3{0.01f, 0.01f, 0.01f}));
  float largest = 0;
  // Twenty frames outlast the quarter second, so the scale has settled at exactly 1 afterwards;
  // the largest value on the way shows the overshoot.
  for (int f = 0; f < 20; ++f) {
    world.Frame();
    largest = std::max(largest, Root().LocalScale().x);
  }
  EXPECT_GT(largest, 1.0f);
  EXPECT_EQ(Root().LocalScale(), (Vec3{1, 1, 1}));
  world.Frame();
  EXPECT_EQ(Root().Child(Root().ChildCount() - 1)->Name(), Content().looks.shrineStyles[4].name);
}

// Level n needs threshold x n x (n - 1) / 2 LP in total: 3000 for level 2, 9000 for level 3,
// 135000 for level 10. Level 846 is the last whose product before halving, 3000 x 846 x 845 =
// 2144610000, fits in 32 bits; that of 847 does not. A threshold of zero leaves the level at
// `lvl`.
TEST_F(ShrineTest, ShrineLevelIsThePlayerLevelOfTheTotal) {
  struct Case {
    int32_t lvl, totalLP, threshold, level;
  } cases[] = {
      {1, 0, 3000, 1},      {1, 2999, 3000, 1},        {1, 3000, 3000, 2},
      {1, 134999, 3000, 9}, {1, 135000, 3000, 10},     {5, 0, 3000, 5},  // never below lvl
      {2, 9000, 3000, 3},   {1, INT32_MAX, 3000, 846}, {1, 5000, 0, 1},  // the climb always ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lvl << " " << c.totalLP << " " << c.threshold);
    DM::totalLP = c.totalLP;
    DM::lvlLPThreshold = c.threshold;
    shrine->PostRunShrineSetup(0, c.lvl);
    EXPECT_EQ(shrine->level, c.level);
    if (c.threshold > 0) {
      EXPECT_EQ(shrine->level, std::max(c.lvl, DM::LevelForLP(c.totalLP))) << "the menu's level curve";
    }
  }
}

// The rate is 15 degrees a second, so two seconds give 30.
TEST_F(ShrineTest, TheSpinTurnsWithScaledTimeWithoutEnd) {
  shrine->ShrineRotate();
  const Quat start = Root().LocalRotation();
  world.RunSeconds(2.0f);
  EXPECT_NEAR(Quat::Angle(start, Root().LocalRotation()), 30.0f, 0.6f);
  const Vec3 up = Root().Up();
  EXPECT_NEAR(up.y, 1.0f, kEps) << "about its own up axis";
  // A second start replaces the spin rather than doubling it; a stopped clock stops it.
  shrine->ShrineRotate();
  const Quat mid = Root().LocalRotation();
  world.RunSeconds(1.0f);
  // Two spins running together would have turned it by 30 degrees.
  EXPECT_NEAR(Quat::Angle(mid, Root().LocalRotation()), 15.0f, 0.6f);
  world.clock.SetTimeScale(0);
  const Quat frozen = Root().LocalRotation();
  world.Frames(30);
  EXPECT_EQ(Root().LocalRotation(), frozen);
  // Stopped time only holds the rotation; the spin itself goes on and would turn again once the
  // clock runs.
  EXPECT_TRUE(shrine->rotateShrine.Running());
}

// The shrink takes half a second. At 0.25 s the ease-out has done 1 - 0.5 x 0.5 = 0.75 of the way,
// which leaves a scale near 0.25; the next 0.3 s run past the end.
TEST_F(ShrineTest, RemoveShrineShrinksItAway) {
  shrine->RemoveShrine();
  world.RunSeconds(0.25f);
  EXPECT_LT(Root().LocalScale().x, 0.5f) << "a quadratic ease-out is past half-way at half time";
  EXPECT_GT(Root().LocalScale().x, 0.0f);
  world.RunSeconds(0.3f);
  EXPECT_EQ(Root().LocalScale(), (Vec3{0, 0, 0}));
}

// ---- The top-fifty list ----

class ShrineListTest : public ShrineTest {
 protected:
  // Fifty stored shrines with LP 5000, 4900, ... 100; id = position.
  static std::vector<Shrine> FullList() {
    std::vector<Shrine> list;
    for (int p = 0; p < 50; ++p) list.emplace_back(p, 5000 - 100 * p, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{});
    return list;
  }
  // Run number 999 is not among the ids 0 to 49 of the full list, so the new entry can be found by
  // it. Returns the position that the script reports.
  int Add(int32_t lp) {
    DM::runCount = 999;
    DM::sessionLP = lp;
    return shrine->AddShrineToDataMgr();
  }
  static int PositionOfNew() {
    for (size_t p = 0; p < DM::shrineList.size(); ++p)
      if (DM::shrineList[p].shrineID == 999) return static_cast<int>(p);
    return -1;
  }
};

// In the full list 3000 LP stands at position 20, so a new 3000 goes to 21 and pushes out the last
// shrine, leaving 200 as the lowest. A run must beat the last LP of 100 to get in; a tie there is
// refused and the list stays as it was.
TEST_F(ShrineListTest, AFullListKeepsTheFiftyBest) {
  struct Case {
    int32_t lp;
    int position;  // -1: not kept
    int32_t lastLP;
  } cases[] = {
      {9999, 0, 200},   // above all: first, the former fiftieth is dropped
      {3000, 21, 200},  // a tie goes after the shrine of equal LP
      {150, 49, 150},   // just above the last: takes its place
      {100, -1, 100},   // equal to the last: not kept
      {50, -1, 100},    // below the last: not kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lp);
    DM::shrineList = FullList();
    EXPECT_EQ(Add(c.lp), c.position);
    EXPECT_EQ(PositionOfNew(), c.position);
    ASSERT_EQ(DM::shrineList.size(), 50u);
    EXPECT_EQ(DM::shrineList.back().shrineLP, c.lastLP);
    for (size_t p = 1; p < DM::shrineList.size(); ++p)
      EXPECT_GE(DM::shrineList[p - 1].shrineLP, DM::shrineList[p].shrineLP);
    if (c.position < 0) {
      EXPECT_EQ(DM::shrineList, FullList()) << "left unchanged";
    }
  }
}

TEST_F(ShrineListTest, AShortListGrowsInOrderWithTiesAfter) {
  EXPECT_EQ(Add(500), 0);
  // Each Add enters run number 999, so the entry is renamed before the next one to keep their
  // order readable.
  DM::shrineList.back().shrineID = 1;
  EXPECT_EQ(Add(500), 1) << "after the equal one";
  DM::shrineList[1].shrineID = 2;
  EXPECT_EQ(Add(0), 2) << "a run of no LP still fills an open place";
  DM::shrineList[2].shrineID = 3;
  EXPECT_EQ(Add(700), 0);
  std::vector<int32_t> ids;
  for (const Shrine& s : DM::shrineList) ids.push_back(s.shrineID);
  EXPECT_EQ(ids, (std::vector<int32_t>{999, 1, 2, 3}));
}

TEST_F(ShrineListTest, TheRecordIsTheProfilesRun) {
  DM::playerGender = 1;
  DM::playerSkin = 6;
  DM::playerWeapon = 2;
  DM::shrinBaseMaterial = 3;
  DM::shrineStyle = 1;
  DM::sessionKills = {4, 0, 9};
  // Set by hand because AddShrineToDataMgr stores the level as it stands; working it out is part
  // of PostRunShrineSetup.
  shrine->level = 8;
  Add(321);
  ASSERT_EQ(DM::shrineList.size(), 1u);
  EXPECT_EQ(DM::shrineList[0], Shrine(999, 321, 8, 1, 6, 2, 3, 1, {4, 0, 9}));
}

// ---- The statue as content makes it ----

TEST_F(ShrineTest, TheTreeHasEveryPartWhereTheBuilderLooks) {
  const auto& d = Content().shrine;
  ASSERT_GE(Root().ChildCount(), 7);
  EXPECT_EQ(Root().Child(0)->ChildCount(), 4);
  for (int k : {1, 5}) EXPECT_NE(Root().Child(k)->GetComponent<MeshRenderer>(), nullptr) << k;
  EXPECT_EQ(Root().Child(2), shrine->femmaleShrineModel);
  EXPECT_EQ(Root().Child(3), shrine->maleShrineModel);
  for (int k : {2, 3}) {
    const SceneObject& weapon = *Root().Child(k)->Child(2);
    EXPECT_EQ(weapon.Name(), Content().figure.weaponPart);
    EXPECT_NE(weapon.GetComponent<MeshRenderer>(), nullptr);
  }
  EXPECT_GE(shrine->crystalArray.size(), 6u);
  EXPECT_EQ(shrine->shrineStyleArray.size(), Content().looks.shrineStyles.size());
  EXPECT_EQ(shrine->shrineBaseMaterialArray.size(), Content().looks.shrineBases.size());
  EXPECT_EQ(shrine->weaponMaterialArray.size(), Content().looks.weapons.size());
  EXPECT_EQ(shrine->skinArray.size(), Content().looks.skins.size());
  // The bosses' crystal stands taller than the others.
  auto height = [](const content::ColoredShapes& c) {
    return MakeMesh(Mesh::FromParts(c.shapes))->BoundsMax().y - MakeMesh(Mesh::FromParts(c.shapes))->BoundsMin().y;
  };
  // Goes with the larger climb of the sixth kind, 0.2 against 0.07 for the others.
  for (size_t k = 0; k < 5; ++k) EXPECT_GT(height(d.crystals[5]), height(d.crystals[k]));
  // The holders were recorded where they stand in the world.
  EXPECT_NEAR(Vec3::Distance(shrine->basePosition2, kStand + d.holders[1]), 0, kEps);
  EXPECT_NEAR(Vec3::Distance(shrine->basePosition3, kStand + d.holders[2]), 0, kEps);
}

TEST(ShrineContent, LoaderErrorsNameFileAndPlace) {
  nlohmann::json good = content::ReadContentFile(std::string(IAIDO_SOURCE_DIR) + "/content/shrine.json");
  // The unspoiled file must load first; otherwise a failure below could not be put down to the one
  // change a case makes.
  EXPECT_NO_THROW(content::ParseShrineDef(good, "content/shrine.json"));
  // `pointer` is the place the error must name: the array itself when its length is wrong, the
  // single value when that is bad, and the key when it is unknown.
  struct Case {
    const char* pointer;
    void (*spoil)(nlohmann::json&);
  } cases[] = {
      {"/crystals", [](nlohmann::json& j) { j["crystals"].erase(5); }},
      {"/holders", [](nlohmann::json& j) { j["holders"].erase(3); }},
      {"/crystals/1/color", [](nlohmann::json& j) { j["crystals"][1]["color"] = "red"; }},
      {"/plinth", [](nlohmann::json& j) { j["plinth"] = nlohmann::json::array(); }},
      {"/spare", [](nlohmann::json& j) { j["spare"] = 1; }},
  };
  for (const Case& c : cases) {
    nlohmann::json j = good;
    c.spoil(j);
    try {
      content::ParseShrineDef(j, "content/shrine.json");
      // Reached only when the loader accepted the spoiled content without throwing.
      ADD_FAILURE() << c.pointer;
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.File(), "content/shrine.json");
      EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
    }
  }
}

// ---- Into the shrine file and back ----

class ShrineFileTest : public test::ProgressTest {};

TEST_F(ShrineFileTest, RunsEnteredAfterEachOtherComeBackFromTheFileInListOrder) {
  testing::BattleTestWorld world;  // resets the profile: set it up after
  SceneObject& root = world.scene->CreateObject("Shrine");
  ShrineSetupScript& shrine = scenes::BuildShrine(*world.scene, root, Content());
  world.scene->EndBuild();
  DM::shrineList.clear();
  struct Run {
    int32_t lp;
    std::vector<int32_t> kills;
  } runs[] = {{800, {12, 3}}, {2500, {40, 0, 9}}, {800, {1}}, {0, {}}, {99999, {5, 5, 5, 5, 5, 5, 5}}};
  for (const Run& r : runs) {
    // The run numbers become 1 to 5, and the two runs of 800 LP are 1 and 3, so the expected order
    // shows that the earlier one stays ahead.
    ++DM::runCount;
    DM::sessionLP = r.lp;
    DM::totalLP += r.lp;
    DM::sessionKills = r.kills;
    DM::playerWeapon = DM::runCount % 8;
    // One statue serves all the runs, so its stacks and counter must be cleared before each build.
    shrine.RestartGame();
    shrine.PostRunShrineSetup(r.lp, 1);
    world.Frame();
  }
  const std::vector<Shrine> built = DM::shrineList;
  std::vector<int32_t> ids;
  for (const Shrine& s : built) ids.push_back(s.shrineID);
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 2, 1, 3, 4})) << "highest LP first, ties in the order they came";

  manager_.SaveShrineData();
  // Emptied so that whatever is compared below can only have come from the file.
  DM::shrineList.clear();
  manager_.LoadShrineData();
  EXPECT_EQ(DM::shrineList, built);
}

}  // namespace
}  // namespace iaido
