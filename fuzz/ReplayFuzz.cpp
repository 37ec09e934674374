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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  iaido::Result<iaido::Replay> decoded = iaido::DecodeReplay(std::span<const uint8_t>(data, size), "fuzz");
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
