// One battle-sized frame at 1080x1920: 300 low-poly meshes under the battle camera, 200 UI images
// and 30 text labels. Prints the CPU time to build the draw list (world and UI), the CPU time to
// submit it to GL, and the time until the GPU is done (glFinish), offscreen. With no GL context
// only the CPU build is measured.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "bench/Timing.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace iaido;
using bench::WallClock;

double Ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Holds the millisecond samples of one timing, unsorted as added. Mean returns 0 for an empty set
// rather than dividing by zero.
struct Figures {
  std::vector<double> samples;
  void Add(double ms) { samples.push_back(ms); }
  double Median() const { return bench::Median(samples); }
  double Mean() const {
    double s = 0;
    for (double v : samples) s += v;
    return samples.empty() ? 0 : s / static_cast<double>(samples.size());
  }
};

// Draws four random values per mesh. The braced position list is evaluated left to right, so a
// given seed places every mesh the same way in each run.
void BuildWorld(Scene& scene, Random& random) {
  SceneObject& camObj = scene.CreateObject("Battle Camera");
  const Quat look = Quat::Euler(30, 45, 0);
  camObj.SetRotation(look);
  // Backs the camera 20 units off along its own view direction, so it looks straight at the
  // origin, around which the meshes are scattered.
  camObj.SetPosition(-(look * Vec3::Forward()) * 20.0f);
  Camera& cam = camObj.AddComponent<Camera>();
  cam.orthographicSize = 5;
  cam.farClipPlane = 100;

  // Six meshes are made once, and each is handed to 50 of the 300 objects.
  const MeshPtr shapes[] = {MakeMesh(Mesh::Box({0.5f, 0.5f, 0.5f})),
                            MakeMesh(Mesh::Prism(6, 0.5f, 0.6f)),
                            MakeMesh(Mesh::Octahedron({0.4f, 0.6f, 0.4f})),
                            MakeMesh(Mesh::Sphere(8, 5, 0.5f)),
                            MakeMesh(Mesh::Cone(8, 0.5f, 0.6f)),
                            MakeMesh(Mesh::Cylinder(10, 0.4f, 0.7f))};
  const Color palette[] = {Color::Hex(0xd9382a), Color::Hex(0xede4d3), Color::Hex(0xeeb540), Color::Hex(0x3d468c),
                           Color::Hex(0x1f1f24)};
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = scene.CreateObject("Mesh");
    o.SetPosition({random.Range(-4.0f, 4.0f), random.Range(0.0f, 1.5f), random.Range(-4.0f, 4.0f)});
    o.SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
    // Cycles of 6 and 5 share no factor, so all 30 pairs of shape and colour occur, ten times
    // each.
    auto& mr = o.AddComponent<MeshRenderer>(shapes[i % 6], std::vector<Color>{palette[i % 5]});
    if (i % 10 == 0) mr.tint.a = 0.6f;  // a few see-through effects
  }
}

