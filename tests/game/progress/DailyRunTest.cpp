/*
 * Checks the daily run's seed and date handling, and the per-date records that build on them. The
 * records are tested first in memory, where Enter keeps the better result of a date, Streak counts
 * days in a row, and ToText and Parse go to text and back. The last test goes through a FileStore
 * in a temporary folder: Record writes the file, Load reads it back, and a file that does not
 * parse is renamed so that the next Record starts afresh.
 */
#include "game/progress/DailyRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/files/FileStore.h"
#include "engine/services/Services.h"

namespace iaido {
namespace {

TEST(DailyRun, SeedIsTheDocumentedHashOfTheDateText) {
  // FNV-1a with 32 bits: the published vectors, then a date.
  EXPECT_EQ(DailyRun::Seed(""), 2166136261u);
  EXPECT_EQ(DailyRun::Seed("a"), 0xe40c292cu);
  EXPECT_EQ(DailyRun::Seed("foobar"), 0xbf9cf968u);
  EXPECT_NE(DailyRun::Seed("2027-01-05"), DailyRun::Seed("2027-01-06"));
}

TEST(DailyRun, DatesAreRealDaysWrittenInFull) {
  struct Case {
    const char* text;
    bool real;
    const char* dayBefore;
  };
  // The day before may cross a month or a year: 2027-03-01 gives 02-28, while 2028 is a leap year
  // and gives 02-29. Text that is no date gives an empty string, and that includes a month without
  // its leading zero and a trailing space.
  const Case cases[] = {
      {"2027-01-05", true, "2027-01-04"}, {"2027-01-01", true, "2026-12-31"}, {"2027-03-01", true, "2027-02-28"},
      {"2028-03-01", true, "2028-02-29"}, {"2028-02-29", true, "2028-02-28"}, {"2027-02-29", false, ""},
      {"2027-13-01", false, ""},          {"2027-00-10", false, ""},          {"2027-1-05", false, ""},
      {"2027-01-05 ", false, ""},         {"2027/01/05", false, ""},          {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyRun::IsDate(c.text), c.real) << c.text;
    EXPECT_EQ(DailyRun::DayBefore(c.text), c.dayBefore) << c.text;
  }
  EXPECT_EQ(DailyRun::DateOf(LocalDateTime{2027, 1, 5, 23, 59, 59}), "2027-01-05");
}

TEST(DailyRecords, KeepsTheBestOfEachDateInDateOrder) {
  DailyRecords r;
  EXPECT_TRUE(r.Enter("2027-01-05", {1000, 10, 3, 900}));
  EXPECT_FALSE(r.Enter("2027-01-05", {900, 30, 9, 100})) << "less LP never beats the best";
  // Kills outrank the fields after them: 11 beats 10 although the streak falls from 3 to 0 and the
  // frames rise from 900 to 999.
  EXPECT_TRUE(r.Enter("2027-01-05", {1000, 11, 0, 999})) << "at equal LP more kills";
  EXPECT_TRUE(r.Enter("2027-01-05", {1000, 11, 1, 999})) << "then a longer streak";
  EXPECT_TRUE(r.Enter("2027-01-05", {1000, 11, 1, 998})) << "then fewer frames";
  EXPECT_FALSE(r.Enter("2027-01-05", {1000, 11, 1, 998})) << "the same result is no new best";
  EXPECT_TRUE(r.Enter("2027-01-03", {50, 1, 0, 10}));
  EXPECT_EQ(r.Best("2027-01-05"), (DailyResult{1000, 11, 1, 998}));
  EXPECT_FALSE(r.Best("2027-01-04"));
  ASSERT_EQ(r.Days().size(), 2u);
  EXPECT_EQ(r.Days()[0].date, "2027-01-03");

  DailyRecords again;
  std::string why;
  ASSERT_TRUE(again.Parse(r.ToText(), &why)) << why;
  EXPECT_EQ(again.ToText(), r.ToText());
}

TEST(DailyRecords, CountsTheDaysInARow) {
  DailyRecords r;
  // January 2 is left out, so a row of three ends on January 1. A day without a result counts back
  // from the day before it, which gives 3 for January 2 and 0 for January 5.
  for (const char* d : {"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-03"}) r.Enter(d, {1, 1, 0, 1});
  EXPECT_EQ(r.Streak("2027-01-03"), 1);
  EXPECT_EQ(r.Streak("2027-01-04"), 1) << "today not played yet: the row is yesterday's";
  EXPECT_EQ(r.Streak("2027-01-05"), 0);
  EXPECT_EQ(r.Streak("2027-01-01"), 3) << "across the year's end";
  EXPECT_EQ(r.Streak("2027-01-02"), 3);
  // Filling the gap joins the two rows: 3 + 1 + 1 = 5.
  r.Enter("2027-01-02", {1, 1, 0, 1});
  EXPECT_EQ(r.Streak("2027-01-03"), 5);
}

TEST(DailyRecords, RefusesTextThatIsNoRecordsFile) {
  // Being valid JSON is not enough: 3000000000 is above the 32-bit maximum of 2147483647, one
  // entry lacks perfectStreak, and the last text has its dates in falling order.
  const char* bad[] = {
      "",
      "[1, 2]",
      "{\"days\": 3}",
      "{\"days\": [{\"date\": \"2027-02-30\", \"lp\": 1, \"kills\": 1, \"perfectStreak\": 0, \"frames\": 1}]}",
      "{\"days\": [{\"date\": \"2027-01-05\", \"lp\": -1, \"kills\": 1, \"perfectStreak\": 0, \"frames\": 1}]}",
      "{\"days\": [{\"date\": \"2027-01-05\", \"lp\": 1.5, \"kills\": 1, \"perfectStreak\": 0, \"frames\": 1}]}",
      "{\"days\": [{\"date\": \"2027-01-05\", \"lp\": 3000000000, \"kills\": 1, \"perfectStreak\": 0, \"frames\": 1}]}",
      "{\"days\": [{\"date\": \"2027-01-05\", \"lp\": 1, \"kills\": 1, \"frames\": 1}]}",
      "{\"days\": [{\"date\": \"2027-01-06\", \"lp\": 1, \"kills\": 1, \"perfectStreak\": 0, \"frames\": 1},"
      " {\"date\": \"2027-01-05\", \"lp\": 1, \"kills\": 1, \"perfectStreak\": 0, \"frames\": 1}]}",
  };
  for (const char* text : bad) {
    DailyRecords r;
    r.Enter("2027-01-01", {5, 5, 5, 5});
    std::string why;
    EXPECT_FALSE(r.Parse(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_TRUE(r.Best("2027-01-01")) << "a refused text leaves the records as they were: " << text;
  }
}

class DailyRecordsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("iaido-daily-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder of the same name may be left from an earlier run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(DailyRecordsFileTest, RecordsWriteTheFileAndADamagedOneIsKeptAside) {
  FileStore files(dir.string());
  EXPECT_TRUE(DailyRecords::Record(files, "2027-01-05", {300, 3, 1, 400}));
  EXPECT_FALSE(DailyRecords::Record(files, "2027-01-05", {200, 3, 1, 400}));
  EXPECT_EQ(DailyRecords::Load(files).Best("2027-01-05"), (DailyResult{300, 3, 1, 400}));

  ASSERT_TRUE(files.WriteAllAtomic(DailyRecords::kFile, std::string_view("{\"days\": [tru")));
  EXPECT_TRUE(DailyRecords::Load(files).Days().empty());
  EXPECT_FALSE(files.Exists(DailyRecords::kFile));
  ASSERT_TRUE(files.Exists("daily.json.damaged-1")) << "the damaged file is kept, never written over";
  EXPECT_EQ(files.ReadAll("daily.json.damaged-1").Value().size(), 13u);
  EXPECT_TRUE(DailyRecords::Record(files, "2027-01-06", {10, 1, 0, 50}));
  // One day, not two: the result of 2027-01-05 went aside with the damaged file.
  EXPECT_EQ(DailyRecords::Load(files).Days().size(), 1u);

  // A folder where the file should be is set aside too, and the records go on.
  std::filesystem::remove(dir / "daily.json");
  std::filesystem::create_directories(dir / "daily.json");
  EXPECT_TRUE(DailyRecords::Load(files).Days().empty());
  // The number 1 is still taken by the file set aside above, so the folder gets the next one.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "daily.json.damaged-2"));
}

}  // namespace
}  // namespace iaido
