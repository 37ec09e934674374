/*
 * Exercises the sound bank with two small JSON documents held as strings, one a table of sounds
 * and one a set of music tracks. The main method is comparison: one bank loads with its default
 * settings, another with four worker threads, and the rendered samples must be identical. Music is
 * also fetched through a pending handle whose Get waits for the render. The remaining checks load
 * bad or unreadable input over good data and expect a message naming the source and the earlier
 * content still in place.
 */
#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>
#include <string>

namespace iaido {
namespace {

// Entries 0 and 2 both name the clip "tick", which lets a test see that clips are shared. The
// sounds are listed in a different order from the clips, so the expected entry order cannot come
// from the clip map.
const char* kTable = R"({
  "clips": {
    "tick": {"lengthSeconds": 0.05, "layers": [{"wave": "square", "freqHz": 900}]},
    "hiss": {"lengthSeconds": 0.2, "layers": [{"wave": "noise", "filters": [{"type": "bandpass", "freqHz": 2000}]}],
             "reverb": {"mix": 0.4}},
    "boom": {"lengthSeconds": 0.4, "layers": [{"wave": "sine", "freqHz": 90, "freqEndHz": 40}], "echo": {"delaySeconds": 0.05}},
    "pluck": {"lengthSeconds": 0.3, "layers": [{"wave": "string", "freqHz": 330}]}
  },
  "sounds": [
    {"name": "Tick", "clip": "tick", "volume": 0.5},
    {"name": "Boom", "clip": "boom", "pitch": 0.8},
    {"name": "Tick again", "clip": "tick"},
    {"name": "Hiss", "clip": "hiss"},
    {"name": "Pluck", "clip": "pluck"}
  ],
  "ranges": {"ticks": 0.2}
})";

TEST(SoundBank, BuildsTheTableInOrderSharingClips) {
  SoundBank bank;
  Status loaded = bank.LoadSoundsText(kTable, "sounds.json", 48000);
  ASSERT_TRUE(loaded) << loaded.GetError().Message();
  const auto& sounds = bank.Sounds();
  ASSERT_EQ(sounds.size(), 5u);
  EXPECT_EQ(sounds[1].name, "Boom");
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(sounds[1].pitch, 0.8f);
  EXPECT_EQ(sounds[0].clip, sounds[2].clip) << "one clip, two entries";
  EXPECT_EQ(sounds[3].clip, bank.Clip("hiss"));
  EXPECT_EQ(sounds[3].clip->name, "hiss");
  // 0.2 s at 48000 Hz is 9600 frames: the reverb on this clip rings inside the written length and
  // does not extend it.
  EXPECT_EQ(sounds[3].clip->Frames(), 9600);
  EXPECT_EQ(bank.Clip("nothing"), nullptr);
  ASSERT_EQ(bank.Ranges().size(), 1u);
  EXPECT_EQ(bank.Ranges()[0].first, "ticks");
}

TEST(SoundBank, WorkerThreadsRenderTheSameSamples) {
  SoundBank one, many;
  many.SetWorkerThreads(4);
  ASSERT_TRUE(one.LoadSoundsText(kTable, "sounds.json", 48000));
  ASSERT_TRUE(many.LoadSoundsText(kTable, "sounds.json", 48000));
  ASSERT_EQ(one.Sounds().size(), many.Sounds().size());
  for (size_t i = 0; i < one.Sounds().size(); ++i) {
    EXPECT_EQ(one.Sounds()[i].clip->name, many.Sounds()[i].clip->name) << i;
    // Whole sample vectors are compared with no tolerance, so a clip's result may not depend on
    // which thread renders it or in what order.
    EXPECT_EQ(one.Sounds()[i].clip->samples, many.Sounds()[i].clip->samples) << i;
  }
}

const char* kMusic = R"({
  "tracks": {
    "walk": {"bpm": 240, "bars": 1, "reverb": {"mix": 0.3},
             "instruments": {"drum": {"lengthSeconds": 0.1, "layers": [{"wave": "noise"}]},
                             "reed": {"lengthSeconds": 0.2, "baseHz": 220, "layers": [{"wave": "saw", "freqHz": 220}]}},
             "patterns": [{"instrument": "drum", "hits": "X.x."}, {"instrument": "reed", "notes": "A4 . C5 ."}]},
    "rest": {"bpm": 120, "bars": 1,
             "instruments": {"bell": {"lengthSeconds": 0.3, "layers": [{"wave": "sine", "freqHz": 880}]}},
             "patterns": [{"instrument": "bell", "hits": "X..."}]}
  }
})";

TEST(SoundBank, BackgroundMusicIsTheSameMusicWhenAskedFor) {
  SoundBank one, many;
  many.SetWorkerThreads(4);
  ASSERT_TRUE(one.LoadMusicText(kMusic, "music.json", 48000));
  ASSERT_TRUE(many.LoadMusicText(kMusic, "music.json", 48000));
  for (const char* name : {"walk", "rest"}) {
    // Asked for at once, before the render can have finished: the wait gives the same samples.
    const PendingClip pending = many.PendingMusic(name);
    const AudioClipPtr early = pending.Get();
    ASSERT_NE(early, nullptr) << name;
    EXPECT_TRUE(pending.Ready());
    EXPECT_EQ(early->name, name);
    EXPECT_EQ(early->samples, one.Music(name)->samples) << name;
    // Pointers are compared here, so a later request must return the clip already handed out, not
    // an equal copy.
    EXPECT_EQ(many.Music(name), early) << "one render, shared";
  }
  EXPECT_EQ(many.Music("none"), nullptr);
  EXPECT_EQ(many.PendingMusic("none").Get(), nullptr);
  // A broken file keeps the tracks already there, rendering or not.
  ASSERT_FALSE(many.LoadMusicText(R"({"tracks": {"x": {"bpm": -1}}})", "broken.json", 48000));
  EXPECT_NE(many.Music("walk"), nullptr);
}

TEST(SoundBank, AFailedLoadKeepsWhatWasThereAndSaysWhy) {
  SoundBank bank;
  ASSERT_TRUE(bank.LoadSoundsText(kTable, "sounds.json", 48000));
  Status broken = bank.LoadSoundsText(R"({"clips": {}})", "broken.json", 48000);
  ASSERT_FALSE(broken);
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this prefix.
  EXPECT_EQ(broken.GetError().Message().rfind("broken.json: /clips:", 0), 0u) << broken.GetError().Message();
  EXPECT_EQ(bank.Sounds().size(), 5u);
  Status missing = bank.LoadSounds("/no/such/folder/sounds.json", 48000);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().Message(), "/no/such/folder/sounds.json: cannot be read");
  missing = bank.LoadMusic("/no/such/folder/music.json", 48000);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().Message(), "/no/such/folder/music.json: cannot be read");
  EXPECT_EQ(bank.Sounds().size(), 5u);
}

}  // namespace
}  // namespace iaido
