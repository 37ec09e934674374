/*
 * Builds a small scene entirely from code and runs it on either a headless or a desktop platform.
 * RunTestScene creates the platform, registers BuildTestScene as scene 0, runs the loop and
 * optionally writes a PNG. BuildTestScene places the camera, stage, figures and text through the
 * Figure and Shadow helpers, then calls BuildPanel for the UI. Meshes, the shadow texture, the
 * sound and the animation are all generated or parsed from text here. Shared positions and colours
 * come from TestSceneFacts, so a change there moves both the scene and whatever compares a picture
 * with it.
 */
#include "app/TestScene.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace iaido::app {

namespace {

using F = TestSceneFacts;

// The position is local to the parent, so the samurai's parts are placed relative to the "Samurai"
// object. Without a parent it is relative to the scene.
SceneObject& Figure(Scene& scene, const char* name, Vec3 position, MeshPtr mesh, std::vector<Color> materials,
                    SceneObject* parent = nullptr) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(position);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(materials));
  return o;
}

void Shadow(Scene& scene, const SpritePtr& disc, Vec3 groundPosition, float diameter) {
  SceneObject& o = scene.CreateObject("Shadow");
  // Raised by 0.01 so the disc does not share a plane with the stage's top at y 0, where the two
  // would flicker.
  o.SetLocalPosition(groundPosition + Vec3{0, 0.01f, 0});
  // Turned a quarter about x to lay the upright sprite flat on the ground.
  o.SetLocalEulerAngles({90, 0, 0});
  o.SetLocalScale({diameter, diameter, 1});
  auto& s = o.AddComponent<SpriteRenderer>(disc, F::kInk.WithAlpha(0.35f));
  s.sortingOrder = -10;  // under everything else that blends
}

// The first and last keys describe the same pose (0 and 360 degrees, height 1.3), so the loop has
// no visible jump. The position track sets all three axes, so x 1.4 and z -1.4 must match where
// BuildTestScene puts the crystal and its shadow. The length of 2 seconds is also
// kCrystalTurnSeconds.
constexpr const char* kAnimation = R"({
  "clips": [
    { "name": "Crystal_Float", "length": 2.0, "loop": true,
      "tracks": [
        { "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2.0, "value": [0, 360, 0] } ] },
        { "property": "position", "keys": [ { "time": 0, "value": [1.4, 1.3, -1.4] }, { "time": 1.0, "value": [1.4, 1.55, -1.4] },
                                            { "time": 2.0, "value": [1.4, 1.3, -1.4] } ] }
      ] }
  ],
  "controllers": [
    { "name": "Crystal", "layers": [ { "name": "Base Layer", "states": [ { "name": "Float", "clip": "Crystal_Float" } ] } ] }
  ]
})";

// A short wooden "tock": a falling sine with a fast decay.
AudioClipPtr MakeTock() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "Tock";
  clip->sampleRate = 48000;
  // An eighth of a second: 6000 frames at 48000 per second.
  const int frames = 48000 / 8;
  clip->samples.resize(static_cast<size_t>(frames));
  float phase = 0;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / 48000.0f;
    // The pitch falls from 520 Hz to about 407 Hz over the clip (520 - 900 * 0.125). Adding up the
    // phase step by step keeps the wave continuous while the frequency changes.
    phase += 2 * kPi * (520.0f - 900.0f * t) / 48000.0f;
    // At the end the decay factor is exp(-4.75), about 0.009, so the sound stops near silence and
    // without an audible click.
    clip->samples[static_cast<size_t>(i)] = 0.6f * std::sin(phase) * std::exp(-t * 38.0f);
  }
  return clip;
}

ui::TextLabel& Label(Scene& scene, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& text, float fontSize, Color color) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<ui::RectTransform>().Place(anchor, position, size);
  auto& label = o.AddComponent<ui::TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  // Text does not take presses, so a tap on the button's caption reaches the button beneath it.
  label.raycastTarget = false;
  return label;
}

