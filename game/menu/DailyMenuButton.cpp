/*
 * Fills the daily button's labels each time it is enabled and requests the day's run on a click.
 * OnEnable reads the date once and looks up both the best run and the streak with it, so the
 * labels agree on the day.
 */
#include "game/menu/DailyMenuButton.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/References.h"
#include "engine/services/Services.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/progress/DailyRun.h"

namespace iaido {

std::string DailyMenuButton::Today(const EngineContext& engine) {
  return DailyRun::DateOf(engine.services->localClock->Now());
}

void DailyMenuButton::OnEnable() {
  const std::string today = Today(Engine());
  dateText->text = today;
  const DailyRecords records = DailyRecords::Load(*Engine().files);
  const std::optional<DailyResult> best = records.Best(today);
  const int streak = records.Streak(today);
  using content::Fill;
  bestText->text = best ? Fill(captions.bestToday, {{"lp", content::Grouped(best->lp)}}) : captions.noRunToday;
  // A streak of 0 clears the label, 1 has a caption of its own, and 2 or more fills in the number.
  streakText->text = streak == 0   ? std::string()
                     : streak == 1 ? captions.streakOne
                                   : Fill(captions.streakMany, {{"days", std::to_string(streak)}});
}

void DailyMenuButton::DeclareReferences(References& r) const {
  r.Required("dateText", dateText);
  r.Required("bestText", bestText);
  r.Required("streakText", streakText);
}

void DailyMenuButton::StartDaily() {
  Services* s = Engine().services;
  if (s->viewing) return;
  // The date is read anew, so a click after midnight reports the new day even if the label still
  // shows the old one.
  GameTrace::Report("dailyRequested", {{"date", Today(Engine())}});
  s->replays->StartDaily();
}

}  // namespace iaido
