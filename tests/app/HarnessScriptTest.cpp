/*
 * Feeds small scripts and argument lists to the harness's two parsers and compares the results
 * with values written out by hand. Accepted input is checked field by field, while refused script
 * lines go through ExpectRefused with the start of the message they must give. One further test
 * checks the points of a swipe stroke. The tests share no state, so each can run alone.
 */
#include "app/HarnessScript.h"

#include <gtest/gtest.h>
#include <string>

#include "app/HarnessOptions.h"

namespace iaido::app {
namespace {

// A script line the parser must refuse, with the start of its message.
struct Refused {
  // A std::string rather than a C string, so that a case can carry a NUL byte in the middle of its
  // line.
  std::string text;
  const char* expected;
};

// The whole script is refused: the message starts as expected and no command is kept.
void ExpectRefused(const Refused& c) {
  auto r = ParseScript(c.text, "s.txt");
  EXPECT_FALSE(r.ok()) << c.text;
  // Searching backwards from position 0 can only match at position 0, so this is a prefix test. A
  // case may therefore leave out the tail of a long message.
  EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << c.text << " gave: " << r.error;
  EXPECT_TRUE(r.commands.empty()) << c.text;
}

TEST(HarnessScript, ParsesEveryVerbInFrameOrder) {
  auto r = ParseScript(
      "# a comment line\n"
      "30 swipe 2   # trailing comment\n"
      "10 down 540 960\n"
      "11 move 600.5 1000\n"
      "12 up 640 1100\n"
      "10 tap 1 2\n"
      "40 back\n"
      "50 press Canvas/GameStart\n"
      "\n"
      "60 quit\n"
      "55 focus lost\n"
      "56 focus gained\n",
      "run.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 10u);
  // Commands come back sorted by frame, not in file order: 30, 10, 11, 12, 10 becomes 10, 10, 11,
  // 12, 30. The sort must be stable, because "down" and "tap" share frame 10 and have to run as
  // written.
  EXPECT_EQ(r.commands[0].verb, ScriptVerb::Down);
  EXPECT_EQ(r.commands[1].verb, ScriptVerb::Tap) << "same frame keeps file order";
  EXPECT_EQ(r.commands[2].positionPixels.x, 600.5f);
  EXPECT_EQ(r.commands[4].direction, 2);
  EXPECT_EQ(r.commands[4].line, 2);
  EXPECT_EQ(r.commands[6].name, "Canvas/GameStart");
  EXPECT_EQ(r.commands[7].verb, ScriptVerb::FocusLost);
  EXPECT_EQ(r.commands[8].verb, ScriptVerb::FocusGained);
  EXPECT_EQ(r.commands[9].verb, ScriptVerb::Quit);
}

TEST(HarnessScript, BadLinesFailWithFileAndLineNumber) {
  const Refused cases[] = {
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
  for (const Refused& c : cases) ExpectRefused(c);
}

TEST(HarnessScript, NumbersAreReadStrictlyAndExactly) {
  using namespace std::string_literals;
  // Lines that must be read, with the frame and the first coordinate they give.
  struct Good {
    std::string text;
    int frame;
    float x;
  };
  // These rows sit on the edges of what is accepted: the highest frame, 100000000, the smallest
  // and largest floats, leading zeros, a tab as separator and a carriage return at the end. 0e-999
  // is a true zero and is read, whereas 1e-50 below is refused because it would shrink to zero.
  const Good good[] = {
      {"0 down 0 0", 0, 0.0f},
      {"007 down 1 1", 7, 1.0f},
      {"100000000 down 2 2", 100000000, 2.0f},
      {"5 down 1e-45 0", 5, 1e-45f},
      {"5 down -0.5 0", 5, -0.5f},
      {"5 down .25 0", 5, 0.25f},
      {"5 down 3. 0", 5, 3.0f},
      {"5 down 1E3 0", 5, 1000.0f},
      {"5 down 2.5e+2 0", 5, 250.0f},
      {"5 down 3.4028235e38 0", 5, 3.4028235e38f},
      {"5 down 0.1 0", 5, 0.1f},
      {"5 down 0e-999 0", 5, 0.0f},
      {"5\tdown 7 0\r", 5, 7.0f},
  };
  for (const Good& g : good) {
    auto r = ParseScript(g.text, "s.txt");
    ASSERT_TRUE(r.ok()) << g.text << ": " << r.error;
    ASSERT_EQ(r.commands.size(), 1u) << g.text;
    EXPECT_EQ(r.commands[0].frame, g.frame) << g.text;
    // Compared without tolerance: the parser must give the same float the compiler gives for that
    // number.
    EXPECT_EQ(r.commands[0].positionPixels.x, g.x) << g.text;
  }
  // Lines that must be refused.
  const Refused bad[] = {
      {"+5 back", "s.txt:1: expected a frame number"},
      {"5.0 back", "s.txt:1: expected a frame number"},
      {"0x10 back", "s.txt:1: expected a frame number"},
      {"1e3 back", "s.txt:1: expected a frame number"},
      {"100000001 back", "s.txt:1: expected a frame number"},
      {"99999999999999999999 back", "s.txt:1: expected a frame number"},
      {"\0 back"s, "s.txt:1: a NUL byte"},
      {"5\0 back"s, "s.txt:1: a NUL byte"},
      {"5 down 1\0 2"s, "s.txt:1: a NUL byte"},
      {"5 press Play\0Button"s, "s.txt:1: a NUL byte"},
      {"5 swipe +2", "s.txt:1: 'swipe' needs a direction code"},
      {"5 swipe 2.0", "s.txt:1: 'swipe' needs a direction code"},
      {"5 down +1 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down 1e39 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down -1e39 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down 1e-50 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down inf 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down 0x10 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down 1e 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down . 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down - 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down 1,5 2", "s.txt:1: 'down' needs two numbers"},
      {"5 down 12px 2", "s.txt:1: 'down' needs two numbers"},
  };
  for (const Refused& b : bad) ExpectRefused(b);
}

TEST(HarnessScript, SwipeStrokeRunsTwoHundredPixelsAlongTheDiagonal) {
  auto p = SwipeStrokePoints({1080, 1920}, 2);
  ASSERT_EQ(p.size(), 3u);
  // The stroke starts in the middle of the screen, 1080 / 2 = 540 and 1920 / 2 = 960. Its y grows
  // upwards, so a lower y at the end means down.
  EXPECT_FLOAT_EQ(p[0].x, 540);
  EXPECT_FLOAT_EQ(p[0].y, 960);
  EXPECT_NEAR((p[2] - p[0]).Length(), 200.0f, 1e-3);
  EXPECT_GT(p[2].x, p[0].x);
  EXPECT_LT(p[2].y, p[0].y) << "code 2 goes down and right";
}

TEST(HarnessOptions, ParsesTheDocumentedCommandLine) {
  auto r = ParseHarnessOptions(
      {"--headless",   "--seed",    "42",           "--frames", "900",      "--autoplay",       "perfect",
       "--dump",       "out.json",  "--dump-every", "60",       "--trace",  "--screenshot",     "120:a.png",
       "--screenshot", "240:b.png", "--size",       "540x960",  "--battle", "--skip-tutorials", "--keep-data"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.frames, 900);
  EXPECT_EQ(r.options.autoplay, AutoplayMode::Perfect);
  EXPECT_EQ(r.options.dumpEvery, 60);
  ASSERT_EQ(r.options.screenshots.size(), 2u);
  // "240:b.png" splits at the colon into frame and path, and repeated options add up in the order
  // given.
  EXPECT_EQ(r.options.screenshots[1].frame, 240);
  EXPECT_EQ(r.options.screenshots[1].path, "b.png");
  // The extra parentheses keep the macro from taking the comma inside the braces as the end of its
  // argument.
  EXPECT_EQ(r.options.sizePixels, (Vec2i{540, 960}));
  EXPECT_TRUE(r.options.battle && r.options.skipTutorials && r.options.trace && r.options.keepData);
}

TEST(HarnessOptions, RejectsMalformedValues) {
  // Numbers must fill the whole argument: a sign, a space on either side or a hex prefix is
  // refused, not skipped. "0x10" must not pass as a size either, although it has the shape of
  // width 0 and height 10.
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"},          {"--seed", "-1"},       {"--seed", "+5"},
      {"--seed", " 5"},    {"--frames", "0x10"},   {"--frames", "600 "},
      {"--frames", "ten"}, {"--autoplay", "lazy"}, {"--screenshot", "x:a.png"},
      {"--size", "540"},   {"--size", "0x10"},     {"--dump-every", "0"},
      {"--bogus"}};
  for (const auto& args : bad) EXPECT_FALSE(ParseHarnessOptions(args).ok()) << args[0];
}

}  // namespace
}  // namespace iaido::app
