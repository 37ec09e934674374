#include "app/TestScene.h"

#include <cstdio>
#include <memory>

#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace iaido::app {

namespace {

using F = TestSceneFacts;

// Turns its object about y at a steady rate and bobs it up and down.
class Spin : public Component {
 public:
  float degreesPerSecond = 90.0f;
  float bobUnits = 0.12f;

 protected:
  void OnStart() override { base_ = Object().LocalPosition(); }
  void OnFrame() override {
    const float dt = Engine().clock ? Engine().clock->DeltaTime() : 1.0f / 60.0f;
    t_ += dt;
    Object().SetLocalEulerAngles({0, t_ * degreesPerSecond, 0});
    Object().SetLocalPosition(base_ + Vec3{0, bobUnits * std::sin(t_ * 2.5f), 0});
  }

 private:
  Vec3 base_{};
  float t_ = 0;
};

SceneObject& Figure(Scene& scene, const char* name, Vec3 position, MeshPtr mesh, std::vector<Color> materials,
                    SceneObject* parent = nullptr) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(position);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(materials));
  return o;
}

void Shadow(Scene& scene, const SpritePtr& disc, Vec3 groundPosition, float diameter) {
  SceneObject& o = scene.CreateObject("Shadow");
  o.SetLocalPosition(groundPosition + Vec3{0, 0.01f, 0});
  o.SetLocalEulerAngles({90, 0, 0});
  o.SetLocalScale({diameter, diameter, 1});
  auto& s = o.AddComponent<SpriteRenderer>(disc, F::kInk.WithAlpha(0.35f));
  s.sortingOrder = -10;  // under everything else that blends
}

// The screen-space panel drawn over the world: a rounded-looking card with a title and a caption.
void AppendPanel(DrawList& list) {
  const FontPtr font = Font::Default();
  const Vec2i fb = list.framebufferPixels;
  if (!font || fb.x <= 0 || fb.y <= 0) return;
  const float s = static_cast<float>(fb.y) / 1920.0f;  // canvas reference: 1080x1920
  DrawBatch state;
  state.viewProjection = Mat4::Ortho(0, static_cast<float>(fb.x), 0, static_cast<float>(fb.y), -1, 1);
  state.viewportPixels = {0, 0, static_cast<float>(fb.x), static_cast<float>(fb.y)};
  state.blend = BlendMode::Alpha;
  const Rect panel{60 * s, static_cast<float>(fb.y) - 300 * s, static_cast<float>(fb.x) - 120 * s, 220 * s};
  const Vec3 c[4] = {{panel.x, panel.y, 0}, {panel.x + panel.width, panel.y, 0},
                     {panel.x + panel.width, panel.y + panel.height, 0}, {panel.x, panel.y + panel.height, 0}};
  AppendQuad(list, state, c, {0, 0, 1, 1}, Color{0.22f, 0.22f, 0.3f, 0.85f});
  const Rect stripe{panel.x, panel.y, 12 * s, panel.height};
  const Vec3 d[4] = {{stripe.x, stripe.y, 0}, {stripe.x + stripe.width, stripe.y, 0},
                     {stripe.x + stripe.width, stripe.y + stripe.height, 0}, {stripe.x, stripe.y + stripe.height, 0}};
  AppendQuad(list, state, d, {0, 0, 1, 1}, F::kBody);

  TextLayoutOptions title;
  title.sizePixels = 84 * s;
  title.align = TextAlign::Center;
  title.verticalAlign = TextVerticalAlign::Top;
  const Rect box{panel.x, panel.y, panel.width, panel.height - 28 * s};
  const TextLayout t = font->Layout("IAIDO", box, title);
  TextLayoutOptions caption = title;
  caption.sizePixels = 40 * s;
  caption.verticalAlign = TextVerticalAlign::Bottom;
  const Rect lower{panel.x, panel.y + 30 * s, panel.width, panel.height};
  const TextLayout u = font->Layout("Test scene \xE2\x80\x94 swipe to strike", lower, caption);
  std::vector<DrawVertex> verts;
  Font::AppendQuads(t, F::kGold, Mat4::Identity(), verts);
  DrawBatch text = state;
  text.texture = t.atlas->id;
  UseTexture(list, t.atlas);
  AppendTriangles(list, text, verts.data(), verts.size());
  verts.clear();
  Font::AppendQuads(u, F::kStage, Mat4::Identity(), verts);
  text.texture = u.atlas->id;
  UseTexture(list, u.atlas);
  AppendTriangles(list, text, verts.data(), verts.size());
}

}  // namespace

