// Replays: the size of a ten-minute recorded session, what recording costs per frame (time and
// allocations once the streams have room), and whether fifty bot sessions over different seeds
// and modes play back exactly. Prints its figures.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "app/Replays.h"
#include "engine/input/Replay.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace iaido;
namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Harness(std::vector<std::string> args) {
  auto parsed = app::ParseHarnessOptions(args);
  if (!parsed.ok()) {
    std::printf("bench_replay: %s\n", parsed.error.c_str());
    return 2;
  }
  std::ostringstream err;
  const int code = app::RunHarness(parsed.options, err);
  if (code != 0) std::printf("bench_replay: %s", err.str().c_str());
  return code;
}

struct Frame {
  double seconds;
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
};

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("iaido-bench-replay-" + std::to_string(::getpid()));
  fs::create_directories(dir);

  // A ten-minute session of the human bot through the menu, its deaths and restarts.
  const fs::path longRun = dir / "long.rpl";
  if (Harness(
          {"--headless", "--autoplay", "human", "--seed", "3", "--frames", "36000", "--record", longRun.string()}) != 0)
    return 1;
  const std::string bytes = Read(longRun);
  auto decoded = DecodeReplay(std::vector<uint8_t>(bytes.begin(), bytes.end()), longRun.string());
  if (!decoded) {
    std::printf("bench_replay: %s\n", decoded.GetError().Message().c_str());
    return 1;
  }
  const Replay& replay = decoded.Value();
  std::printf("replay size, 10 min human session (%d frames): %zu bytes (%.1f KB; frames %zu, checks %zu)\n",
              replay.frameCount, bytes.size(), bytes.size() / 1024.0, replay.frames.size(), replay.checks.size());

  // Recording that session again, frame by frame, as the loop does.
  std::vector<Frame> frames;
  {
    ReplayPlayer player(replay);
    Frame f;
    while (player.Next(f.seconds, f.events, f.presses)) frames.push_back(f);
  }
  size_t events = 0;
  for (const Frame& f : frames) events += f.events.size() + f.presses.size();
  for (size_t reserve : {size_t{64} * 1024, size_t{1} << 20}) {
    double best = 1e9;
    long allocated = 0;
    for (int round = 0; round < 5; ++round) {
      ReplayRecorder recorder(replay.header, reserve);
      ReplayCheck check{};
      allocations = 0;
      counting = true;
      const auto start = std::chrono::steady_clock::now();
      for (size_t i = 0; i < frames.size(); ++i) {
        for (const std::string& p : frames[i].presses) recorder.Press(p);
        for (const InputEvent& e : frames[i].events) recorder.Event(e);
        check[0] = static_cast<int64_t>(i / 120);
        recorder.EndFrame(frames[i].seconds, check);
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      counting = false;
      allocated = allocations;
      best = std::min(best, seconds);
    }
    std::printf(
        "recording, %zu KB reserved: %.1f ns per frame (%zu frames, %zu events), %ld allocations "
        "over the session\n",
        reserve / 1024, best * 1e9 / static_cast<double>(frames.size()), frames.size(), events, allocated);
  }

  // The heaviest input a player can give: a finger down for ten minutes, moving every frame, at
  // positions off the eighth-pixel grid, pushed through Input as a backend pushes them (Input
  // keeps touches on the grid, so the recording is exact and compact).
  {
    ReplayRecorder recorder(replay.header);
    Input input;
    input.SetTap(&recorder);
    input.Push(InputEvent::Down(0, {540.3f, 960.7f}));
    for (int i = 0; i < 36000; ++i) {
      const float t = static_cast<float>(i) * 0.0131f;
      input.Push(InputEvent::Move(0, {540.3f + 300.1f * std::sin(t), 960.7f + 500.3f * std::cos(t * 0.7f)}));
      input.BeginFrame();
      recorder.EndFrame(1.0 / 60.0, {});
    }
    std::printf("replay size, 10 min of a finger moving every frame: %.1f KB\n",
                static_cast<double>(EncodeReplay(recorder.Snapshot({})).size()) / 1024.0);
  }

  // Fifty sessions over seeds and modes, recorded and played back; the dumps must be identical.
  const char* modes[] = {"human", "perfect", "swing", "random"};
  int exact = 0, total = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) {
    const std::string seed = std::to_string(100 + i);
    std::vector<std::string> args = {"--headless", "--autoplay",
                                     modes[i % 4], "--seed",
                                     seed,         "--frames",
                                     "1800",       "--trace",
                                     "--dump",     (dir / "a.json").string(),
                                     "--record",   (dir / "s.rpl").string()};
    if (i % 3 != 0) args.push_back("--battle");
    if (i % 2 == 0) args.push_back("--skip-tutorials");
    ++total;
    if (Harness(args) != 0) continue;
    if (Harness({"--headless", "--replay", (dir / "s.rpl").string(), "--trace", "--dump", (dir / "b.json").string()}) !=
        0)
      continue;
    if (Read(dir / "a.json") == Read(dir / "b.json"))
      ++exact;
    else
      std::printf("session %d (%s, seed %s) replayed differently\n", i, modes[i % 4], seed.c_str());
  }
  std::printf("bot sessions replayed exactly: %d of %d (%.1f s)\n", exact, total,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  fs::remove_all(dir);
  return exact == total ? 0 : 1;
}
