#pragma once
// The daily run's results: the run's LP, kills and best perfect streak beside the date's best,
// "Share" where the platform can hand the replay on, and MENU, which leaves the daily run for the
// ordinary game. Showing it records the run in the daily records (DailyRecords) and marks it
// finished for the platform, which keeps its replay when it is the date's best.

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/content/DailyContent.h"

namespace iaido {

class GameManager;
namespace ui {
class TextLabel;
}

class DailyResultsScript : public Component {
 public:
  content::DailyContent captions;
  SceneObject* screen = nullptr;  // hidden until the run ends
  SceneObject* shareButton = nullptr;
  ui::TextLabel* dateText = nullptr;
  ui::TextLabel* lpText = nullptr;
  ui::TextLabel* killsText = nullptr;
  ui::TextLabel* streakText = nullptr;
  ui::TextLabel* bestText = nullptr;
  ui::TextLabel* noteText = nullptr;  // "New best today!", or what Share did

  // The run has ended (after its closing sequence): records it and shows the screen.
  void ShowResults(const GameManager& gm);
  void ShareDaily();
  void CloseDailyResults();
  bool Shown() const;
  void DeclareReferences(References& refs) const override;

 private:
  bool leaving_ = false;
};

}  // namespace iaido
