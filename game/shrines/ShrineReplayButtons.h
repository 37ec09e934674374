#pragma once
// The gallery's way to the kept replays: "Watch" beside the best shrine plays the best run, and
// a second "Watch" plays the last run while its shrine is among the ten shown. Each shows only
// while the platform keeps that replay, watchable, and the run it holds is the shrine's (by LP).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace iaido {

class References;

class ShrineReplayButtons : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kGalleryStands = 10;
  SceneObject* bestButton = nullptr;  // "WatchBestReplay"
  SceneObject* lastButton = nullptr;  // "WatchLastReplay"
  // Where each stands beside the other, and where one alone stands (anchored positions).
  Vec2 bestAt, lastAt, aloneAt;

  void WatchBestReplay();
  void WatchLastReplay();
  // Shows or hides both for the shrine list and kept replays as they are now.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace iaido