// Offsets are measured from each anchor, in canvas units. Under the panel's top edge the title
// covers 15 to 125 and the counter 128 to 192, while the button covers 45 to 175 above the bottom
// edge of the 440-high panel, so none of them overlap.
void BuildPanel(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<ui::RectTransform>().Stretch();
  canvas.AddComponent<ui::Canvas>();

  SceneObject& panel = scene.CreateObject("Panel", &canvas);
  // Below the stage: canvas y 70 to 510.
  panel.AddComponent<ui::RectTransform>().Place({0.5f, 0}, {0, 290}, {960, 440});
  auto& back = panel.AddComponent<ui::Image>();
  back.color = Color{0.22f, 0.22f, 0.3f, 0.85f};
  back.raycastTarget = false;

  SceneObject& stripe = scene.CreateObject("Stripe", &panel);
  // Anchored to the left edge with its centre 12 in, so the 24-wide stripe sits flush with the
  // panel's side.
  stripe.AddComponent<ui::RectTransform>().Place({0, 0.5f}, {12, 0}, {24, 440});
  stripe.AddComponent<ui::Image>().color = F::kBody;

  Label(scene, "Title", panel, {0.5f, 1}, {0, -70}, {900, 110}, "IAIDO", 92, F::kGold);
  ui::TextLabel& counter =
      Label(scene, "Counter", panel, {0.5f, 1}, {0, -160}, {900, 64}, "Tap the button", 42, F::kStage);

  SceneObject& buttonObj = scene.CreateObject("Strike Button", &panel);
  // Centred at kButtonCentreCanvas: 110 above the panel's bottom edge.
  buttonObj.AddComponent<ui::RectTransform>().Place({0.5f, 0}, {0, 110}, {520, 130});
  auto& face = buttonObj.AddComponent<ui::Image>();
  face.color = F::kBody;
  auto& button = buttonObj.AddComponent<ui::Button>();
  Label(scene, "Caption", buttonObj, {0.5f, 0.5f}, {0, 0}, {500, 120}, "STRIKE", 60, F::kStage);
  auto& sound = buttonObj.AddComponent<AudioSource>(MakeTock(), 0.8f);
  // The count is shared, so it outlives this function and copies of the handler still add to one
  // number.
  auto clicks = std::make_shared<int>(0);
  // The label and the sound are captured by reference and must live as long as the button can be
  // clicked; all three belong to the same scene.
  button.AddClickHandler([&counter, &sound, clicks] {
    ++*clicks;
    sound.PlayOneShot();
    counter.text = "Strikes: " + std::to_string(*clicks);
  });
}

}  // namespace

void BuildTestScene(Scene& scene) {
  // Battle camera: looks at the origin from above and to the side.
  SceneObject& camObj = scene.CreateObject(F::kCameraName);
  const Quat look = Quat::Euler(F::kCameraEuler);
  camObj.SetRotation(look);
  // Stepping back along the view direction keeps the origin in the centre of the picture. With a
  // pitch of 30 degrees and a distance of 20 the camera stands 10 units high.
  camObj.SetPosition(-(look * Vec3::Forward()) * F::kCameraDistance);
  auto& cam = camObj.AddComponent<Camera>();
  cam.orthographicSize = F::kOrthographicSize;
  cam.backgroundColor = F::kBackground;
  cam.nearClipPlane = 0.3f;
  cam.farClipPlane = 100.0f;

  // Stage: a low octagonal platform with four dark lanes toward the diagonals of the screen.
  Figure(scene, "Stage", {0, -0.15f, 0}, MakeMesh(Mesh::Prism(8, 7.0f, 0.3f)), {F::kStage});
  const MeshPtr lane = MakeMesh(Mesh::Box({2.6f, 0.04f, 0.42f}));
  // Each lane is a quarter turn from the one before, and all four share one mesh.
  for (int i = 0; i < 4; ++i) {
    SceneObject& l = Figure(scene, "Lane", {}, lane, {F::kInk.WithAlpha(1)});
    l.SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
    // The rotation must be set first, because it also swings the offset round. At 1.9 out and 2.6
    // long, a lane runs from 0.6 to 3.2 units from the centre, which leaves room for the samurai
    // and reaches past the enemies at 2.5.
    l.SetLocalPosition(l.LocalRotation() * Vec3{1.9f, 0.02f, 0});
    l.GetComponent<MeshRenderer>()->tint = {0.55f, 0.52f, 0.5f, 1};
  }

  // The disc is made one unit wide, so the scale that Shadow sets is the diameter in world units.
  const SpritePtr disc = MakeSprite(MakeSoftDiscTexture(64, 0.6f), 64.0f, "SoftDisc");

  // The samurai: body, head, hat and a blade, one mesh per part so clips can move them.
  SceneObject& samurai = scene.CreateObject("Samurai");
  // The parts stack by their half heights: the body ends at 1.0, the head spans 1.0 to 1.44, and
  // the hat starts at 1.40 so that it sinks slightly into the head. The names matter too, since
  // kBodyName is the path "Samurai/Body".
  Figure(scene, "Body", {0, 0.5f, 0}, MakeMesh(Mesh::Prism(6, 0.9f, 1.0f)), {F::kBody}, &samurai);
  Figure(scene, "Head", {0, 1.22f, 0}, MakeMesh(Mesh::Box({0.46f, 0.44f, 0.46f})), {{0.96f, 0.86f, 0.74f, 1}},
         &samurai);
  Figure(scene, "Hat", {0, 1.58f, 0}, MakeMesh(Mesh::Cone(8, 1.0f, 0.36f)), {F::kInk}, &samurai);
  SceneObject& blade = Figure(scene, "Blade", {0.55f, 0.7f, 0.1f}, MakeMesh(Mesh::Box({0.08f, 0.08f, 1.2f})),
                              {{0.85f, 0.87f, 0.9f, 1}}, &samurai);
  blade.SetLocalEulerAngles({-35, 0, 0});
  Shadow(scene, disc, {0, 0, 0}, 1.5f);

  // One enemy in each lane, each a different shape.
  struct Foe {
    const char* name;
    Vec3 position;
    MeshPtr mesh;
    Color color;
  };
  // Each height is half of the mesh's own, so the figures stand on y 0: the box is 0.9 high and
  // placed at 0.45, the cone 1.1 high and placed at 0.55.
  const Foe foes[] = {
      {"Enemy +x", {2.5f, 0.45f, 0}, MakeMesh(Mesh::Box({0.8f, 0.9f, 0.8f})), F::kIndigo},
      {"Enemy +z", {0, 0.5f, 2.5f}, MakeMesh(Mesh::Cylinder(10, 0.8f, 1.0f)), F::kIndigo},
      {"Enemy -x", {-2.5f, 0.55f, 0}, MakeMesh(Mesh::Cone(6, 0.9f, 1.1f)), F::kIndigo},
      {"Enemy -z", {0, 0.45f, -2.5f}, MakeMesh(Mesh::Sphere(8, 5, 0.9f)), F::kIndigo},
  };
  for (const Foe& f : foes) {
    Figure(scene, f.name, f.position, f.mesh, {f.color});
    Shadow(scene, disc, {f.position.x, 0, f.position.z}, 1.3f);
  }

  // A gold crystal that floats and turns.
  SceneObject& crystal =
      Figure(scene, F::kCrystalName, {1.4f, 1.3f, -1.4f}, MakeMesh(Mesh::Octahedron({0.5f, 0.8f, 0.5f})), {F::kGold});
  // Static, so the text is parsed on the first build only and the library stays alive for any
  // Animator that uses its controller.
  static const AnimationLibrary library = ParseAnimationLibraryText(kAnimation, "test scene");
  // The name must match the controller's name in kAnimation.
  crystal.AddComponent<Animator>(library.FindController("Crystal"));
  Shadow(scene, disc, {1.4f, 0, -1.4f}, 0.7f);

  // World text facing the camera above the +x enemy.
  SceneObject& label = scene.CreateObject("Score Pop");
  // Sharing the camera's rotation keeps the text parallel to the picture, so it is not
  // foreshortened.
  label.SetRotation(look);
  label.SetPosition({0, 2.35f, 0});
  auto& text = label.AddComponent<TextRenderer>();
  text.text = "+110";
  text.color = F::kGold;
  text.sizeUnits = 0.45f;

  BuildPanel(scene);
}

