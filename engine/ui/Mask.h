#pragma once
// Shows the children of its object only inside its rectangle (a scissor on screen: for a rotated
// rectangle, its screen bounds), and lets touches reach them only there. Nested masks intersect.
// The object's own graphic is drawn when showMaskGraphic is set.

#include "engine/ui/UiComponent.h"

namespace iaido::ui {

class Mask : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Mask; }
  bool showMaskGraphic = true;
};

}  // namespace iaido::ui
