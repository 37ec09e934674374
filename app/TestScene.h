#pragma once
// A small scene that shows the engine at work: a few low-poly figures on a round stage under the
// battle camera's angle (Euler (30, 45, 0), looking at the origin), soft shadows, world text, a
// crystal that an animation clip keeps turning, and a UI panel with a title and a button that
// plays a sound and counts its clicks. Runs in a desktop window, or headless for a given number
// of frames with a PNG of the last one.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace iaido {
class Scene;
}

namespace iaido::app {

struct TestSceneOptions {
  bool headless = false;
  std::string screenshotPath;  // headless: written after the last frame when set
  int frames = 3;              // headless frames to run
  Vec2i sizePixels{540, 960};  // headless framebuffer; desktop window size
};

// Values the scene is built with, for whoever checks a picture of it.
struct TestSceneFacts {
  static constexpr Vec3 kCameraEuler{30, 45, 0};
  static constexpr float kCameraDistance = 20.0f;
  static constexpr float kOrthographicSize = 4.2f;
  static constexpr Color kBackground{0.114f, 0.114f, 0.169f, 1.0f};
  static constexpr Color kStage{0.93f, 0.89f, 0.82f, 1.0f};  // paper
  static constexpr Color kBody{0.85f, 0.22f, 0.16f, 1.0f};   // vermilion
  static constexpr Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
  static constexpr Color kGold{0.93f, 0.71f, 0.25f, 1.0f};
  static constexpr Color kIndigo{0.24f, 0.27f, 0.55f, 1.0f};
  // Names of objects in the scene.
  static constexpr const char* kCameraName = "Battle Camera";
  static constexpr const char* kBodyName = "Samurai/Body";
  static constexpr const char* kCrystalName = "Crystal";
  static constexpr const char* kButtonName = "Canvas/Panel/Strike Button";
  static constexpr const char* kCounterName = "Canvas/Panel/Counter";
  // The button's centre in canvas units (1080x1920 reference, origin bottom left).
  static constexpr Vec2 kButtonCentreCanvas{540, 180};
  static constexpr float kCrystalTurnSeconds = 2.0f;  // one full turn of the looping clip
};

// Fills a scene under construction (call before EndBuild).
void BuildTestScene(Scene& scene);

// Runs the scene; returns the process exit code (0 on success).
int RunTestScene(const TestSceneOptions& options);

}  // namespace iaido::app
