// The harness's ear: --audio-out writes the final mix in step with the frames, and --trace
// reports each sound as it starts.

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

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

// The cues of the content: for each event name (or event.field.value), the clips it may play.
std::map<std::string, std::set<std::string>> CueClips() {
  std::ifstream in(std::string(IAIDO_SOURCE_DIR) + "/content/sounds.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  std::map<std::string, std::string> clipOf;
  for (const auto& e : table.at("sounds")) clipOf[e.at("name")] = e.at("clip");
  std::map<std::string, std::set<std::string>> cues;
  for (auto it = table.at("cues").begin(); it != table.at("cues").end(); ++it) {
    if (it.key().front() == '_') continue;
    for (const auto& name : it.value().at("sounds")) cues[it.key()].insert(clipOf.at(name.get<std::string>()));
  }
  return cues;
}

// The cue an event answers: its own name, or name.field.value for a field it carries.
const std::set<std::string>* CueFor(const std::map<std::string, std::set<std::string>>& cues, const nlohmann::json& e) {
  const std::string kind = e.at("event");
  if (auto it = cues.find(kind); it != cues.end()) return &it->second;
  for (auto f = e.begin(); f != e.end(); ++f) {
    if (!f.value().is_number_integer()) continue;
    if (auto it = cues.find(kind + "." + f.key() + "." + std::to_string(f.value().get<int64_t>())); it != cues.end())
      return &it->second;
  }
  return nullptr;
}

// Every event a player should hear is followed in the trace, on its own frame, by a sound of its
// cue: the bots' battles (a perfect one with a shuriken and a shield through the first boss and
// the giant wave, a random one that dies, a swinging one), a session through the shop, the awards and a run, and
// a purchase without the crystals for it. The headless capture has no device buffer, so "on its
// frame" is exact here; a device adds its buffer (512 frames, about 11 ms, on the desktop).
TEST_F(HarnessSound, EveryHeardEventSoundsOnItsFrame) {
  using D = DataManagerScript;
  const auto cues = CueClips();
  struct Case {
    const char* name;
    std::function<void()> profile;
    std::vector<std::string> args;
    std::string script;
  } cases[] = {
      {"perfect",
       [] {
         D::equippedPowerActive = 2;
         D::activePowerCount[1] = 5;
         D::equippedPowerPassive = 3;
         D::passivePowerCount[2] = 2;
       },
       {"--battle", "--autoplay", "perfect", "--seed", "1", "--frames", "9000"},
       ""},
      {"random",
       [] {
         D::equippedPowerPassive = 3;
         D::passivePowerCount[2] = 2;
       },
       {"--battle", "--autoplay", "random", "--seed", "4", "--frames", "2400"},
       ""},
      {"session",
       [] {
         D::totalCrystal = 1000;
         D::totalKills = 150;
         D::runCount = 2;
         D::bestLP = 900;
         AddShrines(2, 900);
       },
       {"--frames", "1150"},
       "20 press TransitionMaintoShop\n30 press UnlockItem:102\n100 press TransitionShoptoMain\n"
       "140 press ShowConsumablesActive\n150 press PurchaseActiveConsumable:4\n160 press CloseConsumablesActive\n"
       "170 press ShowAchievmentScreen\n180 press CollectReward:4\n250 back\n260 press GameStart\n"
       "480 press ExecuteActivePower\n950 press CloseEndGameMenu\n"},
      {"swing", [] {}, {"--battle", "--autoplay", "swing", "--frames", "900"}, ""},
      {"poor", [] {}, {"--frames", "60"}, "20 press ShowConsumablesActive\n30 press PurchaseActiveConsumable:4\n"},
  };
  std::set<std::string> heard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir / c.name;
    fs::create_directories(data);
    WriteSaves(data, c.profile);
    std::vector<std::string> args = {"--headless",  "--trace", "--data-dir",
                                     data.string(), "--dump",  (dir / (std::string(c.name) + ".json")).string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (!c.script.empty()) {
      std::ofstream(dir / (std::string(c.name) + ".txt")) << c.script;
      args.insert(args.end(), {"--script", (dir / (std::string(c.name) + ".txt")).string()});
    }
    std::string err;
    ASSERT_EQ(Run(args, &err), 0) << err;
    const nlohmann::json events = ReadJson(dir / (std::string(c.name) + ".json")).at("events");
    for (size_t i = 0; i < events.size(); ++i) {
      const std::set<std::string>* clips = CueFor(cues, events[i]);
      if (!clips) continue;
      bool sounded = false;
      for (size_t j = i + 1; j < events.size() && events[j].at("frame") == events[i].at("frame") && !sounded; ++j)
        sounded = events[j].at("event") == "sound" && clips->count(events[j].at("sound").get<std::string>()) > 0;
      EXPECT_TRUE(sounded) << events[i] << " has no sound of its cue on its frame";
      heard.insert(events[i].at("event").get<std::string>());
    }
  }
  for (const char* kind : {"whiff",       "wrongWay",     "blocked",      "perfectKill",       "perfectStreak",
                           "windUp",      "death",        "bossEntrance", "bossKill",          "giantWave",
                           "pickupShown", "pickupCaught", "powerUsed",    "ricochet",          "shieldGained",
                           "shieldBreak", "buttonPress",  "purchase",     "notEnoughCrystals", "achievementClaim",
                           "countUp",     "swingKill"})
    EXPECT_EQ(heard.count(kind), 1u) << kind << " never happened in these runs";
}

}  // namespace
}  // namespace iaido::app
