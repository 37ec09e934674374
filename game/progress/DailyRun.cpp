/*
 * Derives a daily run's seed from its date and keeps the best result of each date in a JSON file.
 * Dates are fixed-width text, so comparing them as strings also orders them in time, and the
 * sorted list depends on that. Record loads the file, enters the result and writes the file back
 * only if the result became the date's best. A file that cannot be used yields an empty list, with
 * the reason logged.
 */
#include "game/progress/DailyRun.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "engine/services/Services.h"

namespace iaido {

namespace {

// Accepts exactly four, two and two digits with dashes between, so "2024-2-03" fails. out is
// written only on success.
bool ParseDate(std::string_view text, LocalDateTime& out) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  auto number = [&text](size_t at, size_t length) {
    int n = 0;
    for (size_t i = at; i < at + length; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  LocalDateTime t;
  t.year = number(0, 4);
  t.month = number(5, 2);
  t.day = number(8, 2);
  // Noon leaves half a day on either side, so a step of 24 hours in DayBefore lands well inside
  // the neighbouring date.
  t.hour = 12;
  if (t.month < 1 || t.month > 12 || t.day < 1) return false;
  // A day past the month's end (February 30th) comes back as another date.
  if (!(LocalDateTime::FromWallSeconds(t.WallSeconds()) == t)) return false;
  out = t;
  return true;
}

// LP decides first, then kills, then the perfect streak; with all three equal, fewer frames win.
// Two identical results are not better than each other, so the earlier one stays.
bool Better(const DailyResult& a, const DailyResult& b) {
  if (a.lp != b.lp) return a.lp > b.lp;
  if (a.kills != b.kills) return a.kills > b.kills;
  if (a.perfectStreak != b.perfectStreak) return a.perfectStreak > b.perfectStreak;
  return a.frames < b.frames;
}

// Renames the bad file to the first free numbered name, so the next save does not overwrite its
// contents and earlier copies are kept too. With all 999 names taken it only logs.
void SetAside(FileStore& files, std::string_view name, const std::string& reason) {
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = std::string(name) + ".damaged-" + std::to_string(n);
    if (files.Exists(aside)) continue;
    if (Status moved = files.Rename(name, aside); !moved)
      Log::Error(files.PathOf(name) + ": " + reason + "; could not set it aside: " + moved.GetError().Message());
    else
      Log::Error(files.PathOf(name) + ": " + reason + "; kept as " + aside + ", the daily records start afresh");
    return;
  }
  Log::Error(files.PathOf(name) + ": " + reason + "; the daily records start afresh");
}

}  // namespace

// This is 32-bit FNV-1a over the date's characters, with the multiplication wrapping at 2^32. The
// same text gives the same seed on every device, and changing either constant would change the
// seeds of all dates.
uint32_t DailyRun::Seed(std::string_view date) {
  uint32_t h = 2166136261u;
  for (char c : date) {
    // The cast keeps a signed char from being sign-extended into the upper bits, which would make
    // the result depend on the platform.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

std::string DailyRun::DateOf(const LocalDateTime& t) {
  char text[16];
  // The clamp holds the year to four digits, which keeps the text at the width ParseDate and the
  // string ordering need.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", std::clamp(t.year, 0, 9999), t.month, t.day);
  return text;
}

bool DailyRun::IsDate(std::string_view text) {
  LocalDateTime t;
  return ParseDate(text, t);
}

// Crosses months and leap days: "2024-03-01" gives "2024-02-29". Text that is not a date gives an
// empty string, which ends the loop in Streak.
std::string DailyRun::DayBefore(std::string_view date) {
  LocalDateTime t;
  if (!ParseDate(date, t)) return "";
  return DateOf(t.AddHours(-24));
}

void DailyRun::ResetStatics() {
  date.clear();
  finished.reset();
  finishedIsBest = false;
}

// ---- Records ----

DailyRecords DailyRecords::Load(FileStore& files) {
  DailyRecords records;
  const FileStore::Entry entry = files.Probe(kFile);
  // No file is the normal state before the first daily run, so nothing is logged.
  if (entry.kind == FileStore::EntryKind::Missing) return records;
  std::string why;
  if (entry.kind != FileStore::EntryKind::File) {
    why = entry.reason.empty() ? "not a file" : entry.reason;
  } else if (auto bytes = files.ReadAll(kFile); !bytes) {
    why = bytes.GetError().reason;
  } else if (bytes.Value().size() > kMaxBytes) {
    why = "larger than " + std::to_string(kMaxBytes / 1024) + " KiB";
  } else {
    const std::string text(bytes.Value().begin(), bytes.Value().end());
    if (records.Parse(text, &why)) return records;
  }
  // An unreachable file may be intact, so it is reported but not renamed as damaged.
  if (entry.kind == FileStore::EntryKind::Unreachable) {
    Log::Error(files.PathOf(kFile) + ": " + why);
    return records;
  }
  SetAside(files, kFile, why);
  return records;
}

// All or nothing: days are gathered in a local list and moved into days_ only at the end, so a
// failure on any entry leaves the records as they were.
bool DailyRecords::Parse(std::string_view text, std::string* why) {
  using nlohmann::json;
  // The last argument turns exceptions off; bad text comes back as a discarded value instead.
  const json j = json::parse(text, nullptr, false);
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (j.is_discarded()) return fail("not JSON");
  if (!j.is_object() || !j.contains("days") || !j["days"].is_array()) return fail("no \"days\" list");
  std::vector<Day> days;
  for (const json& d : j["days"]) {
    if (!d.is_object()) return fail("a day that is not an object");
    // Takes integers only, so 3.0 is refused. The range check comes before the narrowing to int32
    // below, which therefore cannot lose digits.
    auto whole = [&d](const char* key, int64_t max, int64_t& out) {
      if (!d.contains(key) || !d[key].is_number_integer()) return false;
      const int64_t v = d[key].get<int64_t>();
      if (v < 0 || v > max) return false;
      out = v;
      return true;
    };
    Day day;
    if (!d.contains("date") || !d["date"].is_string() || !DailyRun::IsDate(d["date"].get<std::string>()))
      return fail("a day without a real \"date\"");
    day.date = d["date"].get<std::string>();
    int64_t lp = 0, kills = 0, streak = 0, frames = 0;
    if (!whole("lp", INT32_MAX, lp) || !whole("kills", INT32_MAX, kills) ||
        !whole("perfectStreak", INT32_MAX, streak) || !whole("frames", INT32_MAX, frames))
      return fail("the day " + day.date + " lacks a whole lp, kills, perfectStreak or frames from 0 up");
    day.best = {static_cast<int32_t>(lp), static_cast<int32_t>(kills), static_cast<int32_t>(streak), frames};
    // Dates must strictly rise, which rules out duplicates as well; Enter's binary search relies
    // on this order.
    if (!days.empty() && days.back().date >= day.date) return fail("the days are not in date order");
    days.push_back(std::move(day));
  }
  days_ = std::move(days);
  return true;
}

std::string DailyRecords::ToText() const {
  nlohmann::json days = nlohmann::json::array();
  for (const Day& d : days_)
    days.push_back({{"date", d.date},
                    {"lp", d.best.lp},
                    {"kills", d.best.kills},
                    {"perfectStreak", d.best.perfectStreak},
                    {"frames", d.best.frames}});
  return nlohmann::json{{"days", days}}.dump(1) + "\n";
}

std::optional<DailyResult> DailyRecords::Best(std::string_view date) const {
  for (const Day& d : days_)
    if (d.date == date) return d.best;
  return std::nullopt;
}

// A day not played yet does not break the streak: with the 1st to the 3rd recorded, asking on the
// 4th starts from the 3rd and gives 3. Once the 4th is recorded it gives 4.
int DailyRecords::Streak(std::string_view today) const {
  std::string day(today);
  if (!Best(day)) day = DailyRun::DayBefore(day);
  int streak = 0;
  while (!day.empty() && Best(day)) {
    ++streak;
    day = DailyRun::DayBefore(day);
  }
  return streak;
}

// Returns whether the result now counts as the date's best. A first result for a date always does;
// a later one must beat the stored one, and a tie changes nothing.
bool DailyRecords::Enter(std::string_view date, const DailyResult& result) {
  auto at =
      std::lower_bound(days_.begin(), days_.end(), date, [](const Day& d, std::string_view v) { return d.date < v; });
  if (at != days_.end() && at->date == date) {
    if (!Better(result, at->best)) return false;
    at->best = result;
    return true;
  }
  days_.insert(at, Day{std::string(date), result});
  // The list is sorted by date, so trimming from the front drops the oldest days.
  if (days_.size() > kMaxDays)
    days_.erase(days_.begin(), days_.begin() + static_cast<ptrdiff_t>(days_.size() - kMaxDays));
  return true;
}

// True means the result is the best of its date, not that it reached the disk: a failed write is
// only logged. The file is read afresh on each call, so no list has to be kept in memory between
// runs.
bool DailyRecords::Record(FileStore& files, std::string_view date, const DailyResult& result) {
  DailyRecords records = Load(files);
  if (!records.Enter(date, result)) return false;
  if (Status written = files.WriteAllAtomic(kFile, records.ToText()); !written)
    Log::Error("Could not save " + files.PathOf(kFile) + ": " + written.GetError().Message());
  return true;
}

}  // namespace iaido
