/*
 * Reads the notification channel, the two icon names and the list of reminders into plain data;
 * nothing is scheduled here. Each nested object gets its own reader, closed before the next one
 * starts, so an unknown key is reported at the level where it stands. Reminders keep the order of
 * the file.
 */
#include "game/content/ReminderContent.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {

// Days are written as full English names, so the file does not depend on the numbers behind the
// Weekday values.
LocalDateTime::Weekday ParseDay(const nlohmann::json& j, std::string_view file, const std::string& at) {
  using W = LocalDateTime::Weekday;
  return JsonValueReader(file).Choice<W>(j, at,
                                         {{"Sunday", W::Sunday},
                                          {"Monday", W::Monday},
                                          {"Tuesday", W::Tuesday},
                                          {"Wednesday", W::Wednesday},
                                          {"Thursday", W::Thursday},
                                          {"Friday", W::Friday},
                                          {"Saturday", W::Saturday}});
}

}  // namespace

ReminderContent ParseReminderContent(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  ReminderContent c;
  {
    JsonObjectReader ch(r.Object("channel"), file, "/channel");
    c.channel.id = ch.String("id");
    // An empty string passes as a string, so the id needs this extra test. The name, the
    // description and the icons have none and may be empty.
    if (c.channel.id.empty()) ch.Fail("id", "a channel id (not empty)");
    c.channel.name = ch.String("name");
    c.channel.description = ch.String("description");
    c.channel.importance = ch.Int("importance", 0, 5);
    ch.Finish();
  }
  c.smallIcon = r.String("smallIcon");
  c.largeIcon = r.String("largeIcon");
  // The list may hold up to kMaxReminders entries, and an empty list is accepted.
  const nlohmann::json& list = r.Array("reminders", ReminderContent::kMaxReminders);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/reminders/" + std::to_string(i);
    JsonObjectReader e(list[i], file, at);
    ReminderDef d;
    d.title = e.String("title");
    d.text = e.String("text");
    // The hours may run past midnight: 43 is 24 + 19, tomorrow at 19 o'clock. The minimum of 1
    // keeps out the 0 that an unset field holds.
    d.hoursBeforeEvening = e.Int("hoursBeforeEvening", 1, ReminderContent::kMaxHours);
    d.hoursInEvening = e.Int("hoursInEvening", 1, ReminderContent::kMaxHours);
    // "overrideHours" is read only when the days are present. Written alone it stays unread, and
    // Finish reports it.
    if (e.Has("overrideDays")) {
      const nlohmann::json& days = e.Array("overrideDays", 7);
      // Up to seven days are taken in file order, and a day named twice is stored twice.
      for (size_t k = 0; k < days.size(); ++k)
        d.overrideDays.push_back(ParseDay(days[k], file, at + "/overrideDays/" + std::to_string(k)));
      d.overrideHours = e.Int("overrideHours", 1, ReminderContent::kMaxHours);
    }
    e.Finish();
    c.reminders.push_back(std::move(d));
  }
  r.Finish();
  return c;
}

ReminderContent LoadReminderContent(const std::string& contentDir) {
  const std::string file = contentDir + "/notifications.json";
  return ParseReminderContent(ReadContentFile(file), file);
}

}  // namespace iaido::content
