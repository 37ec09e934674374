/*
 * Runs AudioSource and MusicPlayer components inside a real Scene and listens to what a 48 kHz
 * AudioSystem mixes for them. Time passes in the mixer only when a test calls MixFrames, so levels
 * and lengths can be checked to the frame. A component starts to act once the scene's build has
 * ended; after that, activity, enabled state and direct calls decide what sounds. Buffers are
 * interleaved stereo, so out[2 * n] is the left sample of frame n.
 */
#include "engine/audio/AudioSource.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "engine/audio/MusicPlayer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace iaido {
namespace {

using audiotest::FlatClip;
using audiotest::MixFrames;
using audiotest::SoundingFrames;

// Owns the mixer, the context that points at it and the scene built on that context. The scene is
// released first, so its components go while the mixer is still there.
struct AudioSceneFixture : ::testing::Test {
  AudioSystem audio{48000};
  EngineContext context;
  std::unique_ptr<Scene> scene;
  AudioSceneFixture() {
    context.audio = &audio;
    scene = std::make_unique<Scene>(context, 1, "audio");
  }
  ~AudioSceneFixture() override { scene.reset(); }
  // Makes one object with one source and ends the build, so the source is live on return. Anything
  // that must be set before the build ends, such as play-on-enable, needs its object built by hand
  // instead. The scene owns the source; the reference lasts only as long as the object.
  AudioSource& Source(AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f) {
    SceneObject& obj = scene->CreateObject("speaker");
    AudioSource& s = obj.AddComponent<AudioSource>(std::move(clip), volume, pitch);
    scene->EndBuild();
    return s;
  }
};

TEST_F(AudioSceneFixture, NothingPlaysUntilAskedThenTheClipSounds) {
  AudioSource& s = Source(FlatClip(0.2f, 100), 0.5f);
  EXPECT_FALSE(s.PlayOnEnable()) << "play-on-enable is off by default";
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(SoundingFrames(MixFrames(audio, 200)), 0);
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  std::vector<float> out = MixFrames(audio, 200);
  // Clip value 0.2 times source volume 0.5 gives 0.1, at full level from the first frame.
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_EQ(SoundingFrames(out), 100);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSceneFixture, PlayRestartsWhilePlayOneShotOverlaps) {
  AudioSource& s = Source(FlatClip(0.25f, 1000));
  s.Play();
  MixFrames(audio, 900);
  s.Play();  // back to the start: still sounding 1000 frames from here, and only once
  std::vector<float> out = MixFrames(audio, 1200);
  // After 900 of 1000 frames the first play has 100 left, so more than 990 sounding frames can
  // only come from a restart. A level of 0.25 at frame 500 shows a single voice.
  EXPECT_FLOAT_EQ(out[2 * 500], 0.25f);
  EXPECT_GT(SoundingFrames(out), 990);

  s.Stop();
  // Lets whatever Stop left fading die away, so that the next level read is the one-shots' alone.
  MixFrames(audio, 1000);
  s.PlayOneShot();
  s.PlayOneShot();
  // This one-shot brings its own clip and volume: 0.1 * 0.5 = 0.05 on top of two at 0.25, 0.55 in
  // all.
  s.PlayOneShot(FlatClip(0.1f, 1000), 0.5f);
  out = MixFrames(audio, 100);
  EXPECT_FLOAT_EQ(out[2 * 50], 0.25f + 0.25f + 0.05f) << "one-shots add up";
  s.Stop();
  EXPECT_FALSE(s.IsPlaying()) << "Stop ends the one-shots too";
}

TEST_F(AudioSceneFixture, ADisabledSourceSkipsAndDisablingStopsIt) {
  AudioSource& s = Source(FlatClip(0.2f, 10000));
  s.SetEnabled(false);
  s.Play();
  s.PlayOneShot();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(SoundingFrames(MixFrames(audio, 100)), 0);

  s.SetEnabled(true);
  s.Play();
  MixFrames(audio, 100);
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying());
  // Only 1100 of the clip's 10000 frames have been mixed by the end of this call, so the voice is
  // gone because of the disabling and not because the clip ran out.
  MixFrames(audio, 1000);
  EXPECT_EQ(audio.ActiveVoices(), 0);

  s.SetEnabled(true);
  s.Play();
  s.Object().SetActive(false);
  EXPECT_FALSE(s.IsPlaying()) << "deactivating the object stops it as well";
  s.Play();
  EXPECT_FALSE(s.IsPlaying()) << "an inactive object's source plays nothing";
}

