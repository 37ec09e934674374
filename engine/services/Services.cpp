/*
 * Does calendar arithmetic by turning a date and time into one count of seconds and back.
 * Additions and weekdays rest on the same day count, so carries over midnight, month ends and leap
 * days need no special cases.
 */
#include "engine/services/Services.h"

#include <cstdio>

namespace iaido {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months of the previous year, which puts the leap day last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 + 0 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so a year's last day stays in that year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  year = static_cast<int>(yoe + era * 400 + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// Rounds down, not toward zero: second -1 falls on day -1, leaving 86399, or 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t LocalDateTime::WallSeconds() const {
  return DaysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

LocalDateTime LocalDateTime::FromWallSeconds(int64_t seconds) {
  LocalDateTime t;
  int64_t days = FloorDiv(seconds, 86400);
  int64_t rest = seconds - days * 86400;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

LocalDateTime::Weekday LocalDateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  int64_t days = DaysFromCivil(year, month, day);
  // Adding 7 keeps days before 1970 non-negative: day -1 gives 10 % 7 = 3, Wednesday.
  int64_t w = (days % 7 + 7 + 4) % 7;
  return static_cast<Weekday>(w);
}

LocalDateTime LocalDateTime::AddSeconds(int64_t seconds) const { return FromWallSeconds(WallSeconds() + seconds); }

LocalDateTime LocalDateTime::AddHours(int64_t hours) const { return AddSeconds(hours * 3600); }

std::string LocalDateTime::ToString() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

}  // namespace iaido
