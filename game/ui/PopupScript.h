#pragma once
// The message popup of the menus and the shop: shows a text and plays "Popup_Animation", whose
// last key calls DisablePopup. A second message replaces the first and starts the clip again.

#include <string>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/scene/Component.h"

namespace iaido {

class References;

class Animator;
namespace ui {
class TextLabel;
}

class PopupScript : public Component, public AnimationEventReceiver {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr const char* kClipState = "Popup_Animation";

  ui::TextLabel* message = nullptr;
  Animator* animator = nullptr;  // the popup object's controller

  PopupScript();
  void PopupAlert(const std::string& text);
  void DisablePopup();
};

}  // namespace iaido