TEST_F(AudioSceneFixture, PitchAndVolumeReachWhatIsPlaying) {
  AudioSource& s = Source(FlatClip(0.4f, 4800), 1.0f, 1.0f);
  s.SetPitch(2.0f);
  s.Play();
  std::vector<float> out = MixFrames(audio, 4800);
  EXPECT_NEAR(SoundingFrames(out), 2400, 1) << "pitch 2 plays the clip in half the time";

  s.SetPitch(1.0f);
  s.Play();
  // At pitch 1 the three buffers use 300 of the clip's 4800 frames, so the source is still
  // sounding when the level is read: 0.4 * 0.5 = 0.2.
  MixFrames(audio, 100);
  s.SetVolume(0.5f);
  MixFrames(audio, 100);  // the change ramps over one buffer
  out = MixFrames(audio, 100);
  EXPECT_NEAR(out[0], 0.2f, 1e-6f);
  s.SetPitch(0.5f);
  EXPECT_FLOAT_EQ(s.Pitch(), 0.5f) << "the new pitch stays on the source";
}

TEST_F(AudioSceneFixture, PlayOnEnablePlaysEachTimeItIsEnabled) {
  SceneObject& obj = scene->CreateObject("door");
  AudioSource& s = obj.AddComponent<AudioSource>(FlatClip(0.2f, 100000));
  // Set before EndBuild, since that is where the source is first enabled and would otherwise pass
  // without playing.
  s.SetPlayOnEnable(true);
  scene->EndBuild();
  EXPECT_TRUE(s.IsPlaying());
  obj.SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  obj.SetActive(true);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSceneFixture, DestroyingTheObjectSilencesItsSources) {
  AudioSource& s = Source(FlatClip(0.2f, 100000));
  // A looping voice never ends by itself, so zero voices later proves that the destruction stopped
  // it.
  s.SetLoop(true);
  s.Play();
  scene->Destroy(s.Object());
  // The source is gone after this, so the reference must not be used again; the test asks the
  // mixer instead.
  scene->FlushDestroys();
  MixFrames(audio, 1000);
  EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST_F(AudioSceneFixture, WithNoAudioSystemSourcesAreSilentNoOps) {
  // Cleared after the scene was made but before the source is. The test counts on the scene
  // reading this very context, not a copy taken earlier.
  context.audio = nullptr;
  AudioSource& s = Source(FlatClip(0.2f, 100));
  s.Play();
  s.PlayOneShot();
  s.SetVolume(0.3f);
  EXPECT_FALSE(s.IsPlaying());
  s.Stop();
}

TEST_F(AudioSceneFixture, MusicStartsOnActivationAndStopsOnDeactivation) {
  SceneObject& battle = scene->CreateObject("gameMusic");
  SceneObject& boss = scene->CreateObject("bossMusic");
  MusicPlayer& battleMusic = battle.AddComponent<MusicPlayer>(FlatClip(0.2f, 480));
  MusicPlayer& bossMusic = boss.AddComponent<MusicPlayer>(FlatClip(0.3f, 480));
  // Deactivated before the build ends, so the boss loop does not start with the battle loop.
  boss.SetActive(false);
  scene->EndBuild();
  EXPECT_TRUE(battleMusic.IsPlaying());
  EXPECT_FALSE(bossMusic.IsPlaying());

  // The loop runs on the music bus for far longer than its clip.
  audio.SetBusVolume(AudioBus::Effects, 0.0f);
  // 48000 frames are 100 rounds of the 480-frame clip. With the effects bus at zero, what is heard
  // must come through the music bus.
  std::vector<float> out = MixFrames(audio, 48000);
  EXPECT_NEAR(out[2 * 47000], 0.2f, 1e-6f);

  // Boss fight: the battle loop fades out while the boss loop fades in.
  battle.SetActive(false);
  boss.SetActive(true);
  EXPECT_FALSE(battleMusic.IsPlaying());
  EXPECT_TRUE(bossMusic.IsPlaying());
  // Both fades are over well before frame 47000, so the level there is the boss loop alone, while
  // the first frame still holds the battle loop near 0.2.
  out = MixFrames(audio, 48000);
  EXPECT_LT(out[0], 0.21f) << "no jump at the switch";
  EXPECT_NEAR(out[2 * 47000], 0.3f, 1e-6f) << "only the boss loop is left";

  boss.SetActive(false);
  MixFrames(audio, 48000);
  EXPECT_EQ(audio.ActiveVoices(), 0);
  EXPECT_EQ(SoundingFrames(MixFrames(audio, 100)), 0);

  // Showing it again starts the loop again.
  battle.SetActive(true);
  EXPECT_TRUE(battleMusic.IsPlaying());
}

TEST_F(AudioSceneFixture, MusicBuiltOnARenderStillRunningWaitsForItAndPlaysIt) {
  std::promise<AudioClipPtr> render;
  SceneObject& obj = scene->CreateObject("gameMusic");
  MusicPlayer& music = obj.AddComponent<MusicPlayer>(PendingClip(render.get_future().share()), 0.5f);
  obj.SetActive(false);
  scene->EndBuild();  // built before the render ends: nothing asked for the clip yet
  const AudioClipPtr clip = FlatClip(0.4f, 480);
  // Must be running before the object is activated: activation blocks this thread until the
  // promise is set, so setting it afterwards from here would never happen.
  std::thread renderer([&] { render.set_value(clip); });
  obj.SetActive(true);  // waits for the render, then loops the very clip it made
  renderer.join();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.Clip(), clip);
  audio.SetBusVolume(AudioBus::Effects, 0.0f);
  EXPECT_NEAR(MixFrames(audio, 48000)[2 * 47000], 0.2f, 1e-6f);
}