void BuildTestScene(Scene& scene) {
  // Battle camera: looks at the origin from above and to the side.
  SceneObject& camObj = scene.CreateObject(F::kCameraName);
  const Quat look = Quat::Euler(F::kCameraEuler);
  camObj.SetRotation(look);
  camObj.SetPosition(-(look * Vec3::Forward()) * F::kCameraDistance);
  auto& cam = camObj.AddComponent<Camera>();
  cam.orthographicSize = F::kOrthographicSize;
  cam.backgroundColor = F::kBackground;
  cam.nearClipPlane = 0.3f;
  cam.farClipPlane = 100.0f;

  // Stage: a low octagonal platform with four dark lanes toward the diagonals of the screen.
  Figure(scene, "Stage", {0, -0.15f, 0}, MakeMesh(Mesh::Prism(8, 7.0f, 0.3f)), {F::kStage});
  const MeshPtr lane = MakeMesh(Mesh::Box({2.6f, 0.04f, 0.42f}));
  for (int i = 0; i < 4; ++i) {
    SceneObject& l = Figure(scene, "Lane", {}, lane, {F::kInk.WithAlpha(1)});
    l.SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
    l.SetLocalPosition(l.LocalRotation() * Vec3{1.9f, 0.02f, 0});
    l.GetComponent<MeshRenderer>()->tint = {0.55f, 0.52f, 0.5f, 1};
  }

  const SpritePtr disc = MakeSprite(MakeSoftDiscTexture(64, 0.6f), 64.0f, "SoftDisc");

  // The samurai: body, head, hat and a blade, one mesh per part so clips can move them.
  SceneObject& samurai = scene.CreateObject("Samurai");
  Figure(scene, "Body", {0, 0.5f, 0}, MakeMesh(Mesh::Prism(6, 0.9f, 1.0f)), {F::kBody}, &samurai);
  Figure(scene, "Head", {0, 1.22f, 0}, MakeMesh(Mesh::Box({0.46f, 0.44f, 0.46f})), {{0.96f, 0.86f, 0.74f, 1}}, &samurai);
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
  SceneObject& crystal = Figure(scene, "Crystal", {1.4f, 1.4f, -1.4f}, MakeMesh(Mesh::Octahedron({0.5f, 0.8f, 0.5f})), {F::kGold});
  crystal.AddComponent<Spin>();
  Shadow(scene, disc, {1.4f, 0, -1.4f}, 0.7f);

  // World text facing the camera above the +x enemy.
  SceneObject& label = scene.CreateObject("Score Pop");
  label.SetRotation(look);
  label.SetPosition({0, 2.35f, 0});
  auto& text = label.AddComponent<TextRenderer>();
  text.text = "+110";
  text.color = F::kGold;
  text.sizeUnits = 0.45f;
}

int RunTestScene(const TestSceneOptions& options) {
  Application app;
  std::unique_ptr<Platform> platform;
  headless::HeadlessPlatform* headlessPlatform = nullptr;
  if (options.headless) {
    headless::HeadlessOptions h;
    h.framebufferPixels = options.sizePixels;
    h.offscreenGl = !options.screenshotPath.empty();
    auto p = std::make_unique<headless::HeadlessPlatform>(h);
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
    platform = sdl::SdlPlatform::Create(o, &error);
    if (!platform) {
      std::fprintf(stderr, "iaido: cannot open a window: %s\n", error.c_str());
      return 1;
    }
  }
  const int overlay = app.GetRenderer().AddOverlay(&AppendPanel);
  app.Scenes().Register(0, "Test Scene", &BuildTestScene);
  app.Scenes().LoadScene(0);
  app.SetPlatform(platform.get());
  int code = 0;
  if (options.headless) {
    app.RunFrames(std::max(1, options.frames));
    if (!options.screenshotPath.empty()) {
      std::string error;
      if (!headlessPlatform->WriteScreenshot(options.screenshotPath, &error)) {
        std::fprintf(stderr, "iaido: %s\n", error.c_str());
        code = 1;
      }
    }
    const auto& f = headlessPlatform->LastFrame();
    std::printf("test scene: %zu batches, %zu vertices, %zu clears\n", f.batches, f.vertices, f.clears.size());
  } else {
    app.Run();
  }
  app.SetPlatform(nullptr);
  app.GetRenderer().RemoveOverlay(overlay);
  return code;
}

}  // namespace iaido::app
