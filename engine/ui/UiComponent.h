#pragma once
// The base of the UI's components, so the layout pass sorts an object's components in one look.

#include <cstdint>

#include "engine/scene/Component.h"

namespace iaido::ui {

enum class UiKind : uint8_t { Rect, Canvas, Graphic, Group, Mask, Button, Scroll };

class UiComponent : public Component {
 public:
  virtual UiKind Kind() const = 0;
};

}  // namespace iaido::ui
