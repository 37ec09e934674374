/*
 * Replaces the scheduled reminders with a fresh set the first time the component is enabled,
 * choosing each one's hour by time of day and weekday.
 */
#include "game/menu/MobileNotificationScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace iaido {

int MobileNotificationScript::OffsetHours(const content::ReminderDef& r, const LocalDateTime& now) {
  int offset = now.hour < kEveningHour ? r.hoursBeforeEvening : r.hoursInEvening;
  const auto& days = r.overrideDays;
  // A listed weekday overrides the evening choice above, whatever the hour.
  if (std::find(days.begin(), days.end(), now.DayOfWeek()) != days.end()) offset = r.overrideHours;
  return offset;
}

void MobileNotificationScript::OnEnable() {
  if (scheduled_) return;
  scheduled_ = true;
  ScheduleNotifications();
}

void MobileNotificationScript::ScheduleNotifications() {
  NotificationService& service = *Engine().services->notifications;
  const LocalClock& clock = *Engine().services->localClock;
  // The day's hour is read once: every reminder counts from the same start of today.
  const int startHour = clock.Now().hour;
  // Clearing first keeps reminders from an earlier run from being sent twice.
  service.CancelAll();
  service.RegisterChannel(reminders.channel);
  for (size_t i = 0; i < reminders.reminders.size(); ++i) {
    const content::ReminderDef& r = reminders.reminders[i];
    const LocalDateTime now = clock.Now();
    // Offsets count from midnight but the current minutes stay: at 14:20, offset 20 gives 20:20
    // today and 44 gives 20:20 tomorrow.
    const LocalDateTime fire = now.AddHours(OffsetHours(r, now) - startHour);
    // An offset equal to the current hour lands exactly on now and is skipped too.
    if (fire.WallSeconds() <= now.WallSeconds()) {
      Log::Info("notifications: reminder " + std::to_string(i + 1) + " left out: its time " + fire.ToString() +
                " is not in the future");
      continue;
    }
    Notification n;
    n.title = r.title;
    n.text = r.text;
    n.smallIcon = reminders.smallIcon;
    n.largeIcon = reminders.largeIcon;
    n.fireTime = fire;
    service.Send(n, reminders.channel.id);
  }
}

}  // namespace iaido