int RunTestScene(const TestSceneOptions& options) {
  std::unique_ptr<headless::HeadlessPlatform> platform;
  std::unique_ptr<sdl::SdlPlatform> desktopPlatform;
  headless::HeadlessPlatform* headlessPlatform = nullptr;
  if (options.headless) {
    headless::HeadlessOptions h;
    h.framebufferPixels = options.sizePixels;
    // Offscreen GL is asked for only when a picture is wanted, so a plain headless run works on a
    // machine without it.
    h.offscreenGl = !options.screenshotPath.empty();
    auto p = std::make_unique<headless::HeadlessPlatform>(h);
    // A plain pointer for reading the frame statistics later; it stays valid because the move
    // below transfers ownership, not the object.
    headlessPlatform = p.get();
    if (h.offscreenGl && !p->HasGl()) {
      std::fprintf(stderr, "iaido: no offscreen GL for the screenshot: %s\n", p->GlError().c_str());
      return 1;
    }
    platform = std::move(p);
  } else {
    PlatformOptions o;
    o.title = "Iaido - test scene";
    o.windowPixels = options.sizePixels;
    std::string error;
    desktopPlatform = sdl::SdlPlatform::Create(o, &error);
    if (!desktopPlatform) {
      std::fprintf(stderr, "iaido: cannot open a window: %s\n", error.c_str());
      return 1;
    }
    // On the desktop a screenshot is the last frame shown before the window closed.
    desktopPlatform->SetCaptureFrames(!options.screenshotPath.empty());
  }
  // Exactly one of the two pointers is set here, as a failed creation has already returned.
  Platform* active = platform ? static_cast<Platform*>(platform.get()) : desktopPlatform.get();
  Application app;  // after the platform: it lets go of it before the platform closes
  app.Scenes().Register(0, "Test Scene", &BuildTestScene);
  app.Scenes().LoadScene(0);
  app.SetPlatform(active);
  int code = 0;
  if (options.headless) {
    // A count of zero or less still runs one frame, so there is a last frame to report and
    // capture.
    app.RunFrames(std::max(1, options.frames));
    const auto& f = headlessPlatform->LastFrame();
    std::printf("test scene: %zu batches, %zu vertices, %zu clears\n", f.batches, f.vertices, f.clears.size());
  } else {
    app.Run();
  }
  if (!options.screenshotPath.empty()) {
    PixelImage shot;
    std::string error;
    // When ReadPixels fails, WritePng is not called and the error stays empty, hence the "nothing
    // was drawn" text. A failure only sets the exit code, so the platform is still detached below.
    if (!active->ReadPixels(shot) || !WritePng(options.screenshotPath, shot, &error)) {
      std::fprintf(stderr, "iaido: no screenshot: %s\n", error.empty() ? "nothing was drawn" : error.c_str());
      code = 1;
    } else {
      std::printf("test scene: wrote %s (%dx%d)\n", options.screenshotPath.c_str(), shot.width, shot.height);
    }
  }
  app.SetPlatform(nullptr);
  return code;
}

}  // namespace iaido::app
