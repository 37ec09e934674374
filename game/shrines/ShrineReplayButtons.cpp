/*
 * Decides which of two replay buttons are visible and where they stand, by matching the kept
 * replays to the shrine list by LP. Refresh does this whenever the component is enabled; a press
 * goes through Watch, which asks the service again before playing.
 */
#include "game/shrines/ShrineReplayButtons.h"

#include <algorithm>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTrace.h"
#include "game/Show.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

// Gives null while the viewing flag is set, which hides both buttons on a refresh and makes a
// press do nothing.
ReplayService* Replays(const EngineContext& engine) {
  Services* s = engine.services;
  return !s->viewing ? s->replays : nullptr;
}

bool SameRun(const KeptReplayInfo& a, const KeptReplayInfo& b) { return a.lp == b.lp && a.kills == b.kills; }

// The replay is checked again at the press, because it may have changed since the last Refresh.
void Watch(ReplayService* replays, KeptReplay which, const char* name) {
  if (!replays || !replays->Kept(which).watchable) return;
  GameTrace::Report("watchReplay", {{"replay", std::string(name)}});
  replays->Watch(which);
}

}  // namespace

void ShrineReplayButtons::Refresh() {
  ReplayService* replays = Replays(Engine());
  const auto& shrines = DataManagerScript::shrineList;
  KeptReplayInfo best, last;
  if (replays && !shrines.empty()) {
    best = replays->Kept(KeptReplay::BestRun);
    last = replays->Kept(KeptReplay::LastRun);
  }
  // The front entry is the best shrine, as the list is kept in falling order of LP.
  const bool bestShown = best.watchable && best.lp == shrines.front().shrineLP;
  // The search stops at the stands on show: a last run whose LP matches only the twelfth shrine
  // gets no button.
  const size_t shown = std::min<size_t>(shrines.size(), kGalleryStands);
  const bool lastOnStand = std::any_of(shrines.begin(), shrines.begin() + static_cast<std::ptrdiff_t>(shown),
                                       [&](const Shrine& s) { return s.shrineLP == last.lp; });
  // The last run that is also the best has one button.
  const bool lastShown = last.watchable && lastOnStand && !(bestShown && SameRun(best, last));
  Show(bestButton, bestShown);
  Show(lastButton, lastShown);
  const bool both = bestShown && lastShown;
  auto place = [](SceneObject* o, Vec2 at) {
    if (auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr) rect->anchoredPosition = at;
  };
  place(bestButton, both ? bestAt : aloneAt);
  place(lastButton, both ? lastAt : aloneAt);
}

void ShrineReplayButtons::WatchBestReplay() { Watch(Replays(Engine()), KeptReplay::BestRun, "best"); }

void ShrineReplayButtons::WatchLastReplay() { Watch(Replays(Engine()), KeptReplay::LastRun, "last"); }

void ShrineReplayButtons::DeclareReferences(References& r) const {
  r.Required("bestButton", bestButton);
  r.Required("lastButton", lastButton);
}

}  // namespace iaido
