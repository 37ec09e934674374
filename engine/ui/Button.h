#pragma once
// A pressable control. A touch that goes down on it (on its object's graphic or a child's, or on
// its rectangle when it has none) presses it; lifting the finger inside it clicks; sliding out
// releases the press look until the finger comes back; lifting outside, a cancelled touch, or the
// button going inactive or non-interactable drops the press without a click.
//
// While pressed, the button's own graphic is drawn tinted by pressedTint and the subtree scaled
// by pressedScale about the pivot; neither touches the graphic's colour or the object's scale,
// so tweens on those keep working. When not interactable, the graphic is tinted disabledTint.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

class Button : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Button; }
  using ClickHandler = std::function<void()>;

  bool interactable = true;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  float pressedScale = 0.96f;
  Color disabledTint = Color::White();

  // Click bindings run in the order they were added. Returns an id for RemoveClickHandler.
  uint32_t AddClickHandler(ClickHandler handler);
  void RemoveClickHandler(uint32_t id);
  void ClearClickHandlers() { handlers_.clear(); }

  // Runs the click bindings now, as a touch would (code may click a button it holds). Does
  // nothing when the button is not interactable or not active and enabled.
  void Click();

  bool Pressed() const { return pressed_; }
  // Press look on or off (UiSystem's routing calls it).
  void SetPressed(bool pressed) { pressed_ = pressed; }

 protected:
  void OnDisable() override;

 private:
  struct Handler {
    uint32_t id;
    ClickHandler fn;
  };
  std::vector<Handler> handlers_;
  uint32_t nextId_ = 1;
  bool pressed_ = false;
};

}  // namespace iaido::ui
