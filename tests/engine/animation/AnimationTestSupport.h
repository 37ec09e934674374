#pragma once
// A scene with one animated object, its event log and the animation system, for the animation
// tests. Definitions are written as content JSON so the tests read like the game's files.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"

namespace iaido::testing {

// Records each event as "Operation" or "Operation(arg)".
class EventLog : public Component, public AnimationEventReceiver {
 public:
  explicit EventLog(const std::vector<std::string>& operations) {
    for (const std::string& op : operations) {
      RegisterEvent(op, [this, op](const AnimationEventArg& a) {
        std::string entry = op;
        switch (a.kind) {
          case AnimationEventArg::Kind::None: break;
          case AnimationEventArg::Kind::Float: entry += "(" + std::to_string(a.Float()) + ")"; break;
          case AnimationEventArg::Kind::Int: entry += "(" + std::to_string(a.Int()) + ")"; break;
          case AnimationEventArg::Kind::String: entry += "(" + a.String() + ")"; break;
        }
        calls.push_back(entry);
      });
    }
  }
  size_t Count(std::string_view entry) const {
    size_t n = 0;
    for (const auto& c : calls) n += c == entry ? 1 : 0;
    return n;
  }
  std::vector<std::string> calls;
};

inline AnimationLibrary LibraryFrom(std::string_view jsonText) {
  return ParseAnimationLibraryText(jsonText, "test.json");
}

class AnimatedObject {
 public:
  // `build` may add children and components to the object before the scene goes live.
  template <class Build>
  AnimatedObject(std::shared_ptr<const ControllerDef> controller, const std::vector<std::string>& operations,
                 Build build) {
    context_.animation = &system_;
    scene_ = std::make_unique<Scene>(context_, 0, "animation test");
    object_ = &scene_->CreateObject("Actor");
    build(*object_);
    animator_ = &object_->AddComponent<Animator>(std::move(controller));
    log_ = &object_->AddComponent<EventLog>(operations);
    scene_->EndBuild();
  }
  AnimatedObject(std::shared_ptr<const ControllerDef> controller, const std::vector<std::string>& operations)
      : AnimatedObject(std::move(controller), operations, [](SceneObject&) {}) {}

  // Runs frames through the animation system: scaled delta, and unscaled delta.
  void Frames(int count, float scaledSeconds, float unscaledSeconds) {
    for (int i = 0; i < count; ++i) system_.Advance(scaledSeconds, unscaledSeconds);
  }
  void Frames(int count, float seconds) { Frames(count, seconds, seconds); }

  Scene& GetScene() { return *scene_; }
  SceneObject& Object() { return *object_; }
  Animator& Anim() { return *animator_; }
  EventLog& Log() { return *log_; }
  AnimationSystem& System() { return system_; }
  bool InState(std::string_view name, int layer = 0) const { return animator_->CurrentStateInfo(layer).IsName(name); }

 private:
  EngineContext context_;
  AnimationSystem system_;
  std::unique_ptr<Scene> scene_;
  SceneObject* object_ = nullptr;
  Animator* animator_ = nullptr;
  EventLog* log_ = nullptr;
};

}  // namespace iaido::testing
