#pragma once
// The menu's DAILY button: the day's date under its caption and, beside it, the day's best daily
// run and the days in a row with a daily run played (read from the daily records each time the
// menu shows). Its click asks the platform for the day's run (StartDaily).

#include "engine/scene/Component.h"
#include "game/content/DailyContent.h"

namespace iaido {

namespace ui {
class TextLabel;
}

class DailyMenuButton : public Component {
 public:
  content::DailyContent captions;
  ui::TextLabel* dateText = nullptr;
  ui::TextLabel* bestText = nullptr;
  ui::TextLabel* streakText = nullptr;

  void StartDaily();
  // Today's date by the local clock ("YYYY-MM-DD"; the harness's default moment without one).
  static std::string Today(const EngineContext& engine);
  void DeclareReferences(References& refs) const override;

 protected:
  void OnEnable() override;
};

}  // namespace iaido
