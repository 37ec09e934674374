#include <gtest/gtest.h>

#include "app/HarnessOptions.h"
#include "app/HarnessScript.h"

namespace iaido::app {
namespace {

TEST(HarnessScript, ParsesEveryVerbInFrameOrder) {
  auto r = ParseScript(
      "# a comment line\n"
      "30 swipe 2   # trailing comment\n"
      "10 down 540 960\n"
      "11 move 600.5 1000\n"
      "12 up 640 1100\n"
      "10 tap 1 2\n"
      "40 back\n"
      "50 press Canvas/PlayButton\n"
      "\n"
      "60 quit\n"
      "55 focus lost\n"
      "56 focus gained\n",
      "run.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 10u);
  EXPECT_EQ(r.commands[0].verb, ScriptVerb::Down);
  EXPECT_EQ(r.commands[1].verb, ScriptVerb::Tap) << "same frame keeps file order";
  EXPECT_EQ(r.commands[2].positionPixels.x, 600.5f);
  EXPECT_EQ(r.commands[4].direction, 2);
  EXPECT_EQ(r.commands[4].line, 2);
  EXPECT_EQ(r.commands[6].name, "Canvas/PlayButton");
  EXPECT_EQ(r.commands[7].verb, ScriptVerb::FocusLost);
  EXPECT_EQ(r.commands[8].verb, ScriptVerb::FocusGained);
  EXPECT_EQ(r.commands[9].verb, ScriptVerb::Quit);
}

TEST(HarnessScript, BadLinesFailWithFileAndLineNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"10 down 1\n", "s.txt:1: 'down' needs two numbers"},
      {"\n\n5 swipe 5\n", "s.txt:3: 'swipe' needs a direction code 1 to 4"},
      {"x tap 1 2\n", "s.txt:1: expected a frame number"},
      {"-3 back\n", "s.txt:1: expected a frame number"},
      {"1 jump\n", "s.txt:1: unknown verb 'jump'"},
      {"1 back now\n", "s.txt:1: 'back' takes no arguments"},
      {"1 press\n", "s.txt:1: 'press' needs one object name"},
      {"1 move nan 3\n", "s.txt:1: 'move' needs two numbers"},
      {"7\n", "s.txt:1: expected a verb"},
      {"7 focus\n", "s.txt:1: 'focus' needs 'lost' or 'gained'"},
      {"7 focus away\n", "s.txt:1: 'focus' needs 'lost' or 'gained'"},
  };
  for (const Case& c : cases) {
    auto r = ParseScript(c.text, "s.txt");
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << "got: " << r.error;
    EXPECT_TRUE(r.commands.empty());
  }
}

TEST(HarnessScript, SwipeStrokeRunsTwoHundredPixelsAlongTheDiagonal) {
  auto p = SwipeStrokePoints({1080, 1920}, 2);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_FLOAT_EQ(p[0].x, 540);
  EXPECT_FLOAT_EQ(p[0].y, 960);
  EXPECT_NEAR((p[2] - p[0]).Length(), 200.0f, 1e-3);
  EXPECT_GT(p[2].x, p[0].x);
  EXPECT_LT(p[2].y, p[0].y) << "code 2 goes down and right";
}

TEST(HarnessOptions, ParsesTheDocumentedCommandLine) {
  auto r = ParseHarnessOptions({"--headless", "--seed", "42", "--frames", "900", "--autoplay", "perfect", "--dump",
                                "out.json", "--dump-every", "60", "--trace", "--screenshot", "120:a.png",
                                "--screenshot", "240:b.png", "--size", "540x960", "--battle", "--skip-tutorials", "--keep-data"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.frames, 900);
  EXPECT_EQ(r.options.autoplay, AutoplayMode::Perfect);
  EXPECT_EQ(r.options.dumpEvery, 60);
  ASSERT_EQ(r.options.screenshots.size(), 2u);
  EXPECT_EQ(r.options.screenshots[1].frame, 240);
  EXPECT_EQ(r.options.screenshots[1].path, "b.png");
  EXPECT_EQ(r.options.sizePixels, (Vec2i{540, 960}));
  EXPECT_TRUE(r.options.battle && r.options.skipTutorials && r.options.trace && r.options.keepData);
}

TEST(HarnessOptions, RejectsMalformedValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"}, {"--seed", "-1"}, {"--frames", "ten"}, {"--autoplay", "lazy"}, {"--screenshot", "x:a.png"}, {"--size", "540"}, {"--size", "0x10"}, {"--dump-every", "0"}, {"--bogus"}};
  for (const auto& args : bad) EXPECT_FALSE(ParseHarnessOptions(args).ok()) << args[0];
}

}  // namespace
}  // namespace iaido::app
