// The sound report: the game's own mix measured as a player hears it. The harness captures a
// three-minute battle of the human bot and a minute on the menu (--audio-out); each is measured
// for integrated loudness (BS.1770, gated), the loudest short-term moment and the true peak,
// beside the goals for portable games (-18 +/- 2 LUFS integrated, at most -1 dBTP). Then every
// sound of the table, played alone through the mixer at its table volume with its room: its
// true peak and its loudest momentary and short-term loudness, so the effects can be kept in a
// consistent range of each other.
//
//   bench_sound [--wav DIR] [--png DIR] [path to iaido]   (default: ../app/iaido beside this program)
//   bench_sound --measure FILE.wav...                      (the same figures for captures of your own)
//
// --wav keeps the captures and each sound as heard; --png draws the waveform of each capture and
// of the strike sounds (the cuts and the swishes), left channel above, right below.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/HarnessProcess.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/render/PixelImage.h"

namespace {

namespace fs = std::filesystem;

struct Measured {
  double integrated, shortTerm, momentary, truePeak, samplePeak;
};

Measured Measure(const float* stereo, int64_t frames, int rate) {
  iaido::LoudnessMeter meter(rate, 2);
  meter.Add(stereo, frames);
  return {meter.Integrated(), meter.MaxShortTerm(), meter.MaxMomentary(), meter.TruePeakDb(), meter.SamplePeakDb()};
}

// A waveform: the min and max of each column's samples, left channel above, right below.
void WriteWaveform(const std::string& path, const std::vector<float>& stereo, int width, int height) {
  iaido::PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
  const size_t frames = stereo.size() / 2;
  const int half = height / 2;
  for (int x = 0; x < width; ++x) {
    const size_t a = frames * static_cast<size_t>(x) / static_cast<size_t>(width);
    const size_t b = std::max(a + 1, frames * static_cast<size_t>(x + 1) / static_cast<size_t>(width));
    for (int ch = 0; ch < 2; ++ch) {
      float lo = 0.0f, hi = 0.0f;
      for (size_t i = a; i < b && i < frames; ++i) {
        lo = std::min(lo, stereo[2 * i + static_cast<size_t>(ch)]);
        hi = std::max(hi, stereo[2 * i + static_cast<size_t>(ch)]);
      }
      const int mid = ch == 0 ? half + half / 2 : half / 2;
      const int y0 = mid + static_cast<int>(lo * static_cast<float>(half / 2 - 2));
      const int y1 = mid + static_cast<int>(hi * static_cast<float>(half / 2 - 2));
      for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y) {
        uint8_t* p = &image.rgba[static_cast<size_t>((y * width + x) * 4)];
        p[0] = 30;
        p[1] = 40;
        p[2] = 90;
      }
      uint8_t* axis = &image.rgba[static_cast<size_t>((mid * width + x) * 4)];
      axis[0] = axis[1] = axis[2] = 160;
    }
  }
  iaido::WritePng(path, image);
}

bool Capture(const std::string& harness, std::vector<std::string> args, const std::string& wav, iaido::WavData& out) {
  args.insert(args.begin(), {harness, "--headless"});
  args.insert(args.end(), {"--audio-out", wav});
  if (!iaido::bench::RunToEnd(args)) {
    std::printf("bench_sound: the harness run failed: %s\n", args.back().c_str());
    return false;
  }
  std::string error;
  if (!iaido::ReadWav(wav, out, error)) {
    std::printf("bench_sound: %s\n", error.c_str());
    return false;
  }
  return true;
}

