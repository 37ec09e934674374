/*
 * Streams float samples to disk as 16-bit PCM and loads such a file back as floats. A writer goes
 * through Open, then Write as often as needed, then Close: Open puts down a placeholder header,
 * Write converts and appends, and Close returns to the start to overwrite the header with the
 * final sizes. Write failures are kept in failed_ and show up in Close's result. ReadWav takes the
 * whole file into memory and walks its chunks.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iaido {

namespace {

void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
// Each byte is widened to unsigned before its shift; left as an int, a high byte shifted by 24
// could reach the sign bit.
uint32_t GetU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t GetU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The 44-byte header of a PCM file holding `frames` frames.
void Header(unsigned char* h, int sampleRate, int channels, int64_t frames) {
  // The product is taken in 64 bits and capped so that 36 + dataBytes still fits 32 bits. 480
  // stereo frames give 1920 data bytes and a RIFF size of 1956.
  const uint32_t dataBytes = static_cast<uint32_t>(std::min<int64_t>(frames * channels * 2, 0xFFFFFFFFll - 36));
  std::memcpy(h, "RIFF", 4);
  PutU32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);
  PutU16(h + 22, static_cast<uint16_t>(channels));
  PutU32(h + 24, static_cast<uint32_t>(sampleRate));
  PutU32(h + 28, static_cast<uint32_t>(sampleRate * channels * 2));
  PutU16(h + 32, static_cast<uint16_t>(channels * 2));
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataBytes);
}

}  // namespace

int16_t PcmFromFloat(float sample) {
  // NaN, the one value unequal to itself, must go first: clamp would let it through to lround.
  if (!(sample == sample)) return 0;
  // -1 gives -32767, so -32768 is never produced; 0.5 gives 16383.5, which lround takes away from
  // zero to 16384.
  const float v = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(std::lround(v));
}

WavWriter::~WavWriter() {
  if (file_) Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
  if (file_) Close();
  channels_ = std::max(channels, 1);
  frames_ = 0;
  failed_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  unsigned char h[44];
  // The sizes are written as zero until Close knows them.
  Header(h, sampleRate, channels_, 0);
  // A short write here still lets Open return true; Close reports it.
  failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
  sampleRate_ = sampleRate;
  return true;
}

void WavWriter::Write(const float* interleaved, int frames) {
  if (!file_ || frames <= 0) return;
  const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  scratch_.resize(n);
  for (size_t i = 0; i < n; ++i) scratch_[i] = PcmFromFloat(interleaved[i]);
  // WAV is little-endian, as is every machine the game runs on.
  if (std::fwrite(scratch_.data(), sizeof(int16_t), n, file_) != n) failed_ = true;
  frames_ += frames;
}

bool WavWriter::Close() {
  if (!file_) return false;
  unsigned char h[44];
  Header(h, sampleRate_, channels_, frames_);
  // The header has the same 44 bytes as the placeholder, so the samples after it stay untouched.
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot be read";
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + got);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path + ": not a WAV file";
    return false;
  }
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = GetU32(bytes.data() + at + 4);
    const unsigned char* body = bytes.data() + at + 8;
    const size_t avail = bytes.size() - at - 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
      if (GetU16(body) != 1 || GetU16(body + 14) != 16) {
        error = path + ": only 16-bit PCM is read";
        return false;
      }
      out.channels = GetU16(body + 2);
      out.sampleRate = static_cast<int>(GetU32(body + 4));
      haveFormat = out.channels > 0;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (!haveFormat) {
        error = path + ": the data comes before the format";
        return false;
      }
      // A cut-off file yields the samples it really has, and an odd last byte is dropped: size
      // 1000 with 301 bytes left gives 150 samples.
      const size_t n = std::min<size_t>(size, avail) / 2;
      out.samples.resize(n);
      for (size_t i = 0; i < n; ++i)
        out.samples[i] = static_cast<float>(static_cast<int16_t>(GetU16(body + 2 * i))) / 32768.0f;
      return true;
    }
    at += 8 + size + (size & 1);
  }
  error = path + ": no sound data";
  return false;
}

}  // namespace iaido
