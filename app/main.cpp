// iaido: the desktop game; with --headless, the harness; with --test-scene, the engine's test scene.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Daily.h"
#include "app/DesktopGame.h"
#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "app/TestScene.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
  using namespace iaido::app;
#if defined(__GLIBC__)
  // Large blocks (pictures painted once, a scene's lists, sound pieces) are mapped on their own
  // and given back whole when freed. Left to itself the allocator raises this bound after the
  // first such block is freed and serves the next ones from the heap, where the holes they leave
  // keep a long session's memory growing.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  OptionsResult parsed = ParseHarnessOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "iaido: %s\n%s", parsed.error.c_str(), HarnessUsage());
    return 2;
  }
  const HarnessOptions& o = parsed.options;
  if (o.help) {
    std::fputs(HarnessUsage(), stdout);
    return 0;
  }
  if (!o.verifyPath.empty()) return RunVerify(o.verifyPath, o.contentDir, std::cout, std::cerr);
  if (o.testScene) {
    TestSceneOptions scene;
    scene.headless = o.headless;
    if (o.sizeGiven) scene.sizePixels = o.sizePixels;
    if (!o.screenshots.empty()) scene.screenshotPath = o.screenshots.back().path;
    if (o.headless) scene.frames = o.frames == 600 ? 3 : o.frames;
    return RunTestScene(scene);
  }
  if (o.headless) return RunHarness(o, std::cerr);
  return RunDesktopGame(o, std::cerr);
}
