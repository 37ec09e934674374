#pragma once
// 16-bit PCM WAV files of interleaved stereo: written as a stream (the harness's capture of a run
// grows frame by frame) and read back whole (the sound report measures a capture).
//
//   WavWriter wav;
//   if (!wav.Open("mix.wav", 48000)) ...;
//   wav.Write(samples, frames);  // as often as needed
//   wav.Close();                 // fills in the sizes; false when the disk refused

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace iaido {

// A float sample as 16-bit PCM: clamped to [-1, 1], scaled by 32767 and rounded to nearest, so the
// same floats always give the same bytes.
int16_t PcmFromFloat(float sample);

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  bool Open(const std::string& path, int sampleRate, int channels = 2);
  bool IsOpen() const { return file_ != nullptr; }
  // Appends frames * channels interleaved samples.
  void Write(const float* interleaved, int frames);
  bool Close();
  int64_t FramesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int sampleRate_ = 48000;
  int channels_ = 2;
  int64_t frames_ = 0;
  bool failed_ = false;
  std::vector<int16_t> scratch_;
};

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, each in [-1, 1)
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Reads a 16-bit PCM WAV (the kind WavWriter writes); false with `error` saying what is wrong.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace iaido
