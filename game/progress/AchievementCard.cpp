/*
 * Turns profile counters into a card's milestone, reward and progress display, and pays out a
 * claim. SetupCard must run first: it copies the counters and the stored level, and the display
 * methods work from that copy. CollectReward raises the level, writes level and crystals to the
 * shared profile, saves it and then refreshes the card. Counters that change later are not seen
 * until the next SetupCard, while the card's own level is kept current by each claim.
 */
#include "game/progress/AchievementCard.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/Saturating.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"

namespace iaido {

namespace {

using D = DataManagerScript;

// Float to int32 toward zero; values past the range stop at its ends (a NaN is 0).
int32_t TruncToInt32(float v) {
  if (std::isnan(v)) return 0;
  // The largest int32 has no exact float, so the test uses 2^31 itself; a cast of anything from
  // there up would be undefined.
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t EntryOr0(const std::vector<int32_t>& v, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

void SetText(ui::TextLabel* label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetColor(ui::Graphic* g, Color c) {
  if (g) g->color = c;
}

void SetShown(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

template <class T>
void SetShown(T* c, bool shown) {
  if (c) c->Object().SetActive(shown);
}

}  // namespace

// The factors are multiplied in another order than in RewardFor. Single precision rounds after
// each product, so regrouping them could move a truncated result by one.
int32_t AchievementCard::MilestoneFor(int32_t first, float multiplier, int32_t level) {
  const float grown = (multiplier * static_cast<float>(level)) * static_cast<float>(first);
  return SaturatingAdd(first, TruncToInt32(grown));
}

int32_t AchievementCard::RewardFor(int32_t first, float multiplier, int32_t level) {
  const float grown = (multiplier * static_cast<float>(first)) * static_cast<float>(level);
  return SaturatingAdd(first, TruncToInt32(grown));
}

std::array<int32_t, AchievementCard::kTrackedCounters> AchievementCard::TrackedCounters() {
  std::array<int32_t, kTrackedCounters> t{};
  t[0] = D::totalLP;
  t[1] = D::bestLP;
  t[2] = D::runCount;
  t[3] = D::totalKills;
  t[4] = D::bestPerfectCount;
  t[5] = D::bestKillCount;
  t[6] = D::playerLevel;
  t[7] = D::shieldUseCounter;
  t[8] = D::kunaiUseCounter;
  t[9] = D::shurikenUseCounter;
  t[10] = D::bombUseCounter;
  t[11] = D::lightningUseCounter;
  // Older profiles may store fewer enemy kinds (or none): the kinds they lack have no kills.
  for (int k = 0; k < kTrackedEnemyKinds; ++k) t[kFirstEnemyKillEntry + k] = EntryOr0(D::perEnemyTotalKills, k);
  // The 18 enemy kinds fill entries 12 to 29, so this is the first slot after them; it holds the
  // same counter as entry 8.
  t[30] = D::kunaiUseCounter;
  t[kFollowedCardEntry] = EntryOr0(D::achievementArray, kFollowedCardID);
  return t;
}

// An unlock card answers with the level it had at set-up, not with card_level, so its tracked
// value stays put when a claim raises the level. A trackingVariable outside the table reads as 0.
int32_t AchievementCard::TrackedValue() const {
  if (isUnlock) return ownLevelAtSetup_;
  if (trackingVariable < 0 || trackingVariable >= kTrackedCounters) return 0;
  return trackingVariableArray[static_cast<size_t>(trackingVariable)];
}

void AchievementCard::ShowCardColor() {
  if (cardLevelDisplay) cardLevelDisplay->text = std::to_string(card_level);
  if (cardColorArray.empty()) return;
  // A stored level past the authored colours (content changed since) keeps the last colour.
  const size_t i = std::min(static_cast<size_t>(std::max(card_level, 0)), cardColorArray.size() - 1);
  SetColor(cardImage ? cardImage : Object().GetComponent<ui::Image>(), cardColorArray[i]);
}

// Everything shown afterwards derives from this snapshot, so it has to be called again to pick up
// new counter values or a level bought in the shop. The title is split here once, and ShowLevel
// joins the parts around each new milestone.
void AchievementCard::SetupCard() {
  trackingVariableArray = TrackedCounters();
  card_level = EntryOr0(D::achievementArray, cardID);
  ownLevelAtSetup_ = card_level;
  ShowCardColor();

  titleParts.clear();
  // "Win ? runs" gives "Win " and " runs". A title without a mark gives one part, which puts the
  // number at its end; a mark at the very end gives an empty second part.
  for (size_t start = 0;;) {
    const size_t q = title_text.find('?', start);
    titleParts.push_back(title_text.substr(start, q == std::string::npos ? std::string::npos : q - start));
    if (q == std::string::npos) break;
    start = q + 1;
  }
  ShowLevel();
}

// The order matters: the milestone must be computed before the share, and the ordinary texts are
// written before CheckMaxLevel so that its completed text replaces them. ShowClaimable comes last
// because it compares against the new nextMilestone.
void AchievementCard::ShowLevel() {
  const int32_t tracked = TrackedValue();
  if (isUnlock) {
    nextMilestone = firstMilestone;
    nextReward = firstReward;
    SetText(title, title_text);
    SetText(reward, std::to_string(firstReward));
    SetText(milestone, "");
  } else {
    nextMilestone = MilestoneFor(firstMilestone, milestoneMultiplier, card_level);
    nextReward = RewardFor(firstReward, rewardMultiplier, card_level);
    const std::string before = titleParts.empty() ? title_text : titleParts[0];
    const std::string after = titleParts.size() > 1 ? titleParts[1] : "";
    SetText(title, before + std::to_string(nextMilestone) + after);
    SetText(milestone, kProgressPrefix + std::to_string(tracked) + "/" + std::to_string(nextMilestone));
    SetText(reward, std::to_string(nextReward));
  }
  SetColor(progessBar, barRunningColor);
  CheckMaxLevel();

  // With 125 counted toward 250 the share is 0.5. A milestone of 0 would divide by zero, so it
  // counts as no progress.
  const float share = nextMilestone != 0 ? static_cast<float>(tracked) / static_cast<float>(nextMilestone) : 0.0f;
  if (AtMaxLevel()) {
    // Done: nothing more to claim, whatever the counter says.
    progress = 0;
  } else {
    progress = share;
    if (progress >= 1) {
      SetText(milestone, kClaimText);
      SetColor(progessBar, barReachedColor);
    }
  }
  if (progessBar) progessBar->fillAmount = share;
  ShowClaimable();
}

void AchievementCard::ShowClaimable() {
  // Compares the integers rather than progress, so float rounding of large counters cannot open a
  // claim one short of the milestone.
  rewardAvailable = !AtMaxLevel() && TrackedValue() >= nextMilestone;
  SetColor(crystal, rewardAvailable ? crystalColor : crystalDimmedColor);
  SetColor(reward, rewardAvailable ? rewardColor : rewardDimmedColor);
  if (collectButton) {
    if (auto* button = collectButton->GetComponent<ui::Button>()) button->interactable = rewardAvailable;
  }
}

// Hides the claim controls but never shows them again; no other method of this class turns them
// back on, so a card that has reached its highest level stays closed.
void AchievementCard::CheckMaxLevel() {
  if (!AtMaxLevel()) return;
  SetText(milestone, kCompletedText);
  if (progessBar) SetShown(progessBar->Object().Parent(), false);
  SetShown(collectButton, false);
  SetShown(crystal, false);
  SetShown(reward, false);
}

// Claims one level at a time. ShowLevel works out rewardAvailable again at the end, so a counter
// of 300 on a 100 x 1.5 card can claim at 100 and again at 250, then waits for 400.
void AchievementCard::CollectReward() {
  if (!rewardAvailable) return;  // a second press in the same frame, or code pressing it
  rewardAvailable = false;
  GameTrace::Report("achievementClaim", {{"card", cardID}, {"crystals", nextReward}});
  card_level = SaturatingAdd(card_level, 1);
  ShowCardColor();

  // nextReward still holds the reward of the level just completed; ShowLevel replaces it, so the
  // payment and the crystal animation must come before that call.
  D::totalCrystal = SaturatingAdd(D::totalCrystal, nextReward);
  if (cardID >= 0) {
    auto& levels = D::achievementArray;
    // A profile stored with fewer cards grows to fit this one, and the cards in between start at
    // level 0.
    if (levels.size() <= static_cast<size_t>(cardID)) levels.resize(static_cast<size_t>(cardID) + 1, 0);
    levels[static_cast<size_t>(cardID)] = card_level;
  }
  // Saved only after both the crystals and the level are in the profile, so the file never holds
  // this payment without its level.
  if (dataMgr) {
    dataMgr->SaveData();
  } else {
    // The profile is class-wide: any manager writes the same file.
    const DataManagerScript anyManager;
    SaveSystem::SavePlayer(anyManager);
  }
  if (mainMenuMgr) {
    mainMenuMgr->TweenCrystalValue(static_cast<float>(D::totalCrystal - nextReward),
                                   static_cast<float>(D::totalCrystal));
  }

  if (isUnlock) {
    SetShown(crystal, false);
    SetShown(reward, false);
    SetShown(collectButton, false);
    progress = 0;
    CheckMaxLevel();
  } else {
    if (collectFXOverlay) {
      collectFXOverlay->Object().SetActive(true);
      // A claim right after another restarts the flash instead of letting the first one's end
      // hide the second.
      TweenEngine* tweens = Engine().tweens;
      tweens->Cancel(alphaTween1);
      tweens->Cancel(alphaTween2);
      alphaTween1 = tweens->Alpha(*collectFXOverlay, 1.0f, 0.05f).Ease(Ease::OutSine).Id();
      // The delay equals the length of the fade-in, so the two tweens run one after the other
      // instead of pulling at the same alpha. The overlay is switched off about 0.25 seconds after
      // the claim.
      alphaTween2 =
          tweens->Alpha(*collectFXOverlay, 0.0f, 0.2f).Delay(0.05f).OnComplete([this] { DisableCollectFX(); }).Id();
    }
    ShowLevel();
    return;
  }
  ShowClaimable();
}

void AchievementCard::DisableCollectFX() {
  if (collectFXOverlay) collectFXOverlay->Object().SetActive(false);
}

// cardImage is not declared because null is a valid value for it: ShowCardColor then colours the
// image on the card's own object.
void AchievementCard::DeclareReferences(References& r) const {
  r.Required("title", title);
  r.Required("milestone", milestone);
  r.Required("reward", reward);
  r.Required("collectButton", collectButton);
  r.Required("progessBar", progessBar);
  r.Required("crystal", crystal);
  r.Required("dataMgr", dataMgr);
  r.Required("mainMenuMgr", mainMenuMgr);
  r.Required("collectFXOverlay", collectFXOverlay);
  r.Required("cardLevelDisplay", cardLevelDisplay);
}

}  // namespace iaido
