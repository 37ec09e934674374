#pragma once
// The touch adapter: publishes the start and end of each primary contact as world points with
// time stamps. Nothing in the game subscribes today; it is there for screens that want it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/input/InputActions.h"
#include "game/menu/Singleton.h"

namespace iaido {
class Camera;
}

namespace iaido {

// An event with add/remove by id.
template <class... Args>
class GameEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    handlers_.push_back({nextId_, std::move(h)});
    return nextId_++;
  }
  void Remove(int id) {
    for (size_t i = 0; i < handlers_.size(); ++i)
      if (handlers_[i].first == id) {
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  bool Empty() const { return handlers_.empty(); }
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& h : copy) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class PlayerControl : public Singleton<PlayerControl> {
 public:
  static constexpr const char* kTypeName = "PlayerControl";

  GameEvent<Vec2, float> OnStartTouch;
  GameEvent<Vec2, float> OnEndTouch;
  std::unique_ptr<InputActions> inputActions;
  // The loaded scene's main camera. The adapter outlives scene loads, so it looks the camera up
  // again whenever another scene has been loaded since (a reload destroys the old camera).
  Camera* mainCamera = nullptr;

  void StartTouchPrimary(const InputActionContext& context);
  void EndTouchPrimary(const InputActionContext& context);
  Vec2 PrimaryPostion();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Vec2 ToWorld(Vec2 screen);
  void RefreshCamera();
  int cameraForSwitch_ = -1;  // the scene manager's switch count when mainCamera was looked up
};

// The scene's main camera: the camera on the object named "Main Camera", else the first camera.
Camera* FindMainCamera(const Scene& scene);

}  // namespace iaido
