#pragma once
// Named input actions bound to the primary touch, built from a JSON description that the owner
// carries as text. The game's touch adapter builds one asset with a "Touch" map holding a
// "Contact" button and a "Position" value.
//
// Description:
//   {"name": "InputActions",
//    "maps": [{"name": "Touch",
//              "actions": [{"name": "Contact", "type": "button", "interaction": "press",
//                           "expectedControl": "button", "binding": "primaryTouch/press"},
//                          {"name": "Position", "type": "passThrough",
//                           "expectedControl": "vector2", "binding": "primaryTouch/position"}]}]}
// "type" is "button", "value" or "passThrough"; "binding" is "primaryTouch/press",
// "primaryTouch/position" or absent (an action nothing drives). "interaction" is optional and
// may only be "press".
//
// Notifications (only while the action is enabled; all from Input::BeginFrame):
// - a press binding: started then performed when the primary touch goes down, canceled when it is
//   released or cancelled by the system.
// - a position binding: started and performed when the primary touch goes down, performed on
//   each frame it moved, canceled when it is released. The value stays readable after release.
// Disabling an action drops any press in progress without a notification; an action enabled
// while the primary touch is already down waits for the next press.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace iaido {

class InputAction;

enum class InputActionType : uint8_t { Button, Value, PassThrough };
enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };
enum class InputBinding : uint8_t { None, PrimaryTouchPress, PrimaryTouchPosition };

struct InputActionContext {
  const InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  double startTimeSeconds = 0;  // when the press (or the contact) began
  double timeSeconds = 0;       // when this notification happened
  // The primary touch's position for position bindings; (1, 0) pressed or (0, 0) released for
  // press bindings.
  Vec2 value;
  Vec2 ReadVec2() const { return value; }
  float ReadFloat() const { return value.x; }
};

using InputActionCallback = std::function<void(const InputActionContext&)>;
using InputCallbackId = uint32_t;

class InputAction {
 public:
  InputAction(std::string name, InputActionType type, InputBinding binding, std::string expectedControl);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return name_; }
  InputActionType Type() const { return type_; }
  InputBinding Binding() const { return binding_; }
  const std::string& ExpectedControl() const { return expectedControl_; }

  void Enable();
  void Disable();
  bool Enabled() const { return phase_ != InputActionPhase::Disabled; }
  InputActionPhase Phase() const { return phase_; }

  // Current value: the last primary-touch position for position bindings; 1 while pressed for
  // press bindings (in x).
  Vec2 ReadVec2() const { return value_; }
  float ReadFloat() const { return value_.x; }
  bool IsPressed() const { return pressed_; }

  // Subscriptions; the id removes it. A callback may add or remove subscriptions: the change
  // applies from the next notification.
  InputCallbackId AddStarted(InputActionCallback callback);
  InputCallbackId AddPerformed(InputActionCallback callback);
  InputCallbackId AddCanceled(InputActionCallback callback);
  // Removes a subscription of any of the three kinds; unknown ids are ignored.
  void Remove(InputCallbackId id);

  // Fed by the asset from the primary touch. TakePosition comes first for every action of the
  // asset, so values are current before any notification.
  void TakePosition(Vec2 pixels);
  void OnPrimaryBegan(Vec2 pixels, double timeSeconds);
  void OnPrimaryMoved(Vec2 pixels, double timeSeconds);
  void OnPrimaryEnded(Vec2 pixels, double timeSeconds);

 private:
  struct Subscription {
    InputCallbackId id;
    InputActionPhase phase;
    // Shared so a call can keep it alive (a callback may remove itself) without copying it.
    std::shared_ptr<const InputActionCallback> callback;
  };
  InputCallbackId Add(InputActionPhase phase, InputActionCallback callback);
  void Fire(InputActionPhase phase, double timeSeconds);

  std::string name_;
  InputActionType type_;
  InputBinding binding_;
  std::string expectedControl_;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  bool pressed_ = false;
  Vec2 value_;
  double startTimeSeconds_ = 0;
  std::vector<Subscription> subscriptions_;
  InputCallbackId nextId_ = 1;
};

class InputActionMap {
 public:
  explicit InputActionMap(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // The action of that name, or null; with error given, a miss writes a message naming the
  // action and the map.
  InputAction* FindAction(std::string_view name, std::string* error = nullptr) const;
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
  void Enable();
  void Disable();
  // True when every action of the map is enabled.
  bool Enabled() const;

 private:
  friend class InputActionAsset;
  std::string name_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

// Owns the maps and listens to the primary touch of one Input for as long as it lives. Created
// disabled.
class InputActionAsset final : public PrimaryTouchListener {
 public:
  // Null on a malformed description, with the reason in error (when given).
  static std::unique_ptr<InputActionAsset> Parse(Input& input, std::string_view json, std::string* error = nullptr);
  ~InputActionAsset() override;
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
  InputActionMap* FindMap(std::string_view name, std::string* error = nullptr) const;
  // "Map/Action", or an action name searched in every map.
  InputAction* FindAction(std::string_view path, std::string* error = nullptr) const;
  bool Contains(const InputAction* action) const;
  void Enable();
  void Disable();

  void PrimaryTouchBegan(Vec2 pixels, double timeSeconds) override;
  void PrimaryTouchMoved(Vec2 pixels, double timeSeconds) override;
  void PrimaryTouchEnded(Vec2 pixels, double timeSeconds, bool cancelled) override;

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  InputActionAsset(Key, Input& input);

 private:
  // Every action of every map, into the kept buffer (or into `nested` during a walk: a callback
  // that itself causes a touch notification), so a touch allocates nothing.
  std::vector<InputAction*>& Snapshot(std::vector<InputAction*>& nested);

  Input& input_;
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputAction*> snapshot_;
  bool walking_ = false;
};

}  // namespace iaido
