#pragma once
// The achievement screen's cards, built from content/achievements.json into the menu's
// achievementCardsObject: each card is a child of it with its AchievementCard, and its claim
// button is named "CollectReward:<cardID>". A CardColumn on that object stacks the children top
// down in sibling order, so the menu's sort shows at once.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/content/AchievementsDef.h"
#include "game/content/Layout.h"
#include "game/content/Palette.h"

namespace iaido {
class AchievementCard;
class DataManagerScript;
class MainMenuManager;
}  // namespace iaido

namespace iaido::scenes {

// Stacks its object's children from the top, one step apart in sibling order, and makes the
// object as tall as the stack (the content of a scrolling list grows with its cards).
class CardColumn : public Component {
 public:
  float top = 0;   // space above the first child
  float step = 0;  // from one child's top to the next one's
  void Arrange();

 protected:
  void OnFrame() override;

 private:
  uint64_t arrangedVersion_ = 0;
};

// achievements.json of a content folder, read once per process and folder.
std::shared_ptr<const content::AchievementsDef> AchievementsFrom(const std::string& contentDir);

// A scrolling list on `panel`, placed by "achievementUi/list", with its heading; returns the
// list's content object, the one the cards go into (the menu's achievementCardsObject).
SceneObject& BuildAchievementList(Scene& scene, const content::AchievementsDef& def, const content::Palette& p,
                                  const content::Layout& layout, SceneObject& panel);

// One card per content entry, in content order, as children of cardsObject (which gets a
// CardColumn). The cards are not set up: the menu's SetupAchievements does that once the profile
// is loaded. Returns them in the same order (the menu's achievementArray).
std::vector<AchievementCard*> BuildAchievementCards(Scene& scene, const content::AchievementsDef& def,
                                                    const content::Palette& p, const content::Layout& layout,
                                                    SceneObject& cardsObject, MainMenuManager* menu,
                                                    DataManagerScript* data);

}  // namespace iaido::scenes
