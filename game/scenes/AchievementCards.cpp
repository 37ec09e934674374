/*
 * Turns the achievement definition into the scrolling card list. BuildAchievementList comes first:
 * it makes the clipped list and returns the content object, which is then handed to
 * BuildAchievementCards. That call puts a CardColumn on the object, builds a card per definition
 * and leaves in each AchievementCard pointers to the labels, images and button it will drive. From
 * then on the column restacks the cards whenever the object's hierarchy version changes.
 */
#include "game/scenes/AchievementCards.h"

#include <map>
#include <mutex>

#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/AchievementCard.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/SceneUi.h"

namespace iaido::scenes {

// Child i has its top edge at -(top + step * i) from the column's top. With top 20 and step 100,
// three children sit at -20, -120 and -220, and the column becomes 320 tall.
void CardColumn::Arrange() {
  SceneObject& column = Object();
  arrangedVersion_ = column.HierarchyVersion();
  const int n = column.ChildCount();
  for (int i = 0; i < n; ++i) {
    auto* rect = column.Child(i)->GetComponent<ui::RectTransform>();
    // A child without a RectTransform is not moved, but its index still uses up a step and the
    // height below still counts it.
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, -(top + step * static_cast<float>(i))};
  }
  if (auto* rect = column.GetComponent<ui::RectTransform>()) rect->sizeDelta.y = top + step * static_cast<float>(n);
}

// An unchanged list costs one comparison a frame. Changing top or step alone does not alter the
// version, so that needs a direct call to Arrange.
void CardColumn::OnFrame() {
  if (Object().HierarchyVersion() != arrangedVersion_) Arrange();
}

std::shared_ptr<const content::AchievementsDef> AchievementsFrom(const std::string& contentDir) {
  return CachedContent<content::AchievementsDef>(contentDir, [](const std::string& dir) {
    return std::make_shared<const content::AchievementsDef>(content::LoadAchievementsDef(dir));
  });
}

SceneObject& BuildAchievementList(Scene& scene, const content::AchievementsDef& def, const content::Palette& p,
                                  const content::Layout& layout, SceneObject& panel) {
  const ui::UiBuilder ui(scene, panel);
  ui.Text("Heading").Place(layout["achievementUi/heading"]).Says(def.heading).Color(p.ink);
  ui::UiElement list = ui.Box("AchievementList").Place(layout["achievementUi/list"]).Color(Color::Clear());
  list.Object().AddComponent<ui::Mask>().showMaskGraphic = false;
  auto& scroll = list.Object().AddComponent<ui::ScrollList>();
  ui::UiElement cards = ui.In(list).Rect("AchievementCards");
  // Anchored across the list's upper edge with no extra width, the content is as wide as the list.
  // The pivot on that edge makes it grow downward; its height stays 0 until CardColumn::Arrange
  // sets it.
  cards.Rect().anchorMin = {0, 1};
  cards.Rect().anchorMax = {1, 1};
  cards.Rect().pivot = {0.5f, 1};
  cards.Rect().anchoredPosition = {0, 0};
  cards.Rect().sizeDelta = {0, 0};
  scroll.content = &cards.Rect();
  return cards;
}

