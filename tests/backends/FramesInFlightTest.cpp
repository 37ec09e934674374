#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/render/BatchBuilder.h"

namespace iaido {
namespace {

// Resident memory of this process in bytes (0 when the system does not say).
size_t ResidentBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// A presenting loop that never waits for the GPU itself (the harness, a desktop without vsync)
// hands the GPU frames faster than it can draw them (here 1,000 overlapping quads, 216 KB of
// vertices, on a small target): memory must level off, not keep every frame's vertex storage alive
// until the GPU catches up.
TEST(FramesInFlight, ResidentMemoryStaysFlatFromFrame600To3600) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's quarantine holds freed memory, so resident size says nothing here";
#endif
  if (ResidentBytes() == 0) GTEST_SKIP() << "/proc/self/statm is not readable here";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  constexpr int kSize = 48;
  headless::HeadlessOptions o;
  o.framebufferPixels = {kSize, kSize};
  o.offscreenGl = true;
  headless::HeadlessPlatform platform(o);
  if (!platform.HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform.GlError();

  DrawList list;
  list.framebufferPixels = {kSize, kSize};
  AppendClear(list, {0, 0, kSize, kSize}, Color{0, 0, 0, 1}, true, true);
  DrawBatch state;
  state.viewportPixels = {0, 0, kSize, kSize};
  state.depthTest = true;
  state.depthWrite = true;
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>(i % 97) / 48.5f - 1, y = static_cast<float>(i % 89) / 44.5f - 1;
    const Vec3 corners[4] = {{x, y, 0.5f}, {x + 0.3f, y, 0.5f}, {x + 0.3f, y + 0.3f, 0.5f}, {x, y + 0.3f, 0.5f}};
    AppendQuad(list, state, corners, {0, 0, 1, 1}, Color{1, 0.5f, 0.25f, 1});
  }
  ASSERT_EQ(list.vertices.size(), 6000u);

  size_t atWarm = 0;
  for (int frame = 0; frame < 3600; ++frame) {
    platform.Present(list);
    if (frame == 600) atWarm = ResidentBytes();
  }
  const size_t atEnd = ResidentBytes();
  const double grownMb = (static_cast<double>(atEnd) - static_cast<double>(atWarm)) / (1024.0 * 1024.0);
  EXPECT_LT(grownMb, 50.0) << "resident memory went from " << atWarm / (1024 * 1024) << " MB at frame 600 to "
                           << atEnd / (1024 * 1024) << " MB at frame 3600";
}

}  // namespace
}  // namespace iaido
