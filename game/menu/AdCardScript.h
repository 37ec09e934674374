#pragma once
// The advertisement card of the desktop and web builds, which have no advertising network: an
// honest "Advertisement" card with a five-second countdown and a close button. It pays when the
// countdown runs out and pays nothing when closed early. While it shows, the game is suspended
// as when the app is in the background: nothing advances, scaled or real, so whatever waited
// (the revive countdown) goes on where it stood once the card is gone.

#include <functional>

#include "engine/scene/Component.h"

namespace iaido {

class References;

class DesktopAdService;
namespace ui {
class TextLabel;
}

class AdCardScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  SceneObject* card = nullptr;  // shown while an advertisement plays
  ui::TextLabel* countdownText = nullptr;
  float seconds = 5;
  // The stand-in service that shows advertisements through this card (null: none).
  DesktopAdService* service = nullptr;

  // Shows the card; finished(true) once it ran to its end, finished(false) when closed.
  void Present(std::function<void(bool watchedToEnd)> finished);
  // The close button.
  void Close();
  bool Showing() const { return static_cast<bool>(finished_); }
  float SecondsLeft() const { return left_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Finish(bool watchedToEnd);
  void ShowLeft();
  std::function<void(bool)> finished_;
  float left_ = 0;
};

}  // namespace iaido
