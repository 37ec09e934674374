#pragma once
// The game's input-action set: one map, "Touch", with "Contact" (the primary touch's press) and
// "Position" (its position), built from the action-map text the class carries.

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputActionAsset.h"

namespace iaido {

// Receives every notification of both touch actions (see TouchActions::SetCallbacks).
class ITouchActions {
 public:
  virtual ~ITouchActions() = default;
  virtual void OnContact(const InputActionContext& context) = 0;
  virtual void OnPosition(const InputActionContext& context) = 0;
};

class InputActions;

// A light view over the "Touch" map.
class TouchActions {
 public:
  explicit TouchActions(InputActions& owner) : owner_(&owner) {}
  InputAction& Contact() const;
  InputAction& Position() const;
  InputActionMap& Get() const;
  void Enable();
  void Disable();
  bool enabled() const;
  // Drops the previous receiver from the start, performed and cancel notifications of both
  // actions, then adds the new one (unless null).
  void SetCallbacks(ITouchActions* instance);

 private:
  InputActions* owner_;
};

class InputActions {
 public:
  // The embedded action description.
  static const char* const kDescription;

  // Throws std::runtime_error naming what is missing when the action-map text lacks the "Touch" map
  // or one of its actions: the set cannot exist without them.
  explicit InputActions(Input& input, const char* description = kDescription);
  ~InputActions();
  InputActions(const InputActions&) = delete;
  InputActions& operator=(const InputActions&) = delete;

  void Dispose();
  bool Contains(const InputAction* action) const;
  std::vector<InputAction*> Actions() const;
  void Enable();
  void Disable();
  TouchActions Touch() { return TouchActions(*this); }

  // Device masks are not used on a single touch screen; they are kept so callers can set them.
  std::string bindingMask;
  std::vector<std::string> devices;
  const std::vector<std::string>& controlSchemes() const { return controlSchemes_; }

 private:
  friend class TouchActions;
  std::unique_ptr<InputActionAsset> asset_;
  InputActionMap* touchMap_ = nullptr;
  InputAction* contact_ = nullptr;
  InputAction* position_ = nullptr;
  ITouchActions* callbacks_ = nullptr;
  std::vector<InputCallbackId> callbackIds_;
  std::vector<std::string> controlSchemes_;
};

}  // namespace iaido
