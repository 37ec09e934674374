#pragma once
// What the watcher of a replay sees over the game: the "REPLAY" mark at all times, and on any
// touch the replay's controls: 2x, skip to the end, leave. The controls are no buttons of the UI:
// the replayed touches are the game's and must press nothing here; the watcher's own touches
// come from the playback (ReplayViewing) and are matched against the controls' rectangles.
// Outside a playback everything here stays hidden.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

class References;

class ReplayViewing;
namespace ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace ui

class ReplayControlsScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  SceneObject* mark = nullptr;      // the "REPLAY" mark
  SceneObject* controls = nullptr;  // the band with the three controls
  ui::RectTransform* fastButton = nullptr;
  ui::RectTransform* skipButton = nullptr;
  ui::RectTransform* leaveButton = nullptr;
  ui::Image* fastFace = nullptr;  // lit while the replay runs at 2x
  ui::Image* progressFill = nullptr;
  SceneObject* endNote = nullptr;  // shown once the replay has played to its end
  // The playback's own line (a daily run's verified score), shown while it has one.
  SceneObject* captionBox = nullptr;
  ui::TextLabel* captionText = nullptr;
  float showSeconds = 3;  // the controls stay this long after the last touch
  // Where LEAVE stands beside the others, and once the replay has ended (anchored; the layout keeps
  // it off the place SKIP had, so a double tap on SKIP never leaves).
  Vec2 leaveAt, leaveAloneAt;
  Color fastOn{1, 1, 1, 1};
  Color fastOff{1, 1, 1, 1};
  // The caption on the lit face and on the plain one, each readable on its face.
  ui::TextLabel* fastCaption = nullptr;
  Color fastCaptionOn{0, 0, 0, 1};
  Color fastCaptionOff{1, 1, 1, 1};

  // A touch of the watcher's at that point: shows the controls, or presses the one under it.
  void Touch(ReplayViewing& viewing, Vec2 pixels);
  bool ControlsShown() const { return controls && controls->ActiveSelf(); }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Refresh(ReplayViewing* viewing);
  float shownFor_ = 0;
};

}  // namespace iaido
