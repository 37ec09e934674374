#pragma once
// Fades a whole UI subtree: alpha multiplies into every graphic on this object and below it
// (nested groups multiply). It can also take the subtree out of touch handling:
//   interactable = false: buttons below do not press, but still cover what lies beneath;
//   blocksRaycasts = false: the subtree is invisible to touches, which reach what lies beneath.
// The alpha itself never changes touch handling: a fully transparent panel still covers.

#include "engine/core/AlphaTarget.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

class GroupAlpha : public UiComponent, public AlphaTarget {
 public:
  UiKind Kind() const override { return UiKind::Group; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float Alpha() const override { return alpha; }
  void SetAlpha(float value) override { alpha = value; }
};

}  // namespace iaido::ui