std::vector<AchievementCard*> BuildAchievementCards(Scene& scene, const content::AchievementsDef& def,
                                                    const content::Palette& p, const content::Layout& layout,
                                                    SceneObject& cardsObject, MainMenuManager* menu,
                                                    DataManagerScript* data) {
  // Completes a short name to its layout key: "face" reads "achievementUi/card/face".
  const auto at = [&layout](const char* name) { return layout[std::string("achievementUi/card/") + name]; };
  auto& column = cardsObject.AddComponent<CardColumn>();
  column.top = layout["achievementUi/listTop"].size.y;
  column.step = layout["achievementUi/cardStep"].size.y;
  // Painted once, before the loop, and shared by all the cards.
  const SpritePtr crystalSprite = PaintPicture(def.crystalPicture, 96);

  std::vector<AchievementCard*> cards;
  const ui::UiBuilder list(scene, cardsObject);
  for (const content::AchievementCardDef& c : def.cards) {
    const std::string id = std::to_string(c.cardID);
    ui::UiElement root = list.Rect("Achievement:" + id).Place(at("face"));
    auto& card = root.Object().AddComponent<AchievementCard>();
    list.In(root).Box("Shadow").Place(at("shadow")).Color(p.ink.WithAlpha(0.15f));
    // The face starts in the first of the card's colours, so cardColorArray needs at least one
    // entry.
    ui::UiElement face = list.In(root).Box("Face").Stretch().Color(c.cardColorArray.front());
    card.cardImage = face.Picture();
    const ui::UiBuilder in = list.In(face);

    in.Box("Stripe").Place(at("stripe")).Color(p.gold);
    SceneObject& badge = in.Box("LevelBadge").Place(at("badge")).Color(def.levelBadge);
    card.cardLevelDisplay = in.In(badge).Text("Level").Place(at("badgeText")).Says("0").Color(p.paper).Label();
    card.title = in.Text("Title").Place(at("title")).Color(p.ink).Label();
    card.title->align = TextAlign::Left;
    card.title->autoSize = true;  // one line: a long title shrinks a little instead of wrapping
    // Taking the placed size as the maximum means auto-sizing can only shrink the title, never
    // enlarge it.
    card.title->maxFontSize = card.title->fontSize;
    card.title->minFontSize = 34;
    card.milestone = in.Text("Milestone").Place(at("milestone")).Color(p.ink.WithAlpha(0.8f)).Label();
    card.milestone->align = TextAlign::Left;
    // "Completed! Claim your reward!" is the longest line: it shrinks to fit beside the button.
    card.milestone->autoSize = true;
    card.milestone->maxFontSize = card.milestone->fontSize;
    card.milestone->minFontSize = 30;
    SceneObject& bar = in.Box("Bar").Place(at("bar")).Color(def.barBack);
    ui::Image& fill = *in.In(bar).Box("Fill").Stretch().Color(def.barRunning).Picture();
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.fillAmount = 0;
    card.progessBar = &fill;
    card.crystal = in.Box("Crystal").Place(at("crystal")).Sprite(crystalSprite).Color(def.crystal).Picture();
    card.reward = in.Text("Reward").Place(at("reward")).Color(def.reward).Label();
    card.reward->align = TextAlign::Left;

    ui::UiElement claim = ActionButton(in, "CollectReward:" + id, at("claim"), at("claimCaption"), def.claimCaption, p);
    claim.Color(def.claimFace);
    auto& button = Pressable(claim.Object());
    button.disabledTint = def.claimDisabledTint;
    // The click handler keeps this raw pointer, so the card must live as long as the button. It
    // does here because the button hangs under the card's own object.
    AchievementCard* self = &card;
    button.AddClickHandler([self] { self->CollectReward(); });
    card.collectButton = &claim.Object();

    // The flash covers the whole face, claim button included. It takes no raycasts, through either
    // its image or its group, so it cannot swallow a press meant for the button.
    ui::UiElement flash = in.Box("CollectFX").Stretch().Color(def.flash).Hidden();
    flash.Picture()->raycastTarget = false;
    card.collectFXOverlay = &flash.Object().AddComponent<ui::GroupAlpha>();
    card.collectFXOverlay->alpha = 0;
    card.collectFXOverlay->blocksRaycasts = false;

    card.cardColorArray = c.cardColorArray;
    card.cardID = c.cardID;
    // Only stored: the title label gets no text in this function, and the level badge reads "0"
    // until the card is set up.
    card.title_text = c.title_text;
    card.trackingVariable = c.trackingVariable;
    card.firstMilestone = c.firstMilestone;
    card.firstReward = c.firstReward;
    card.maxCardLevel = c.maxCardLevel;
    card.milestoneMultiplier = c.milestoneMultiplier;
    card.rewardMultiplier = c.rewardMultiplier;
    card.isUnlock = c.isUnlock;
    card.barRunningColor = def.barRunning;
    card.barReachedColor = def.barReached;
    card.crystalColor = def.crystal;
    card.crystalDimmedColor = def.crystalDimmed;
    card.rewardColor = def.reward;
    card.rewardDimmedColor = def.rewardDimmed;
    card.dataMgr = data;
    card.mainMenuMgr = menu;
    cards.push_back(&card);
  }
  // Stacks the cards now, without waiting for the column's first frame; top and step are already
  // set by this point.
  column.Arrange();
  return cards;
}

}  // namespace iaido::scenes
