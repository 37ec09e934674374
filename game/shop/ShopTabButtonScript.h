#pragma once
// One tab of the shop's tab row. An active tab is drawn solid and shows its dash, its contents and
// its labels; an inactive one is half transparent with them hidden. The tab's object carries the
// group alpha the two states set.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace iaido {

class References;

class ShopTabButtonScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  bool active = false;
  SceneObject* bg = nullptr;  // its image takes the tab's colour
  SceneObject* dash = nullptr;
  SceneObject* contentTop = nullptr;
  SceneObject* contentBot = nullptr;
  SceneObject* labelTop = nullptr;
  SceneObject* labelBot = nullptr;
  Color activeColor{0.145f, 0.27f, 0.341f, 1};
  Color inactiveColor{0.145f, 0.27f, 0.341f, 0.5f};
  static constexpr float kActiveAlpha = 1.0f;
  static constexpr float kInactiveAlpha = 0.9f;

  void Activate();
  void Deactivate();

 private:
  void Show(bool shown, Color color, float alpha);
};

}  // namespace iaido
