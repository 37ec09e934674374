#pragma once
// The local reminders. When first enabled it cancels every notification of the app, registers
// the channel and sends the reminders of content/notifications.json, each set a number of hours
// counted from the start of today (the present minutes kept): one number before 17:00, another
// from 17:00 on, a third on the reminder's own days of the week. Every start of the component
// pushes all reminders forward from that moment.
//
// A reminder whose time would not be in the future is left out (logged): 23:30 on a Thursday
// gives the first reminder "tonight at 23:30", which a phone would raise at once.

#include "engine/scene/Component.h"
#include "game/content/ReminderContent.h"

namespace iaido {

class MobileNotificationScript : public Component {
 public:
  // Reminders are set for evening hours from this hour of the day on.
  static constexpr int kEveningHour = 17;

  content::ReminderContent reminders;  // set by the scene

  // Replaces every pending notification with the reminders (as when first enabled).
  void ScheduleNotifications();

  // The hours ahead of the start of today that reminder `r` is set for at local time `now`.
  static int OffsetHours(const content::ReminderDef& r, const LocalDateTime& now);

 protected:
  void OnEnable() override;

 private:
  bool scheduled_ = false;
};

}  // namespace iaido
