#pragma once
// The daily run: one battle a day, the same for every player on that date. Its seed is a fixed
// function of the date's text ("YYYY-MM-DD"); it starts from fixed values, whatever the profile
// holds (a fresh profile's difficulty, no power, no shield, tutorials done; only the equipped
// looks are worn), has no revive offer, and is a mode of its own: nothing of it reaches the
// profile or the shrine file. The best result of each date is kept in a small file of its own
// beside the saves (DailyRecords).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iaido {

class FileStore;
struct LocalDateTime;

// What a daily run scored.
struct DailyResult {
  int32_t lp = 0;
  int32_t kills = 0;
  int32_t perfectStreak = 0;  // the run's best streak of perfect strikes
  int64_t frames = 0;         // frames of the session from its start to the run's end
  bool operator==(const DailyResult&) const = default;
};

class DailyRun {
 public:
  // The seed of a date's run: FNV-1a (32 bits: offset basis 2166136261, prime 16777619) over the
  // ten bytes of "YYYY-MM-DD".
  static uint32_t Seed(std::string_view date);
  // "YYYY-MM-DD" of a local moment.
  static std::string DateOf(const LocalDateTime& t);
  // A real date written as "YYYY-MM-DD".
  static bool IsDate(std::string_view text);
  // The day before / after a date ("" for text that is no date).
  static std::string DayBefore(std::string_view date);

  // ---- Class-wide: the run going on ----
  // The date of the daily run this game scene plays; empty: an ordinary game.
  static inline std::string date;
  // Set once the run has ended and its result is recorded (the host keeps its replay then).
  static inline std::optional<DailyResult> finished;
  // The finished run is the best of its date.
  static inline bool finishedIsBest = false;

  static bool Active() { return !date.empty(); }
  static void ResetStatics();
};

// The best daily run of each date, in "daily.json" beside the saves:
//   {"days": [{"date": "2027-01-05", "lp": 4210, "kills": 37, "perfectStreak": 12, "frames": 5400}, ...]}
// oldest first. Written atomically; a file that cannot be read is set aside as
// "daily.json.damaged-N" (logged) and the records start empty: it never stops the game.
class DailyRecords {
 public:
  static constexpr std::string_view kFile = "daily.json";
  static constexpr size_t kMaxBytes = 256 * 1024;
  static constexpr size_t kMaxDays = 1000;  // the oldest dates go first

  struct Day {
    std::string date;
    DailyResult best;
  };

  // Reads the file of `files` (none: no records).
  static DailyRecords Load(FileStore& files);
  // The records from the file's text; false (and nothing kept) for text that is not a records file.
  bool Parse(std::string_view text, std::string* why);
  std::string ToText() const;

  const std::vector<Day>& Days() const { return days_; }
  std::optional<DailyResult> Best(std::string_view date) const;
  // The days in a row with a daily run played, counted back from `today` (from the day before
  // when today has none yet: the row is not broken until the day ends).
  int Streak(std::string_view today) const;
  // Enters a result; true when it is the new best of its date (more LP; at equal LP more kills,
  // then a longer perfect streak, then fewer frames).
  bool Enter(std::string_view date, const DailyResult& result);
  // Enters the result into the file of `files` and writes it; true when it is the date's new best.
  // A failed write is logged naming the file.
  static bool Record(FileStore& files, std::string_view date, const DailyResult& result);

 private:
  std::vector<Day> days_;
};

}  // namespace iaido
