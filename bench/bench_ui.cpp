// The UI's share of a frame at 1080x1920: 200 UI elements (panels, buttons, filled meters, a
// masked scroll list of cards) and 30 text labels in the display font. Measures the CPU time of
// the per-frame pass (layout, coasting, touch routing with a finger down) and of building the
// UI's draw batches.

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace iaido {
namespace {

// The constructor builds the whole scene, so each benchmark makes one UiScene before its timed
// loop. The context keeps the addresses of input and ui beside it. Members are destroyed in
// reverse order, so the scene goes before the UiSystem, Input and context it was built with.
struct UiScene {
  EngineContext context;
  Input input;
  UiSystem ui;
  std::unique_ptr<Scene> scene;
  int elements = 0;
  int labels = 0;

  // The name takes the current element count without raising it, so a label shares its name with
  // the image made just before it; nothing here looks objects up by name.
  SceneObject& Box(SceneObject& parent, Rect r) {
    SceneObject& o = scene->CreateObject("e" + std::to_string(elements), &parent);
    o.AddComponent<ui::RectTransform>().Place({0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
    return o;
  }
  ui::Image& ImageBox(SceneObject& parent, Rect r) {
    ++elements;
    return Box(parent, r).AddComponent<ui::Image>();
  }
  void Label(SceneObject& parent, Rect r, const std::string& text) {
    ++labels;
    ui::TextLabel& label = Box(parent, r).AddComponent<ui::TextLabel>();
    label.text = text;
    label.fontSize = 48;
  }

  UiScene() {
    context.input = &input;
    context.ui = &ui;
    ui.SetFramebufferPixels({1080, 1920});
    scene = std::make_unique<Scene>(context, 1, "bench");
    SceneObject& root = scene->CreateObject("Canvas");
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Canvas>();
    // A header with meters and buttons.
    SceneObject& header = root;
    // Ten columns 104 apart and four rows 100 apart: i = 13 lands at x = 20 + 3 * 104 = 332, y =
    // 1600. The fill method alternates so that both kinds of partly filled geometry are built.
    for (int i = 0; i < 40; ++i) {
      ui::Image& meter = ImageBox(
          header, {20.0f + static_cast<float>(i % 10) * 104, 1500.0f + static_cast<float>(i / 10) * 100, 96, 80});
      meter.type = ui::ImageType::Filled;
      meter.fillMethod = i % 2 ? ui::FillMethod::Radial360 : ui::FillMethod::Horizontal;
      meter.fillAmount = 0.37f;
    }
    // The top row ends at 1000 + 3 * 110 + 96 = 1426, short of the meters, which begin at 1500.
    for (int i = 0; i < 40; ++i) {
      ui::Image& image = ImageBox(
          header, {20.0f + static_cast<float>(i % 10) * 104, 1000.0f + static_cast<float>(i / 10) * 110, 96, 96});
      image.Object().AddComponent<ui::Button>();
      image.Object().AddComponent<ui::GroupAlpha>().alpha = 0.9f;
    }
    // A masked scroll list of 40 cards, each a panel with two images.
    ui::Image& viewport = ImageBox(root, {0, 0, 1080, 900});
    viewport.Object().AddComponent<ui::Mask>();
    viewport.Object().AddComponent<ui::ScrollList>();
    SceneObject& content = scene->CreateObject("content", &viewport.Object());
    ui::RectTransform& crt = content.AddComponent<ui::RectTransform>();
    // 40 cards at a pitch of 220 make the content 8800 high against a viewport of 900, so only a
    // few cards can lie inside the mask at one time.
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, 40 * 220};
    for (int i = 0; i < 40; ++i) {
      float y = static_cast<float>(i) * 220;
      ui::Image& card = ImageBox(content, {40, y, 1000, 200});
      card.Object().AddComponent<ui::Button>();
      ImageBox(card.Object(), {10, 10, 180, 180});
      ImageBox(card.Object(), {800, 60, 180, 80});
      // Only the first 30 of the 40 cards get a label. Labels are counted apart from elements,
      // which end at 40 + 40 + 1 + 40 * 3 = 201.
      if (labels < 30) Label(card.Object(), {200, 20, 580, 160}, "Item " + std::to_string(i) + " x250");
    }
    scene->EndBuild();
  }
};

void BM_UiFrameUpdate(benchmark::State& state) {
  UiScene s;
  // No matching release follows, so the finger stays down through all the timed frames.
  s.input.Push(InputEvent::Down(0, {540, 400}));
  double t = 0;
  for (auto _ : state) {
    // A simulated clock, stepped by the same 1/60 s that Update receives, keeps the work
    // independent of how fast the loop runs.
    t += 1.0 / 60;
    s.input.BeginFrame(t);
    s.ui.Update(s.input, 1.0f / 60);
  }
  state.counters["elements"] = s.elements;
  state.counters["labels"] = s.labels;
}
BENCHMARK(BM_UiFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_UiDrawBatches(benchmark::State& state) {
  UiScene s;
  DrawList list;
  list.framebufferPixels = {1080, 1920};
  s.ui.AppendDrawBatches(list);  // bakes the font atlases once
  for (auto _ : state) {
    // Without this the vertices of every iteration would pile up in the list.
    list.Clear();
    s.ui.AppendDrawBatches(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["graphics"] = static_cast<double>(s.ui.LastStats().graphics);
  state.counters["batches"] = static_cast<double>(s.ui.LastStats().batches);
  state.counters["vertices"] = static_cast<double>(s.ui.LastStats().vertices);
}
BENCHMARK(BM_UiDrawBatches)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iaido

BENCHMARK_MAIN();
