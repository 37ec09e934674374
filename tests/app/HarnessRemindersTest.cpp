// The harness's local clock: --local-time sets it, the dump shows the reminders the game scene
// set from it, and a run without it starts at the same fixed moment on every machine.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/HarnessOptions.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

class HarnessReminders : public HarnessFolderTest {
 protected:
  nlohmann::json Dump(std::vector<std::string> more) {
    std::vector<std::string> a = {"--headless", "--battle", "--frames", "3", "--dump", (dir / "d.json").string()};
    a.insert(a.end(), more.begin(), more.end());
    EXPECT_EQ(Run(a), 0);
    return nlohmann::json::parse(Read(dir / "d.json"));
  }
};

TEST_F(HarnessReminders, TheDumpListsTheScheduleFromTheGivenLocalTime) {
  const nlohmann::json d = Dump({"--local-time", "2026-12-24 23:30"});
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"title": "Hey there, Samurai!", "text": "How about a quick battle session?", "fireTime": "2026-12-26 23:30:00"},
    {"title": "Hey Samurai!", "text": "How about a quick battle session?", "fireTime": "2027-01-01 19:30:00"},
    {"title": "Hey Samurai!", "text": "How about a quick battle session?", "fireTime": "2027-01-24 19:30:00"}])");
  EXPECT_EQ(d["notifications"], expected) << "the Thursday-night reminder is due now and is left out";

  // Without the option: a fixed Monday noon, the same on every machine.
  const nlohmann::json fixed = Dump({});
  ASSERT_EQ(fixed["notifications"].size(), 4u);
  EXPECT_EQ(fixed["notifications"][0]["fireTime"], "2026-01-05 23:00:00");
}

TEST(HarnessOptions, LocalTimeIsAWholeRealMinute) {
  auto r = ParseHarnessOptions({"--headless", "--local-time", "2028-02-29 07:05"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.localTimeGiven);
  EXPECT_EQ(r.options.localTime, (LocalDateTime{2028, 2, 29, 7, 5, 0}));
  for (const char* bad : {"2027-02-29 07:05", "2026-12-24 24:00", "2026-12-24 23:60", "2026-13-01 10:00",
                          "2026-00-10 10:00", "2026-12-00 10:00", "2026-12-24 9:30", "2026-12-24T09:30",
                          "2026-12-24 09:30:00", "2026-12-24", "+026-12-24 09:30", ""}) {
    const auto parsed = ParseHarnessOptions({"--local-time", bad});
    EXPECT_FALSE(parsed.ok()) << bad;
    EXPECT_NE(parsed.error.find("--local-time"), std::string::npos) << bad << ": " << parsed.error;
  }
  EXPECT_FALSE(ParseHarnessOptions({"--local-time"}).ok());
}

}  // namespace
}  // namespace iaido::app
