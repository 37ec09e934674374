// The harness's ear: --audio-out writes the final mix in step with the frames, and --trace
// reports each sound as it starts.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"
#include "tests/app/DumpEvents.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class HarnessSound : public HarnessFolderTest {
 protected:
  nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(Read(p)); }
  WavData ReadCapture(const fs::path& p) {
    WavData wav;
    std::string error;
    EXPECT_TRUE(ReadWav(p.string(), wav, error)) << error;
    return wav;
  }
};

// A battle of the human bot heard twice: the same bytes, exactly the frames' time long, and not
// silence.
TEST_F(HarnessSound, TheCaptureIsAsLongAsTheRunAndTheSameEveryTime) {
  const std::vector<std::string> run = {"--headless", "--battle", "--skip-tutorials", "--autoplay", "human",
                                        "--frames",   "420"};
  auto withOut = [&](const fs::path& wav) {
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--audio-out", wav.string()});
    return args;
  };
  ASSERT_EQ(Run(withOut(dir / "a.wav")), 0);
  ASSERT_EQ(Run(withOut(dir / "b.wav")), 0);
  EXPECT_EQ(Read(dir / "a.wav"), Read(dir / "b.wav"));
  const WavData wav = ReadCapture(dir / "a.wav");
  EXPECT_EQ(wav.sampleRate, 48000);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.Frames(), 420 * 800);
  float peak = 0.0f;
  for (float s : wav.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f);
}

// With the music silenced, the capture is silent until the slice of the frame whose trace says
// the first effect started (frame F is the F-th 1/60 s of the file), and sounds in that slice: the
// capture is sample-exact with the frames. (The music's own first slice still ramps down to the
// silenced bus, so the count starts after it.)
TEST_F(HarnessSound, ASoundStartsInTheSliceOfItsFrame) {
  const fs::path settings = dir / "settings.json";
  std::ofstream(settings) << R"({"musicVolume": 0})";
  const fs::path dump = dir / "d.json", wavPath = dir / "fx.wav";
  ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--autoplay", "human", "--frames", "300", "--settings",
                 settings.string(), "--trace", "--dump", dump.string(), "--audio-out", wavPath.string()}),
            0);
  const auto sounds = EventsOf(ReadJson(dump), "sound");
  ASSERT_FALSE(sounds.empty());
  int firstEffect = -1, music = -1;
  for (const auto& e : sounds) {
    const std::string bus = e.at("bus");
    EXPECT_TRUE(bus == "effects" || bus == "music") << e;
    EXPECT_FALSE(e.at("sound").get<std::string>().empty()) << e;
    if (bus == "effects" && firstEffect < 0) firstEffect = e.at("frame").get<int>();
    if (bus == "music" && music < 0) music = e.at("frame").get<int>();
  }
  ASSERT_GE(music, 0);
  ASSERT_GT(firstEffect, music + 1);
  const WavData wav = ReadCapture(wavPath);
  auto sounding = [&](int64_t from, int64_t to) {
    for (int64_t i = 2 * from; i < 2 * to; ++i)
      if (wav.samples[static_cast<size_t>(i)] != 0.0f) return true;
    return false;
  };
  EXPECT_FALSE(sounding(int64_t{std::max(music, 1)} * 800, int64_t{firstEffect - 1} * 800));
  EXPECT_TRUE(sounding(int64_t{firstEffect - 1} * 800, int64_t{firstEffect} * 800));
}

}  // namespace
}  // namespace iaido::app
