// The reminders over a recording service: what is sent, in which order, and when each is due
// from a given local time, including the days that bring a reminder forward and a reminder whose
// time has already come.

#include "game/menu/MobileNotificationScript.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/services/FakeServices.h"
#include "game/content/ReminderContent.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

LocalDateTime At(int y, int mo, int d, int h, int mi) { return LocalDateTime{y, mo, d, h, mi, 0}; }

class Reminders : public ::testing::Test {
 protected:
  testing::BattleTestWorld world;
  FakeServices services;
  MobileNotificationScript* script = nullptr;

  void SetUp() override { world.context.services = &services.Get(); }
  // A fresh component, as each load of the game scene makes, started at local time `now`.
  void StartAt(LocalDateTime now) {
    services.clock.now = now;
    SceneObject& o = world.scene->CreateObject("Notifications");
    script = &o.AddComponent<MobileNotificationScript>();
    script->reminders = content::LoadReminderContent(IAIDO_SOURCE_DIR "/content");
    world.scene->EndBuild();
  }
  std::vector<std::string> FireTimes() const {
    std::vector<std::string> out;
    for (const auto& s : services.notifications.sent) out.push_back(s.notification.fireTime.ToString());
    return out;
  }
};

TEST_F(Reminders, SendsTheChannelAndFourRemindersAfterCancellingTheOldOnes) {
  services.notifications.sent.push_back({Notification{"old", "old", "", "", {}}, "channel_id"});
  StartAt(At(2026, 12, 21, 10, 15));
  const std::vector<std::string> order = {"CancelAll", "RegisterChannel", "Send", "Send", "Send", "Send"};
  EXPECT_EQ(services.notifications.calls, order);
  ASSERT_EQ(services.notifications.channels.size(), 1u);
  const NotificationChannel& c = services.notifications.channels[0];
  EXPECT_EQ(c.id, "channel_id");
  EXPECT_EQ(c.name, "Default Channel");
  EXPECT_EQ(c.description, "Generic notifications");
  EXPECT_EQ(c.importance, 3);
  EXPECT_FALSE(c.canBypassDoNotDisturb || c.canShowBadge || c.enableLights || c.enableVibration);

  struct Text {
    const char* title;
    const char* text;
  };
  const Text texts[] = {{"Battlefield Awaits, Samurai!", "Come take your legend further."},
                        {"Hey there, Samurai!", "How about a quick battle session?"},
                        {"Hey Samurai!", "How about a quick battle session?"},
                        {"Hey Samurai!", "How about a quick battle session?"}};
  ASSERT_EQ(services.notifications.sent.size(), 4u) << "the old one is gone";
  for (size_t i = 0; i < 4; ++i) {
    const auto& s = services.notifications.sent[i];
    EXPECT_EQ(s.channelId, "channel_id");
    EXPECT_EQ(s.notification.title, texts[i].title) << i;
    EXPECT_EQ(s.notification.text, texts[i].text) << i;
    EXPECT_EQ(s.notification.smallIcon, "icon_1");
    EXPECT_EQ(s.notification.largeIcon, "icon_0");
  }
}

TEST_F(Reminders, FireTimesAtTheExampleMoments) {
  struct Case {
    LocalDateTime now;
    std::vector<std::string> expected;  // the reminders sent, in order
  };
  const Case cases[] = {
      // Monday morning: tonight, Wednesday night, next Monday night, thirty days on.
      {At(2026, 12, 21, 10, 15),
       {"2026-12-21 23:15:00", "2026-12-23 23:15:00", "2026-12-28 23:15:00", "2027-01-20 23:15:00"}},
      // Monday evening: tomorrow at 19, Thursday at 19, in 8 and in 31 days at 19.
      {At(2026, 12, 21, 18, 40),
       {"2026-12-22 19:40:00", "2026-12-24 19:40:00", "2026-12-29 19:40:00", "2027-01-21 19:40:00"}},
      // Friday evening: the first comes tonight; the second has no override on a Friday.
      {At(2026, 12, 25, 18, 40),
       {"2026-12-25 23:40:00", "2026-12-28 19:40:00", "2027-01-02 19:40:00", "2027-01-25 19:40:00"}},
      // Thursday 23:30: the first would be due this very moment and is left out.
      {At(2026, 12, 24, 23, 30), {"2026-12-26 23:30:00", "2027-01-01 19:30:00", "2027-01-24 19:30:00"}},
  };
  for (const Case& c : cases) {
    world.scene = std::make_unique<Scene>(world.context, 1, "reload");
    StartAt(c.now);
    EXPECT_EQ(FireTimes(), c.expected) << c.now.ToString();
  }
}

// Reminder 1 is tonight at 23 on Thursday, Friday and Saturday, reminder 2 in two days at 23 on
// Tuesday, Wednesday and Thursday, whatever the hour; before 17:00 that is their usual time.
TEST_F(Reminders, OverrideDaysBringTheFirstTwoForward) {
  const content::ReminderContent content = content::LoadReminderContent(IAIDO_SOURCE_DIR "/content");
  ASSERT_EQ(content.reminders.size(), 4u);
  for (int day = 0; day < 7; ++day) {
    for (int hour : {0, 9, 16, 17, 20, 22}) {
      const LocalDateTime now = At(2026, 12, 20 + day, hour, 5);  // 2026-12-20 is a Sunday
      const LocalDateTime::Weekday w = now.DayOfWeek();
      ASSERT_EQ(static_cast<int>(w), day);
      const bool evening = hour >= 17;
      const bool thuToSat = w == LocalDateTime::Thursday || w == LocalDateTime::Friday || w == LocalDateTime::Saturday;
      const bool tueToThu =
          w == LocalDateTime::Tuesday || w == LocalDateTime::Wednesday || w == LocalDateTime::Thursday;
      EXPECT_EQ(MobileNotificationScript::OffsetHours(content.reminders[0], now), evening && !thuToSat ? 43 : 23)
          << now.ToString();
      EXPECT_EQ(MobileNotificationScript::OffsetHours(content.reminders[1], now), evening && !tueToThu ? 91 : 71)
          << now.ToString();
      EXPECT_EQ(MobileNotificationScript::OffsetHours(content.reminders[2], now), evening ? 211 : 191);
      EXPECT_EQ(MobileNotificationScript::OffsetHours(content.reminders[3], now), evening ? 763 : 743);
    }
  }
}

TEST_F(Reminders, ScheduledOncePerComponentNotOnEveryEnable) {
  StartAt(At(2026, 12, 21, 10, 15));
  ASSERT_EQ(services.notifications.cancelAllCalls, 1);
  script->Object().SetActive(false);
  services.clock.now = At(2026, 12, 22, 10, 15);
  script->Object().SetActive(true);
  world.Frame();
  EXPECT_EQ(services.notifications.cancelAllCalls, 1);
  EXPECT_EQ(FireTimes().front(), "2026-12-21 23:15:00");
}

TEST_F(Reminders, APlatformWithoutNotificationsGetsNone) {
  services.Get().notifications = &NullNotifications();
  StartAt(At(2026, 12, 21, 10, 15));
  EXPECT_TRUE(services.notifications.calls.empty()) << "the reminders go to the platform's service, none here";
}

}  // namespace
}  // namespace iaido
