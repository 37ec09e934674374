// What a save costs the frame that makes it: the time the game's thread spends handing a profile
// sized file to the store, written at once (temporary file, fsync, rename, fsync of the folder)
// and through the background writer. The goal: no save holds up a frame (well under a
// millisecond on the game's thread).

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/Timing.h"
#include "engine/files/FileStore.h"

int main() {
  using namespace iaido;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("iaido-bench-saves-" + std::to_string(::getpid()));
  std::vector<uint8_t> bytes(2200, 7);  // about a profile's size
  for (const bool background : {false, true}) {
    std::filesystem::remove_all(dir);
    FileStore store(dir.string());
    store.SetWriteInBackground(background);
    std::vector<double> ms;
    for (int i = 0; i < 60; ++i) {
      bytes[0] = static_cast<uint8_t>(i);
      const auto start = bench::WallClock::now();
      store.WriteLater(i % 3 == 0 ? "shrines.ozk" : "profile.ozk", bytes);
      ms.push_back(bench::MsSince(start));
      store.Flush();  // the disk catches up before the next save, as between the game's saves
    }
    std::printf(
        "save on the game's thread, %s: median %.3f ms, p99 %.3f ms (goal: well under 1 ms in the background)\n",
        background ? "background writer" : "written at once", bench::Median(ms), bench::Percentile(ms, 0.99));
  }
  std::filesystem::remove_all(dir);
  return 0;
}
