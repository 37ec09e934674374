/*
 * Turns the contact action's started and canceled notifications into world-space events. OnCreate
 * builds the action set and OnStart hooks the two handlers to it; each handler reads the position
 * action, converts the point through ToWorld and raises its event. Enabling or disabling the
 * component does the same to the action set.
 */
#include "game/input/PlayerControl.h"

#include "engine/app/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/input/Utils.h"

namespace iaido {

Camera* FindMainCamera(const Scene& scene) {
  if (SceneObject* o = scene.Find("Main Camera"))
    if (Camera* c = o->GetComponent<Camera>()) return c;
  return scene.FindComponent<Camera>();
}

void PlayerControl::OnCreate() {
  inputActions = std::make_unique<InputActions>(*Engine().input);
  RefreshCamera();
}

void PlayerControl::RefreshCamera() {
  SceneManager* scenes = Engine().scenes;
  Scene* active = scenes->ActiveScene();
  const int switches = scenes->SwitchCount();
  // The switch count is the cache key: while it is unchanged the camera found earlier still
  // belongs to the active scene. Without an active scene the key goes back to -1, which makes the
  // next call look again.
  if (active && switches == cameraForSwitch_) return;
  mainCamera = active ? FindMainCamera(*active) : nullptr;
  cameraForSwitch_ = active ? switches : -1;
}

void PlayerControl::OnEnable() {
  if (inputActions) inputActions->Enable();
}

void PlayerControl::OnDisable() {
  if (inputActions) inputActions->Disable();
}

void PlayerControl::OnStart() {
  if (!inputActions) return;
  TouchActions touch = inputActions->Touch();
  touch.Contact().AddStarted([this](const InputActionContext& c) { StartTouchPrimary(c); });
  touch.Contact().AddCanceled([this](const InputActionContext& c) { EndTouchPrimary(c); });
}

void PlayerControl::OnDestroy() {
  inputActions.reset();
  Singleton<PlayerControl>::OnDestroy();
}

Vec2 PlayerControl::ToWorld(Vec2 screen) {
  RefreshCamera();
  // With no camera the point stays in screen pixels.
  if (!mainCamera) return screen;
  Vec3 w = Utils::ScreenToWorld(*mainCamera, {screen.x, screen.y, 0});
  return {w.x, w.y};
}

void PlayerControl::StartTouchPrimary(const InputActionContext& context) {
  if (OnStartTouch.Empty() || !inputActions) return;
  Vec2 screen = inputActions->Touch().Position().ReadVec2();
  // The start event carries the time the contact began, the end event the time of its own
  // notification.
  OnStartTouch.Raise(ToWorld(screen), static_cast<float>(context.startTimeSeconds));
}

void PlayerControl::EndTouchPrimary(const InputActionContext& context) {
  if (OnEndTouch.Empty() || !inputActions) return;
  Vec2 screen = inputActions->Touch().Position().ReadVec2();
  OnEndTouch.Raise(ToWorld(screen), static_cast<float>(context.timeSeconds));
}

Vec2 PlayerControl::PrimaryPostion() {
  if (!inputActions) return {};
  return ToWorld(inputActions->Touch().Position().ReadVec2());
}

}  // namespace iaido
