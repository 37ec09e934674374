#include "game/progress/AchievementCard.h"

namespace iaido {

// The cards are being built.
void AchievementCard::SetupCard() {}
void AchievementCard::CollectReward() {}
void AchievementCard::CheckMaxLevel() {}
void AchievementCard::DisableCollectFX() {}

}  // namespace iaido
