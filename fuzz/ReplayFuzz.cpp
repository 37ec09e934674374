// libFuzzer entry: any bytes as a replay file. A file that decodes is played back to its end into
// a real Input, with made-up check values, as the game would play it; nothing may crash, overflow
// or run longer than the frames the file says it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Replay.h"

namespace {

// The file's checksum (FNV-1a over everything before its last four bytes): the input gets a
// right one, so that the fuzzer reaches the decoder and the playback behind the checksum.
std::vector<uint8_t> WithChecksum(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (bytes.size() < 4) return bytes;
  uint32_t h = 2166136261u;
  for (size_t i = 0; i + 4 < bytes.size(); ++i) {
    h ^= bytes[i];
    h *= 16777619u;
  }
  for (int k = 0; k < 4; ++k) bytes[bytes.size() - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(h >> (8 * k));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs of an odd length as they are (the checksum's own refusal), the others with a right checksum.
  const std::vector<uint8_t> bytes = size % 2 == 0 ? WithChecksum(data, size) : std::vector<uint8_t>(data, data + size);
  iaido::Result<iaido::Replay> decoded = iaido::DecodeReplay(bytes, "fuzz");
  if (!decoded) return 0;
  const iaido::Replay& replay = decoded.Value();
  if (replay.frameCount < 0 || replay.frameCount > iaido::kMaxReplayFrames) std::abort();
  iaido::ReplayPlayer player(replay);
  iaido::Input input;
  double seconds = 0;
  std::vector<iaido::InputEvent> events;
  std::vector<std::string> presses;
  int frames = 0;
  while (player.Next(seconds, events, presses)) {
    for (const iaido::InputEvent& e : events) input.Push(e);
    input.BeginFrame(static_cast<double>(frames) / 60.0);
    player.AfterFrame({frames, static_cast<int64_t>(events.size()), 1, 0});
    if (++frames > replay.frameCount) std::abort();  // played past its own length
  }
  player.Finish({0, 0, 0, 0});
  return 0;
}