const char* Mark(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  std::string wavDir, pngDir, harnessArg;
  if (argc > 2 && std::strcmp(argv[1], "--measure") == 0) {
    for (int i = 2; i < argc; ++i) {
      iaido::WavData wav;
      std::string error;
      if (!iaido::ReadWav(argv[i], wav, error) || wav.channels != 2) {
        std::printf("bench_sound: %s\n", error.empty() ? "a stereo WAV, please" : error.c_str());
        return 1;
      }
      const Measured m = Measure(wav.samples.data(), wav.Frames(), wav.sampleRate);
      std::printf(
          "%s: integrated %.1f LUFS, true peak %.2f dBTP, sample peak %.2f dBFS, loudest short-term %.1f LUFS\n",
          argv[i], m.integrated, m.truePeak, m.samplePeak, m.shortTerm);
    }
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc)
      wavDir = argv[++i];
    else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
      pngDir = argv[++i];
    else
      harnessArg = argv[i];
  }
  char* fakeArgv[] = {argv[0], harnessArg.data(), nullptr};
  const std::string harness = iaido::bench::FindHarness("bench_sound", harnessArg.empty() ? 1 : 2, fakeArgv);
  if (harness.empty()) return 1;
  const fs::path scratch = fs::temp_directory_path() / ("iaido-bench-sound-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const fs::path keep = wavDir.empty() ? scratch : fs::path(wavDir);
  if (!wavDir.empty()) fs::create_directories(keep);
  if (!pngDir.empty()) fs::create_directories(pngDir);

  struct Run {
    const char* what;
    const char* file;
    std::vector<std::string> args;
  } runs[] = {
      {"battle, human bot, 3 min",
       "battle.wav",
       {"--battle", "--skip-tutorials", "--autoplay", "human", "--seed", "1", "--frames", "10800"}},
      {"menu, 1 min", "menu.wav", {"--frames", "3600", "--skip-tutorials"}},
  };
  bool ok = true;
  for (const Run& r : runs) {
    iaido::WavData wav;
    const std::string path = (keep / r.file).string();
    if (!Capture(harness, r.args, path, wav)) return 1;
    const Measured m = Measure(wav.samples.data(), wav.Frames(), wav.sampleRate);
    const bool levelOk = m.integrated >= -20.0 && m.integrated <= -16.0;
    const bool peakOk = m.truePeak <= -1.0;
    ok = ok && levelOk && peakOk;
    std::printf(
        "%s: integrated %.1f LUFS (goal -18 +/- 2: %s), true peak %.2f dBTP (goal <= -1: %s), sample peak %.2f dBFS, "
        "loudest short-term %.1f LUFS, loudest momentary %.1f LUFS\n",
        r.what, m.integrated, Mark(levelOk), m.truePeak, Mark(peakOk), m.samplePeak, m.shortTerm, m.momentary);
    if (!pngDir.empty())
      WriteWaveform((fs::path(pngDir) / (std::string(r.file) + ".png")).string(), wav.samples, 1600, 400);
  }

  // Each sound alone, as the mixer plays it (its table volume, its room, the limiter idle).
  const int rate = 48000;
  iaido::SoundBank bank;
  if (iaido::Status s = bank.LoadSounds(std::string(IAIDO_CONTENT_DIR) + "/sounds.json", rate); !s) {
    std::printf("bench_sound: %s\n", s.GetError().Message().c_str());
    return 1;
  }
  std::printf("%-4s %-16s %-18s %9s %14s %15s\n", "#", "sound", "clip", "dBTP", "momentary LUFS", "short-term LUFS");
  double loudest = -1e9, quietest = 1e9;
  for (size_t i = 0; i < bank.Sounds().size(); ++i) {
    const iaido::SoundEntry& e = bank.Sounds()[i];
    const iaido::AudioClipPtr clip = e.clip.Get();
    iaido::AudioSystem audio(rate, 4);
    iaido::PlayParams p;
    p.volume = e.volume;
    p.pitch = e.pitch;
    audio.Play(clip, p);
    const int frames = static_cast<int>(clip->LengthSeconds() / e.pitch * static_cast<float>(rate)) + 3 * rate;
    std::vector<float> out(2 * static_cast<size_t>(frames));
    audio.Mix(out.data(), frames);
    const Measured m = Measure(out.data(), frames, rate);
    loudest = std::max(loudest, m.momentary);
    quietest = std::min(quietest, m.momentary);
    std::printf("%-4zu %-16s %-18s %9.2f %14.1f %15.1f\n", i, e.name.c_str(), clip->name.c_str(), m.truePeak,
                m.momentary, m.shortTerm);
    if (!pngDir.empty() && (clip->name.rfind("cut_", 0) == 0 || clip->name.rfind("swish", 0) == 0))
      WriteWaveform((fs::path(pngDir) / ("sound_" + clip->name + ".png")).string(),
                    std::vector<float>(out.begin(),
                                       out.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(out.size()),
                                                                              2 * (frames - 3 * rate) + rate / 2)),
                    1200, 400);
    if (!wavDir.empty()) {
      iaido::WavWriter w;
      if (w.Open((keep / ("sound_" + clip->name + ".wav")).string(), rate)) {
        w.Write(out.data(), frames);
        w.Close();
      }
    }
  }
  std::printf("sounds alone: loudest momentary %.1f LUFS, quietest %.1f LUFS, spread %.1f LU\n", loudest, quietest,
              loudest - quietest);
  if (wavDir.empty()) fs::remove_all(scratch);
  std::printf("sound report: %s\n", ok ? "every goal met" : "a goal missed");
  return 0;
}
