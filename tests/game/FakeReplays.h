#pragma once
// A ReplayService whose kept replays the test sets, noting what the game asked of it, and a
// ReplayViewing that only says a playback is on.

#include <optional>
#include <vector>

#include "engine/services/Services.h"

namespace iaido::testing {

struct FakeReplays : ReplayService {
  KeptReplayInfo last, best;
  bool exportable = false;
  std::vector<KeptReplay> watched, exported;
  KeptReplayInfo Kept(KeptReplay which) override { return which == KeptReplay::BestRun ? best : last; }
  void Watch(KeptReplay which) override { watched.push_back(which); }
  bool CanExport() const override { return exportable; }
  void Export(KeptReplay which) override { exported.push_back(which); }
};

struct FakeViewing : ReplayViewing {
  bool Fast() const override { return false; }
  void SetFast(bool) override {}
  void SkipToEnd() override {}
  bool Ended() const override { return false; }
  float Progress() const override { return 0; }
  void Leave() override {}
  bool TakeTouch(float&, float&) override { return false; }
};

}  // namespace iaido::testing
