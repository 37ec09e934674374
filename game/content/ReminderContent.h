#pragma once
// The local reminders (content/notifications.json): the channel they are posted on, the icons,
// and the four reminders with their titles, texts and the hours ahead each is set for.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Services.h"

namespace iaido::content {

struct ReminderDef {
  std::string title, text;
  // Hours counted from the start of today (the present minutes and seconds kept): 23 is tonight
  // at 23 o'clock. `hoursBeforeEvening` when the reminders are set before 17:00,
  // `hoursInEvening` from 17:00 on.
  int hoursBeforeEvening = 0;
  int hoursInEvening = 0;
  // On these days the reminder is set `overrideHours` ahead instead, whatever the hour.
  std::vector<LocalDateTime::Weekday> overrideDays;
  int overrideHours = 0;
};

struct ReminderContent {
  static constexpr size_t kMaxReminders = 16;
  // The longest a reminder may be set ahead: a year.
  static constexpr int kMaxHours = 24 * 366;
  NotificationChannel channel;
  std::string smallIcon, largeIcon;
  std::vector<ReminderDef> reminders;  // in the order they are sent
};

ReminderContent ParseReminderContent(const nlohmann::json& j, std::string_view file);
// Reads notifications.json from a content folder; throws ContentError on a bad file.
ReminderContent LoadReminderContent(const std::string& contentDir);

}  // namespace iaido::content
