#pragma once
// Tweens: values driven from a start to an end over a duration along an easing curve.
//
//   tweens.Scale(obj, {1, 1, 1}, 0.15f).Ease(Ease::OutBack).Delay(0.1f);
//   int id = tweens.Value(Object(), 0, 1, 1.0f, [this](float) {}).OnComplete([this] { SpawnPower(); }).Id();
//
// Timing. TweenEngine::Step runs once per frame (after the animation pass) with the frame's
// scaled and unscaled seconds; a tween created before that pass advances in the same frame, one
// created during it (from a callback) starts with the next frame. The delay is waited first; the
// start value is read when the delay is over (unless From() fixed it), so a tween queued behind
// another starts where the first one left off. A pass lasts `seconds`; time left over at the end
// of a pass carries into the next one.
//
// Passes. By default a tween plays one pass. Repeat(n) / PingPong(n) make it n passes counted
// from now, the current one included (-1: without end); PingPong runs every second pass backwards.
// Both can be called while the tween runs: Repeat(0) (or 1) lets it finish the pass it is in and
// end. A tween that ends sets its final value (the end value, or the start value after a
// backward pass or with Shake and Punch), calls OnUpdate once more, then OnComplete.
//
// Ending early. Cancel(id) and CancelAll(object) end tweens at once, where they are, without
// their completion. Tweens of an object end the same way, silently, when it is destroyed (an
// AlphaTarget component's tweens also when that component is destroyed). Deactivating an object
// does not stop its tweens. Whatever a setter or callback captures must live as long as the
// tween's object; an AlphaTarget that is not a component must outlive its tweens.
//
// Ids are positive ints, unique for the engine's life; 0 is never used. Tween is a cheap handle
// (copy it freely); on an ended tween its calls do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Color.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace iaido {

class SceneObject;
class TweenEngine;

namespace detail {
struct TweenData;
}

class Tween {
 public:
  Tween() = default;

  int Id() const { return id_; }
  // True until the tween ends (completes or is cancelled).
  bool Running() const;
  explicit operator bool() const { return Running(); }

  Tween& Ease(iaido::Ease ease);
  // Seconds to wait before the first pass; no effect once the tween has begun.
  Tween& Delay(float seconds);
  // Fixes the start value instead of reading it when the delay ends.
  Tween& From(float value);
  Tween& From(Vec3 value);
  Tween& From(Color value);
  // Passes from now on, the current one included; -1 without end.
  Tween& Repeat(int passes = -1);
  // Back and forth: every second pass runs backwards. Passes as Repeat.
  Tween& PingPong(int passes = -1);
  // Runs on unscaled seconds (keeps going while the game is paused or slowed).
  Tween& IgnoreTimeScale(bool ignore = true);
  // Called after every step with the tween's current value: the value itself for float
  // tweens, the eased progress from start (0) to end (1) for the others.
  Tween& OnUpdate(std::function<void(float)> onUpdate);
  Tween& OnComplete(std::function<void()> onComplete);
  // Ends it at once, without its completion.
  void Cancel();

 private:
  friend class TweenEngine;
  Tween(TweenEngine* engine, detail::TweenData* data, int id) : engine_(engine), data_(data), id_(id) {}
  detail::TweenData* Live() const;
  TweenEngine* engine_ = nullptr;
  detail::TweenData* data_ = nullptr;
  int id_ = 0;
};

class TweenEngine final : public SceneObserver {
 public:
  TweenEngine();
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Transform targets. Rotate drives the local Euler angles (degrees) component by component.
  Tween Move(SceneObject& object, Vec3 worldPosition, float seconds);
  Tween MoveLocal(SceneObject& object, Vec3 localPosition, float seconds);
  Tween Scale(SceneObject& object, Vec3 localScale, float seconds);
  Tween Rotate(SceneObject& object, Vec3 localEulerDegrees, float seconds);
  // Opacity of an image, sprite, text or group alpha. The object form drives the first of its
  // components that is an AlphaTarget (an empty Tween, and a warning, when it has none). The
  // target form belongs to the target's object when the target is a component.
  Tween Alpha(SceneObject& object, float alpha, float seconds);
  Tween Alpha(AlphaTarget& target, float alpha, float seconds);
  // Any Vec3 property through a getter and a setter (anchored positions, for one); the tween
  // belongs to `owner`. The getter gives the start value.
  Tween Property(SceneObject& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float seconds);
  // Plain values: the setter receives the value after every step.
  Tween Value(SceneObject& owner, float from, float to, float seconds, std::function<void(float)> set = {});
  Tween Value(SceneObject& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> set);
  Tween Value(SceneObject& owner, Color from, Color to, float seconds, std::function<void(Color)> set);
  // A timer: calls onComplete after `seconds`.
  Tween DelayedCall(SceneObject& owner, float seconds, std::function<void()> onComplete);

  // A handle to a running tween by id (an empty handle when it has ended).
  Tween Find(int id);
  bool IsRunning(int id) const;
  void Cancel(int id);
  // Every tween of that object (not of its children).
  void CancelAll(const SceneObject& object);
  void CancelAll();
  int RunningCount() const;

  // The tween pass.
  void Step(float scaledSeconds, float unscaledSeconds);

  // SceneObserver: tweens end silently with their object or alpha component.
  void ObjectDestroyed(SceneObject& object) override;
  void ComponentDeactivated(Component& component) override;

 private:
  friend class Tween;
  detail::TweenData& Create(int kind, SceneObject* owner, float seconds);
  Tween HandleOf(detail::TweenData& data);
  // A tween of one of the object's own transform values (kind) toward `to`.
  Tween TransformTo(int kind, SceneObject& object, Vec3 to, float seconds);
  // The running tween with that id, or null (0 is never an id).
  detail::TweenData* FindRunning(int id) const;
  void Kill(detail::TweenData& data);
  void Begin(detail::TweenData& data);
  void Apply(detail::TweenData& data, float progress);
  void Compact();

  std::vector<std::unique_ptr<detail::TweenData>> pool_;
  std::vector<detail::TweenData*> free_;
  std::vector<detail::TweenData*> active_;
  int nextId_ = 1;
  int running_ = 0;
  bool stepping_ = false;
  bool needsCompact_ = false;
};

}  // namespace iaido
