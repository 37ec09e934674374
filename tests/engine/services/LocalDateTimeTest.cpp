/*
 * Checks calendar arithmetic on local wall time, and one lifetime rule of the fake advertisement
 * service. The date tests run tables of cases through DayOfWeek, AddHours and the conversion to
 * wall seconds and back. The last test replaces an advertisement from inside its own reward
 * callback, so the caller must not use the object once the callback returns.
 */
#include <gtest/gtest.h>

#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"

namespace iaido {
namespace {

LocalDateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) { return LocalDateTime{y, mo, d, h, mi, s}; }

TEST(LocalDateTime, DayOfWeek) {
  struct Case {
    LocalDateTime date;
    LocalDateTime::Weekday expected;
  };
  const Case cases[] = {
      {At(1970, 1, 1, 0), LocalDateTime::Thursday},     {At(2000, 2, 29, 12), LocalDateTime::Tuesday},
      {At(2026, 12, 21, 10), LocalDateTime::Monday},    {At(2026, 12, 27, 23), LocalDateTime::Sunday},
      {At(1969, 12, 31, 23), LocalDateTime::Wednesday}, {At(2100, 3, 1, 0), LocalDateTime::Monday},
  };
  for (const auto& c : cases) EXPECT_EQ(c.date.DayOfWeek(), c.expected) << c.date.ToString();
}

TEST(LocalDateTime, AddingHoursCrossesDaysMonthsAndYears) {
  struct Case {
    LocalDateTime start;
    int64_t hours;
    LocalDateTime expected;
  };
  // The third case adds 733 hours, which is 30 days and 13 hours, so 10:15 on 21 December becomes
  // 23:15 on 20 January.
  const Case cases[] = {
      // Reminder offsets from a Monday morning and evening.
      {At(2026, 12, 21, 10, 15), 23 - 10, At(2026, 12, 21, 23, 15)},
      {At(2026, 12, 21, 18, 40), 43 - 18, At(2026, 12, 22, 19, 40)},
      {At(2026, 12, 21, 10, 15), 743 - 10, At(2027, 1, 20, 23, 15)},
      {At(2024, 2, 28, 20), 5, At(2024, 2, 29, 1)},  // leap day
      {At(2023, 2, 28, 20), 5, At(2023, 3, 1, 1)},
      {At(2026, 12, 31, 23, 30), 1, At(2027, 1, 1, 0, 30)},
      {At(2026, 3, 1, 0, 0, 5), -1, At(2026, 2, 28, 23, 0, 5)},
      {At(2026, 12, 24, 23, 30), 0, At(2026, 12, 24, 23, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start.ToString() + " + " + std::to_string(c.hours) + " h");
    EXPECT_EQ(c.start.AddHours(c.hours), c.expected) << c.start.AddHours(c.hours).ToString();
    EXPECT_EQ(LocalDateTime::FromWallSeconds(c.start.WallSeconds()), c.start);
  }
}

TEST(FakeServices, AnAdvertisementReplacedInsideItsRewardCallbackIsNotTouchedAfterwards) {
  FakeServices fakes;
  std::unique_ptr<RewardedAd> current = fakes.ads.CreateRewardedAd("unit");
  int rewards = 0;
  current->onEarnedReward = [&](const RewardedAd::Reward&) {
    ++rewards;
    current = fakes.ads.CreateRewardedAd("unit");  // frees the advertisement being called
  };
  // Latest is still the first advertisement here; the second one is made only when the reward
  // callback runs.
  fakes.ads.Latest()->FinishLoad();
  current->Show();
  fakes.ads.Latest()->EarnReward();
  EXPECT_EQ(rewards, 1);
  // Both creations stay counted, though the first advertisement has already been freed.
  EXPECT_EQ(fakes.ads.created.size(), 2u);
}

}  // namespace
}  // namespace iaido
