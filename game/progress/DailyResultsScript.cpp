/*
 * Closes a daily run: collects its figures, enters them in the daily records and fills the results
 * screen. ShowResults comes first, since sharing and closing do nothing until the screen is
 * active. The outcome is also left in DailyRun's statics for code outside this screen. Closing
 * clears the run's date and loads the game scene, after which further presses are ignored.
 */
#include "game/progress/DailyResultsScript.h"

#include "engine/app/SceneManager.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/GameManager.h"
#include "game/progress/DailyRun.h"

namespace iaido {

namespace {

constexpr int kGameScene = 1;

void SetLabel(ui::TextLabel* label, const std::string& text) { label->text = text; }

// Null while a replay is being viewed as well as when there is no replay service, so callers need
// just one check.
ReplayService* Replays(const EngineContext& engine) {
  Services* s = engine.services;
  return !s->viewing ? s->replays : nullptr;
}

}  // namespace

bool DailyResultsScript::Shown() const { return screen->ActiveSelf(); }

void DailyResultsScript::DeclareReferences(References& r) const {
  r.Required("screen", screen);
  r.Required("shareButton", shareButton);
  r.Required("dateText", dateText);
  r.Required("lpText", lpText);
  r.Required("killsText", killsText);
  r.Required("streakText", streakText);
  r.Required("bestText", bestText);
  r.Required("noteText", noteText);
}

void DailyResultsScript::ShowResults(const GameManager& gm) {
  DailyResult result;
  result.lp = GameManager::lpScore;
  result.kills = GameManager::killCount;
  result.perfectStreak = gm.maxPerfectCount;
  result.frames = Engine().clock->FrameCount();
  const std::string& date = DailyRun::date;
  // A replay being watched records nothing: it is somebody's run, played again.
  const bool watched = Engine().services->viewing != nullptr;
  bool best = false;
  // Starts as this run's own result, so the best line has something to show even for a watched
  // replay, which skips the records.
  std::optional<DailyResult> dayBest = result;
  if (!watched) {
    // Recording comes before loading, so the best read back already includes this run.
    best = DailyRecords::Record(*Engine().files, date, result);
    dayBest = DailyRecords::Load(*Engine().files).Best(date);
    // The date can be absent from the file, for instance when writing it failed; this run then
    // stands in as the best, and the dereference below stays valid.
    if (!dayBest) dayBest = result;
  }
  DailyRun::finished = result;
  DailyRun::finishedIsBest = best;
  GameTrace::Report("dailyEnd", {{"lp", result.lp}, {"kills", result.kills}});

  using content::Fill;
  using content::Grouped;
  SetLabel(dateText, Fill(captions.resultsDate, {{"date", date}}));
  SetLabel(lpText, Fill(captions.resultsLP, {{"lp", Grouped(result.lp)}}));
  SetLabel(killsText, Fill(captions.resultsKills, {{"kills", Grouped(result.kills)}}));
  SetLabel(streakText, Fill(captions.resultsStreak, {{"streak", std::to_string(result.perfectStreak)}}));
  SetLabel(bestText, Fill(captions.resultsBest, {{"lp", Grouped(dayBest->lp)}}));
  SetLabel(noteText, best ? captions.resultsNewBest : "");
  shareButton->SetActive(!watched);
  screen->SetActive(true);
}

void DailyResultsScript::ShareDaily() {
  if (!Shown() || leaving_) return;
  GameTrace::Report("shareDaily");
  ReplayService* replays = Replays(Engine());
  if (replays && replays->CanShareDaily()) {
    replays->ShareDaily();
    return;
  }
  // Nowhere to hand the file on (the desktop): say where it is kept.
  SetLabel(noteText, content::Fill(captions.shared, {{"file", "replay-daily.rpl"}}));
}

void DailyResultsScript::CloseDailyResults() {
  if (!Shown() || leaving_) return;
  // Set before the load is requested, so a second press cannot request it again and a late Share
  // does nothing.
  leaving_ = true;
  // Out of the daily run: the game scene comes back as the ordinary game, its profile read
  // again from the files the daily run never wrote.
  DailyRun::date.clear();
  // Whatever time scale the run ended with is not carried into the loaded scene.
  Engine().clock->SetTimeScale(1);
  Engine().scenes->LoadScene(kGameScene);
}

}  // namespace iaido
