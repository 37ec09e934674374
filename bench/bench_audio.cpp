// Start-up synthesis of the game's sounds and music, and the cost of mixing.
//   bench_audio [--content DIR] [--wav OUTDIR] [--synth-only]
// With --wav every clip and loop is also written as a 16-bit WAV for listening.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synthesizer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measures how long a sound bank takes to synthesise its sounds and music at several thread
// counts, then how long the mixer needs per buffer. The same bank is reloaded for each thread
// count, and the clips it holds afterwards feed the statistics, the mixing run and the optional
// WAV export. Asking for synthesis only ends the program before those three.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writes a 44-byte PCM header and then the samples. The integers go out in the machine's own byte
// order, so the file is valid only from a little-endian host.
void WriteWav(const std::string& path, const iaido::AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(clip.channels));
  u32(static_cast<uint32_t>(clip.sampleRate));
  u32(static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  u16(static_cast<uint16_t>(clip.channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : clip.samples) {
    // Clamping comes first so that loud samples saturate instead of wrapping in 16 bits: 1.5
    // becomes 32767, -1 becomes -32767 and 0.5 rounds to 16384.
    const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
}

void PrintStats(const iaido::AudioClip& clip) {
  double sum = 0.0, sumSq = 0.0;
  float peak = 0.0f;
  for (float s : clip.samples) {
    sum += static_cast<double>(s);
    sumSq += static_cast<double>(s) * static_cast<double>(s);
    peak = std::max(peak, std::fabs(s));
  }
  // At least 1, so an empty clip prints zeros instead of dividing by zero.
  const double n = static_cast<double>(std::max<size_t>(clip.samples.size(), 1));
  std::printf("  %-22s %6.2f s  peak %5.3f  rms %6.4f  dc %+.5f\n", clip.name.c_str(),
              static_cast<double>(clip.LengthSeconds()), static_cast<double>(peak), std::sqrt(sumSq / n), sum / n);
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = IAIDO_CONTENT_DIR;
  std::string wavDir;
  bool synthOnly = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--synth-only") == 0) synthOnly = true;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0)
      content = argv[++i];
    else if (std::strcmp(argv[i], "--wav") == 0)
      wavDir = argv[++i];
  }
  const int rate = 48000;
  iaido::SoundBank bank;
  double soundsMs = 0.0, musicMs = 0.0, musicReadyMs = 0.0;
  // One thread, two (a small phone or CI machine), then the cores this machine has (at most 4).
  const int cores = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  std::vector<int> threadCounts{1};
  if (cores >= 2) threadCounts.push_back(2);
  if (cores > 2) threadCounts.push_back(cores);
  for (int threads : threadCounts) {
    bank.SetWorkerThreads(threads);
    const std::clock_t cpu0 = std::clock();
    auto t0 = Clock::now();
    if (iaido::Status s = bank.LoadSounds(content + "/sounds.json", rate); !s) {
      std::fprintf(stderr, "%s\n", s.GetError().Message().c_str());
      return 1;
    }
    soundsMs = MillisecondsSince(t0);
    t0 = Clock::now();
    if (iaido::Status s = bank.LoadMusic(content + "/music.json", rate); !s) {
      std::fprintf(stderr, "%s\n", s.GetError().Message().c_str());
      return 1;
    }
    musicMs = MillisecondsSince(t0);
    // Loading reads the recipes; everything is made in the background (here: all of it at once,
    // on the threads) or when first played.
    // One thread: the page's way, one sound or loop a frame; the longest is what one frame pays.
    double longest = 0.0;
    bank.StartBackground();
    for (auto s0 = Clock::now(); bank.PrepareNext(); s0 = Clock::now())
      longest = std::max(longest, MillisecondsSince(s0));
    bank.WaitForMusic();
    musicReadyMs = MillisecondsSince(t0);
    if (threads == 1) std::printf("made a piece a call: the longest piece %.1f ms (goal <= 50)\n", longest);
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    std::printf(
        "start-up on %d thread%s: sounds read %.1f ms + music read %.1f ms = %.1f ms wall; "
        "everything made after %.1f ms more (%.1f ms CPU)\n",
        threads, threads == 1 ? "" : "s", soundsMs, musicMs, soundsMs + musicMs, musicReadyMs, cpuMs);
  }

  std::vector<iaido::AudioClipPtr> clips;
  for (const iaido::SoundEntry& s : bank.Sounds())
    if (std::find(clips.begin(), clips.end(), s.clip.Get()) == clips.end()) clips.push_back(s.clip.Get());
  double seconds = 0.0;
  for (const auto& c : clips) seconds += static_cast<double>(c->LengthSeconds());
  std::printf("sounds.json: %zu sounds, %zu clips, %.1f s of audio\n", bank.Sounds().size(), clips.size(), seconds);
  if (synthOnly) return 0;
  for (const auto& c : clips) PrintStats(*c);

  // Mixing: a busy battle moment, 24 effect voices at assorted pitches plus a music loop.
  iaido::AudioSystem audio(rate, 48);
  std::vector<float> buffer(2 * 512);
  if (auto m = bank.Music("battle")) {
    iaido::PlayParams p;
    p.loop = true;
    p.bus = iaido::AudioBus::Music;
    audio.Play(m, p);
  }
  const int buffers = 2000;
  const auto t0 = Clock::now();
  for (int b = 0; b < buffers; ++b) {
    while (audio.ActiveVoices() < 25) {
      iaido::PlayParams p;
      p.pitch = 0.7f + 0.8f * static_cast<float>(b % 9) / 8.0f;
      audio.Play(clips[static_cast<size_t>(b) % clips.size()], p);
    }
    audio.Mix(buffer.data(), 512);
  }
  const double mixMs = MillisecondsSince(t0);
  std::printf("mix: 25 voices, 512-frame buffer: %.1f us per buffer (%.2f%% of its 10.7 ms)\n",
              mixMs * 1000.0 / buffers, 100.0 * (mixMs / buffers) / (512.0 * 1000.0 / rate));

  if (!wavDir.empty()) {
    for (const auto& c : clips) WriteWav(wavDir + "/" + c->name + ".wav", *c);
    // The loops as heard (notes, no room): written out whole for listening.
    iaido::MusicRecipe music;
    std::string text, error;
    if (std::ifstream in(content + "/music.json"); in) {
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    }
    if (iaido::ParseMusic(text, "music.json", music, error))
      for (const iaido::TrackRecipe& t : music.tracks)
        WriteWav(wavDir + "/music_" + t.name + ".wav", iaido::Synthesizer(rate).RenderTrack(t));
    std::printf("wrote WAVs to %s\n", wavDir.c_str());
  }
  return 0;
}
