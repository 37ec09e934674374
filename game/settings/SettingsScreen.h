#pragma once
// The settings screen: the two volumes (steps of 10 %, applied to the mixer's buses at once), the
// haptics, reduced flashes, reduced shaking and left-handed switches, and "reset progress" behind
// a confirmation. Every change is written to the settings file at once.
//
// The scene builds the screen and hands over its labels and panels; the screen only keeps them
// showing what GameSettings::current holds.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/settings/GameSettings.h"

namespace iaido {

class References;

class SceneObject;
class TextLabel;
class DataManagerScript;
namespace ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace ui

class SettingsScreen final : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kVolumeStepPercent = 10;

  enum class Switch { Haptics, ReduceFlashes, ReduceShaking, LeftHanded };

  SceneObject* panel = nullptr;    // the whole screen
  SceneObject* confirm = nullptr;  // the reset confirmation card
  ui::TextLabel* musicValue = nullptr;
  ui::TextLabel* effectsValue = nullptr;
  ui::Image* musicBar = nullptr;
  ui::Image* effectsBar = nullptr;
  std::array<ui::TextLabel*, 4> switchCaptions{};  // in Switch order
  // Each switch's face: filled while on, faint while off, so the state shows before its word.
  std::array<ui::Image*, 4> switchFaces{};
  Color switchOnFace, switchOffFace;
  DataManagerScript* dataManager = nullptr;  // the reset runs its profile reset
  // Called after every change that moves the layout (left-handed on or off).
  std::function<void()> onLayoutChanged;

  void Open();
  void Close();
  void StepMusic(int steps);
  void StepEffects(int steps);
  void Toggle(Switch which);
  void AskReset();
  void CancelReset();
  // Keeps the old save files aside as "*.damaged-N" (as a damaged file is kept), then resets the
  // profile and writes the fresh one.
  void ConfirmReset();

  // Shows the values in force.
  void Refresh();

 protected:
  void OnStart() override { Refresh(); }

 private:
  void Changed();
};

// Mirrors the given rectangles left to right while the left-handed layout is on, and puts them
// back when it is off. The rectangles' first placement is the right-handed one.
class LeftHandedLayout final : public Component {
 public:
  void Add(ui::RectTransform& rect);
  void Apply();

 protected:
  void OnStart() override { Apply(); }

 private:
  struct Kept {
    ui::RectTransform* rect;
    float anchorMinX, anchorMaxX, pivotX, positionX;
  };
  std::vector<Kept> rects_;
};

}  // namespace iaido
