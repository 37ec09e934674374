#pragma once
// The thank-you note of the desktop and web builds, which have no app store: accepting the review
// invitation shows it for a moment of real time instead of a store's review sheet, and the review
// flow ends when it is gone. It does not hold the game.

#include <functional>

#include "engine/scene/Component.h"

namespace iaido {

class References;

class DesktopReviewService;

class ReviewThanksScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  SceneObject* note = nullptr;  // shown while it thanks
  float seconds = 2.5f;
  // The stand-in service that shows its answer through this note (null: none).
  DesktopReviewService* service = nullptr;

  // Shows the note; closed() once it is gone again.
  void Present(std::function<void()> closed);
  bool Showing() const { return static_cast<bool>(closed_); }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Finish();
  std::function<void()> closed_;
  float left_ = 0;
};

}  // namespace iaido
