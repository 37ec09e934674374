#pragma once
// A scene with a canvas, the engine's input and UI, and helpers to put rectangles on it.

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

namespace iaido::ui::testing {

class UiFixture {
 public:
  explicit UiFixture(Vec2i framebuffer = {1080, 1920}) {
    context.input = &input;
    context.ui = &ui;
    ui.SetFramebufferPixels(framebuffer);
    scene = std::make_unique<Scene>(context, 0, "ui");
    canvasObject = &scene->CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = &canvasObject->AddComponent<Canvas>();
    scene->EndBuild();
  }
  ~UiFixture() { scene.reset(); }

  // A fixed-size rectangle with its lower-left corner at (x, y) of the parent (canvas units,
  // anchored at the parent's lower-left corner).
  SceneObject& Box(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    SceneObject& o = scene->CreateObject(name, parent != nullptr ? parent : canvasObject);
    o.AddComponent<RectTransform>().Place({0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
    return o;
  }
  // A box with an image and a button that counts its clicks into clicks[name].
  Button& ButtonBox(const std::string& name, Rect r, int* clickCount, SceneObject* parent = nullptr) {
    SceneObject& o = Box(name, r, parent);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.AddClickHandler([clickCount] { ++*clickCount; });
    return b;
  }

  void Frame(float dt = 1.0f / 60) {
    time += static_cast<double>(dt);
    input.BeginFrame(time);
    ui.Update(input, dt);
  }
  void Down(int finger, Vec2 p) { input.Push(InputEvent::Down(finger, p)); }
  void Move(int finger, Vec2 p) { input.Push(InputEvent::Move(finger, p)); }
  void Up(int finger, Vec2 p) { input.Push(InputEvent::Up(finger, p)); }
  DrawList Draw() {
    DrawList list;
    list.framebufferPixels = ui.FramebufferPixels();
    ui.AppendDrawBatches(list);
    return list;
  }

  EngineContext context;
  Input input;
  UiSystem ui;
  std::unique_ptr<Scene> scene;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  double time = 0;
};

}  // namespace iaido::ui::testing
