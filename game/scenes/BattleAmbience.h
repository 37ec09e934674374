#pragma once
// The courtyard's air: a soft sky behind the wall and a few petals drifting down the screen where
// no lane runs (the sky above the wall, and the foreground below the near lanes), pale and slow so
// that they never compete with the enemies. The petals draw from their own seeded source, so they
// change nothing of the battle's draws.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class Camera;
class SpriteRenderer;
}  // namespace iaido

namespace iaido::scenes {

// The render layer of the sky and the petals: drawn for the battle camera's view only, the
// close-ups (which look from other sides) leave it out.
inline constexpr uint8_t kBackdropLayer = 7;

// Screen-plane points are in world units right and up of the samurai's feet as the battle camera
// sees them (the camera is orthographic, so depth does not move them).

// Whether a screen-plane point lies on a lane: its strip, the figures standing on it, or the
// samurai where the four meet.
bool OverLane(const content::AmbienceDef& def, Vec2 point);

class BattleAmbience : public Component {
 public:
  struct Petal {
    Vec2 at;  // screen plane
    float depth = 0;
    float phase = 0;  // of its sway and flutter
    float age = 0;    // seconds since it appeared
    bool sky = false;
    SceneObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
  };

  content::AmbienceDef def;
  Camera* camera = nullptr;  // the battle camera: its turn and framing place the petals

  const std::vector<Petal>& Petals() const { return petals_; }
  // Adds the petals' objects under this one (once, when the scene is built).
  void Build(Scene& scene);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  struct View {
    float left, right, bottom, top;
  };
  View ScreenView() const;
  // A fresh petal in its zone: at the top of the sky, or just under the near lanes; `anywhere`
  // scatters it through its zone (the first frame).
  void Place(Petal& p, const View& view, bool anywhere);
  void Pose(Petal& p) const;
  float Fade(const Petal& p) const;

  Random random_;
  std::vector<Petal> petals_;
  float time_ = 0;
};

// The camera-facing backdrop behind the setting whose colour deepens up the screen.
void BuildSky(Scene& scene, SceneObject* parent, const content::SkyDef& sky, Vec3 cameraEuler);

}  // namespace iaido::scenes