// The first screen's music: showing it makes nothing in that frame; it is made (if nobody made it
// before) and begins on the player's next frame pass, whenever that is on any machine. Hidden
// before then, it never begins and is never made.
TEST_F(AudioSceneFixture, MusicThatStartsWhenReadyBeginsOnItsNextFramePassAndNotBefore) {
  // Count how often each lazy clip is really made; the lambdas hold them by reference.
  int made = 0, madeLate = 0;
  SceneObject& obj = scene->CreateObject("menuMusic");
  MusicPlayer& music = obj.AddComponent<MusicPlayer>(PendingClip::Lazy([&] {
                                                       ++made;
                                                       return FlatClip(0.4f, 480);
                                                     }),
                                                     0.5f);
  // Has to come before EndBuild, which activates the player; without it the clip would be asked
  // for at once.
  music.SetStartWhenReady(true);
  SceneObject& other = scene->CreateObject("menuMusicLeftEarly");
  MusicPlayer& hidden = other.AddComponent<MusicPlayer>(PendingClip::Lazy([&] {
                                                          ++madeLate;
                                                          return FlatClip(0.4f, 480);
                                                        }),
                                                        0.5f);
  hidden.SetStartWhenReady(true);
  scene->EndBuild();
  EXPECT_TRUE(music.WaitingForClip());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(made, 0) << "the first frame makes no music";
  other.SetActive(false);  // the screen was left before its loop began
  scene->RunFramePass();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(music.WaitingForClip());
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(hidden.IsPlaying());
  EXPECT_FALSE(hidden.WaitingForClip());
  // A second pass shows that the hidden player's wait was dropped for good and not just put off.
  scene->RunFramePass();
  EXPECT_EQ(madeLate, 0);
}

TEST_F(AudioSceneFixture, MusicFollowsTheMusicVolumeNotTheEffectsVolume) {
  SceneObject& obj = scene->CreateObject("menuMusic");
  obj.AddComponent<MusicPlayer>(FlatClip(0.4f, 480), 0.5f);
  audio.SetBusVolume(AudioBus::Effects, 0.0f);
  audio.SetBusVolume(AudioBus::Music, 0.5f);
  scene->EndBuild();
  MixFrames(audio, 4800);
  std::vector<float> out = MixFrames(audio, 10);
  // Clip 0.4, player volume 0.5 and music bus 0.5 multiply to 0.1; the muted effects bus takes no
  // part. The 4800 frames mixed before let the fade-in finish.
  EXPECT_NEAR(out[0], 0.1f, 1e-6f);
}

TEST_F(AudioSceneFixture, AMusicPlayerTakesANewClipAtOnceOnlyWhileLive) {
  SceneObject& obj = scene->CreateObject("music");
  MusicPlayer& music = obj.AddComponent<MusicPlayer>(FlatClip(0.2f, 480));
  // No fades, so the level soon after a change of clip belongs to the new loop alone.
  music.SetFadeSeconds(0.0f, 0.0f);
  scene->EndBuild();
  MixFrames(audio, 4800);
  music.SetClip(FlatClip(0.4f, 480));
  MixFrames(audio, 4800);
  EXPECT_NEAR(MixFrames(audio, 10)[0], 0.4f, 1e-6f) << "the old loop gave way to the new one";
  obj.SetActive(false);
  // The clip is kept though nothing plays: reactivating the object below starts it at 0.1, not the
  // earlier 0.4.
  music.SetClip(FlatClip(0.1f, 480));
  EXPECT_FALSE(music.IsPlaying()) << "a hidden player stays silent";
  obj.SetActive(true);
  MixFrames(audio, 4800);
  EXPECT_NEAR(MixFrames(audio, 10)[0], 0.1f, 1e-6f);
}

}  // namespace
}  // namespace iaido