// The root's name matters: main finds "Canvas" by name to switch the whole UI off for the
// world-only figures.
void BuildUi(Scene& scene) {
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<ui::Canvas>();
  root.AddComponent<ui::RectTransform>().Stretch();
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = scene.CreateObject("Image", &root);
    // A grid of 10 columns and 20 rows with gaps of 10 between the 90x70 images. Image 57 is in
    // column 7, row 5, so it is placed at (740, 600).
    o.AddComponent<ui::RectTransform>().Place(
        {0, 0}, {40.0f + static_cast<float>(i % 10) * 100, 200.0f + static_cast<float>(i / 10) * 80}, {90, 70});
    auto& img = o.AddComponent<ui::Image>();
    // Red climbs from 0.2 to 0.996, so no two images share a colour. Every third one, 67 in all,
    // is translucent.
    img.color = Color{0.2f + 0.004f * static_cast<float>(i), 0.3f, 0.5f, i % 3 == 0 ? 0.7f : 1.0f};
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject& o = scene.CreateObject("Label", &root);
    o.AddComponent<ui::RectTransform>().Place({0, 0}, {540, 150.0f + static_cast<float>(i) * 55}, {900, 60});
    auto& label = o.AddComponent<ui::TextLabel>();
    // Each label's text is different, from "LP 1000  Level 1" to "LP 4973  Level 30".
    label.text = "LP " + std::to_string(1000 + i * 137) + "  Level " + std::to_string(i + 1);
    label.fontSize = 32.0f + static_cast<float>(i % 4) * 8;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and, like any count below 5, becomes 5 frames.
  const int frames = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
  // A video driver already set by the caller is kept, while the audio driver is overridden. Both
  // must be set before the platform starts SDL.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // The context holds plain pointers to these locals. They are declared before the scene, so they
  // are destroyed after it.
  EngineContext context;
  Renderer renderer;
  UiSystem uiSystem;
  Random random(7);
  context.renderer = &renderer;
  context.ui = &uiSystem;
  context.random = &random;
  const Vec2i size{1080, 1920};
  renderer.SetFramebufferPixels(size);
  uiSystem.SetFramebufferPixels(size);

  Scene scene(context, 0, "bench");
  BuildWorld(scene, random);
  BuildUi(scene);
  scene.EndBuild();
  Figures uiBuild;
  // Runs inside BuildFrame, so the UI time is also part of the build figure. It captures locals by
  // reference, which must live as long as frames are built.
  renderer.AddOverlay([&](DrawList& list) {
    const auto t0 = WallClock::now();
    uiSystem.AppendDrawBatches(list);
    uiBuild.Add(Ms(WallClock::now() - t0));
  });

  headless::HeadlessOptions ho;
  ho.framebufferPixels = size;
  ho.offscreenGl = true;
  headless::HeadlessPlatform platform(ho);
  std::printf("bench_render: 300 meshes, 200 UI images, 30 text labels at %dx%d, %d frames\n", size.x, size.y, frames);
  std::printf("GL: %s\n",
              platform.HasGl() ? platform.GlDescription().c_str() : ("none: " + platform.GlError()).c_str());

  DrawList list;
  // Plain pointers to objects the scene owns, collected once; they stay usable because no object
  // is added or removed after this.
  std::vector<SceneObject*> movers;
  for (const auto& r : scene.Roots())
    if (r->Name() == "Mesh") movers.push_back(r.get());
  struct Run {
    Figures build, submit, gpu;
  };
  auto measure = [&](Run& run, int count) {
    // Frames -5 to -1 are a warm-up whose times are dropped.
    for (int f = -5; f < count; ++f) {
      // Everything moves a little each frame, as in a battle: no transform stays cached.
      for (size_t i = 0; i < movers.size(); ++i)
        movers[i]->SetEulerAngles({0, static_cast<float>(f * 3 + static_cast<int>(i)), 0});
      // The clock starts after the meshes are turned, so moving them is not counted.
      const auto t0 = WallClock::now();
      renderer.BuildFrame(scene, list);
      const auto t1 = WallClock::now();
      platform.Present(list);
      const auto t2 = WallClock::now();
      platform.FinishGpu();
      const auto t3 = WallClock::now();
      if (f < 0) {
        // The overlay adds its sample during the warm-up too, so that list has to be emptied here.
        // A second call to measure therefore also discards the UI samples of the first.
        uiBuild.samples.clear();
        continue;
      }
      run.build.Add(Ms(t1 - t0));
      run.submit.Add(Ms(t2 - t1));
      // Counted from t1, not t2, so this figure includes the submit time.
      run.gpu.Add(Ms(t3 - t1));
    }
  };
  Run all;
  measure(all, frames);
  Figures& build = all.build;
  Figures& submit = all.submit;
  Figures& gpu = all.gpu;
  // Printed before the world-only pass, after which LastStats describes a frame without the UI.
  const RenderStats& s = renderer.LastStats();
  std::printf("frame: %zu batches, %zu vertices (%zu world triangles), %zu textures\n", s.batches, s.vertices,
              s.triangles, list.textures.size());
  std::printf("cpu build (world + UI)   median %7.3f ms   mean %7.3f ms\n", build.Median(), build.Mean());
  std::printf("  of which UI            median %7.3f ms   mean %7.3f ms\n", uiBuild.Median(), uiBuild.Mean());
  // Submit and finish are timed in either case, but their figures are printed only when there is a
  // GL context.
  if (platform.HasGl()) {
    std::printf("cpu submit (GL calls)    median %7.3f ms   mean %7.3f ms\n", submit.Median(), submit.Mean());
    std::printf("submit + glFinish        median %7.3f ms   mean %7.3f ms\n", gpu.Median(), gpu.Mean());
    // The same frame without the UI, to tell the world's share from the UI's.
    scene.Find("Canvas")->SetActive(false);
    // A separate Run keeps these samples out of the full frame's figures.
    Run world;
    measure(world, frames);
    std::printf("world only: submit + glFinish median %7.3f ms (%zu batches)\n", world.gpu.Median(),
                renderer.LastStats().batches);
  }
  return 0;
}
