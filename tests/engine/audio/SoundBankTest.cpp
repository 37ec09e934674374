/*
 * Loads small sound and music tables from text into SoundBank and checks what comes out, in what
 * order and when it is made. Loading only reads the table; a clip is rendered later by the first
 * Get, by a PrepareNext call or by the background worker, and those who ask for the same name
 * share one result. Separate banks loaded from the same text are compared to show that the route
 * taken does not change the sound. Loads that fail must leave the earlier content in place and
 * name the file in their message.
 */
#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>
#include <string>

namespace iaido {
namespace {

// Four clips behind five sounds: "tick" is used twice, and the sounds are listed in another order
// than the clips, so the tests can tell table order from clip order.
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
  // Compares pointers, not samples: both entries must hold the same clip object.
  EXPECT_EQ(sounds[0].clip.Get(), sounds[2].clip.Get()) << "one clip, two entries";
  EXPECT_EQ(sounds[3].clip.Get(), bank.Clip("hiss"));
  EXPECT_EQ(sounds[3].clip.Get()->name, "hiss");
  // Kept dry, its room the mixer's: the tail room after the last sound is trimmed off.
  EXPECT_LE(sounds[3].clip.Get()->Frames(), 9600);
  // The recipe's reverb mix is carried over as the clip's send and is not rendered into its
  // samples.
  EXPECT_FLOAT_EQ(sounds[3].clip.Get()->reverbSend, 0.4f);
  // 0.4 seconds at 48000 frames a second is 19200 frames.
  EXPECT_EQ(sounds[1].clip.Get()->Frames(), 19200) << "a dry clip keeps its length";
  EXPECT_EQ(bank.Clip("nothing"), nullptr);
  ASSERT_EQ(bank.Ranges().size(), 1u);
  EXPECT_EQ(bank.Ranges()[0].first, "ticks");
}

// Loading makes nothing; the background (a worker, or one a call between frames) and the first
// play make each clip once, and whoever makes it, the samples are the same.
TEST(SoundBank, NothingIsMadeAtLoadAndEveryWayOfMakingGivesTheSameSamples) {
  SoundBank asked, sliced, worker;
  // The thread count is set before StartBackground, so the worker begins with it.
  worker.SetWorkerThreads(4);
  for (SoundBank* b : {&asked, &sliced, &worker}) ASSERT_TRUE(b->LoadSoundsText(kTable, "sounds.json", 48000));
  // Asking Ready must not itself make the clip, or the later checks would compare nothing of
  // interest.
  for (const SoundEntry& e : asked.Sounds()) EXPECT_FALSE(e.clip.Ready()) << e.name;
  EXPECT_FALSE(asked.AllReady());
  worker.StartBackground();
  int slices = 0;
  while (sliced.PrepareNext()) ++slices;
  // PrepareNext answers true while it had a clip to make, so four clips give four slices although
  // five sounds use them; the fifth call returns false and ends the loop.
  EXPECT_EQ(slices, 4) << "one clip a call";
  EXPECT_TRUE(sliced.AllReady());
  const auto& sounds = asked.Sounds();
  ASSERT_EQ(sliced.Sounds().size(), sounds.size());
  for (size_t i = 0; i < sounds.size(); ++i) {
    const AudioClipPtr a = sounds[i].clip.Get();  // made here, on first asking
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, sliced.Sounds()[i].clip.Get()->name) << i;
    // Exact equality with no tolerance, so even the noise and string layers must render the same
    // samples on each run and on any thread. The worker may still be busy here; Get hands over the
    // finished clip either way.
    EXPECT_EQ(a->samples, sliced.Sounds()[i].clip.Get()->samples) << i;
    EXPECT_EQ(a->samples, worker.Sounds()[i].clip.Get()->samples) << i;
  }
}

// One track with a pitched and an unpitched instrument plus a room, and one plain track, so the
// background has more than one render to do.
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
  many.StartBackground();
  for (const char* name : {"walk", "rest"}) {
    // Asked for at once, while the worker may be at it: the same notes either way.
    const PendingClip pending = many.PendingMusic(name);
    // Returns only once the track is made, which is why Ready must be true straight after.
    const AudioClipPtr early = pending.Get();
    ASSERT_NE(early, nullptr) << name;
    EXPECT_TRUE(pending.Ready());
    EXPECT_EQ(early->name, name);
    ASSERT_NE(early->sequence, nullptr) << "a loop is kept as its notes";
    // This bank never starts its background, so the track is made by the call itself and serves as
    // the reference.
    const AudioClipPtr alone = one.Music(name);
    EXPECT_EQ(early->sequence->sounds, alone->sequence->sounds) << name;
    EXPECT_EQ(early->sequence->notes.size(), alone->sequence->notes.size()) << name;
    EXPECT_FLOAT_EQ(early->sequence->gain, alone->sequence->gain) << name;
    // The same pointer as before: asking by name after the pending clip must not render the track
    // again.
    EXPECT_EQ(many.Music(name), early) << "one render, shared";
  }
  EXPECT_EQ(many.Music("none"), nullptr);
  // An unknown name still gives a PendingClip that can be asked; its Get yields null.
  EXPECT_EQ(many.PendingMusic("none").Get(), nullptr);
  // A broken file keeps the tracks already there, rendering or not.
  ASSERT_FALSE(many.LoadMusicText(R"({"tracks": {"x": {"bpm": -1}}})", "broken.json", 48000));
  // The rejected text held only track "x", so finding "walk" shows that the load did not replace
  // the set.
  EXPECT_NE(many.Music("walk"), nullptr);
}

TEST(SoundBank, AFailedLoadKeepsWhatWasThereAndSaysWhy) {
  SoundBank bank;
  ASSERT_TRUE(bank.LoadSoundsText(kTable, "sounds.json", 48000));
  // An empty clip list is an error, not an empty bank.
  Status broken = bank.LoadSoundsText(R"({"clips": {}})", "broken.json", 48000);
  ASSERT_FALSE(broken);
  // rfind with position 0 can match only at the start, so this asks whether the message begins
  // with the file name and the place in the JSON; the wording after that is left free.
  EXPECT_EQ(broken.GetError().Message().rfind("broken.json: /clips:", 0), 0u) << broken.GetError().Message();
  EXPECT_EQ(bank.Sounds().size(), 5u);
  Status missing = bank.LoadSounds("/no/such/folder/sounds.json", 48000);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().Message(), "/no/such/folder/sounds.json: cannot be read");
  missing = bank.LoadMusic("/no/such/folder/music.json", 48000);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().Message(), "/no/such/folder/music.json: cannot be read");
  // Still the five sounds of the first load, after a rejected table and two unreadable paths.
  EXPECT_EQ(bank.Sounds().size(), 5u);
}

}  // namespace
}  // namespace iaido
