#pragma once
// Plays a ControllerDef on the object it is attached to: holds the parameter values and, per
// layer, the playing state and its time; poses the object's parts from the clips and calls the
// clips' events on the object's components (AnimationEventReceiver).
//
// Timing contract (AnimationSystem::Advance calls Advance once per frame):
// - Each frame a layer first takes the first transition whose conditions hold (any-state
//   transitions first), then plays its state for the frame's time. Playback stops at every exit
//   time it reaches inside the frame, takes a transition there if one holds, and plays the rest of
//   the frame in the new state, so chains of short states keep exact time at any speed. After
//   playing, conditions are checked once more, so a parameter that an event set is acted on in
//   the same frame. (A layer that keeps switching, with conditions that hold in a ring, stops
//   after 64 switches in a frame and logs a warning.)
// - An event fires exactly once each time playback passes its time: a frame that plays from a to b
//   fires the events in (a, b], in time order, every cycle of a looping clip that the frame covers
//   (a looping clip's end and its start are the same instant: events at both fire there).
// - Events at a state's entry time (0, or the transition's offset, or Play's normalised time) fire
//   once on entry: at once when a transition enters it during a frame (even one that used up the
//   frame's time), with the next frame after a Play or a reset.
// - A state that a transition leaves is posed where it left, before the next state plays: a
//   clip's last keys (a part switched off at its end) show on the frame it ends, whatever comes
//   next, an empty state included.
// - A frame with zero time (time scale 0, a paused clock) changes nothing: no transitions, no
//   events, no time. The pose is still applied, so a Play shows while paused.
// - Times and speeds that are not finite numbers are never played: such a frame time or animator
//   speed plays no time, a state whose speed (parameter included) is not finite holds where it
//   is, and Play from such a normalised time starts at 0. Each logs a warning (once).
// - The parts a clip drives are found by path once and found again only when the object's
//   hierarchy changes (SceneObject::HierarchyVersion).
// - A disabled animator (component disabled or object inactive) neither advances nor fires events.
//   Disabling returns every layer to its default state at time 0; parameters keep their values.
//   So an effect that is disabled at its end plays from the start when it is enabled again, and a
//   Play made while disabled is where it starts.
// - If an event handler calls Play, disables the animator or destroys its object, that layer's
//   playback for the frame ends there; a Play takes effect from the next frame.
// - A trigger stays set until a transition that tests it fires (which clears it) or ResetTrigger.
// - State switches are instant; a transition's blend time is kept in the content but not used.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ControllerDef.h"
#include "engine/scene/Component.h"

namespace iaido {

class AnimationSystem;

enum class AnimatorUpdateMode {
  Scaled,    // follows the global time scale
  Unscaled,  // real time: plays on while the game is paused or slowed
};

struct AnimatorStateInfo {
  uint32_t nameHash = 0;      // HashName(state name)
  uint32_t fullPathHash = 0;  // HashName("Layer.State")
  float normalizedTime = 0;   // 0 at the start, 1 at the end of the first cycle, 2.5 halfway through the third
  float lengthSeconds = 0;    // of the clip (1 for an empty state)
  float speed = 0;            // effective: state speed x speed parameter x animator speed
  bool loops = false;
  // Matches the short name ("Idle") or the full path ("Base Layer.Idle").
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
 public:
  // The definition is shared and never changes. A null controller makes an inert animator.
  explicit Animator(std::shared_ptr<const ControllerDef> controller);
  ~Animator() override;

  const ControllerDef* Controller() const { return controller_.get(); }

  // Parameters, by HashName(name) or by name. Writing a parameter that does not exist, or through
  // the wrong type's setter, changes nothing and logs a warning (once per parameter). Reading a
  // missing parameter answers 0 / false. Ints read as floats and floats as ints (truncated).
  void SetFloat(uint32_t hash, float value);
  void SetInteger(uint32_t hash, int32_t value);
  void SetBool(uint32_t hash, bool value);  // also sets or clears a trigger
  void SetTrigger(uint32_t hash);
  void ResetTrigger(uint32_t hash);
  float GetFloat(uint32_t hash) const;
  int32_t GetInteger(uint32_t hash) const;
  bool GetBool(uint32_t hash) const;  // also reads a trigger
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int32_t value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int32_t GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;

  // Switches a layer to a state at once. stateName is "State" or "Layer.State"; layer -1 takes the
  // first layer that has such a state. The state's entry events fire with the next frame. An
  // unknown state or layer logs a warning and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  // By HashName of the short name or of the full path.
  void Play(uint32_t stateHash, int layer = -1, float normalizedTime = 0);

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // The playing state of a layer (layer 0 if out of range; all zero without a controller).
  AnimatorStateInfo CurrentStateInfo(int layer = 0) const;

  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  // Multiplies every state's speed; default 1.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Plays deltaSeconds of time (the clock this animator follows, before its own speed) and
  // applies the pose. Does nothing while disabled or inactive. AnimationSystem calls it; tests
  // may call it directly.
  void Advance(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Value {
    float f = 0;
    int32_t i = 0;  // ints, and bools and triggers as 0 / 1
  };
  struct Layer {
    int state = 0;
    double normalized = 0;  // time in the state in clip lengths, counting cycles
    bool entryPending = true;
  };

  std::string Describe() const;
  int Lookup(uint32_t hash, std::string_view name) const;
  bool Writable(int index, uint32_t hash, std::string_view name, bool ok, const char* setter) const;
  void WriteFloat(uint32_t hash, std::string_view name, float value);
  void WriteInteger(uint32_t hash, std::string_view name, int32_t value);
  void WriteBool(uint32_t hash, std::string_view name, bool value, const char* setter, bool triggerOnly);
  float ReadFloat(uint32_t hash, std::string_view name) const;
  int32_t ReadInteger(uint32_t hash, std::string_view name) const;
  bool ReadBool(uint32_t hash, std::string_view name) const;
  void WarnOnce(uint32_t hash, const std::string& line) const;
  void PlayState(uint32_t hash, std::string_view name, int layer, float normalizedTime);
  void ResetLayers();
  void EnterState(int layerIndex, int state, double normalizedTime);
  double StateSpeed(const StateDef& state) const;  // state speed x speed parameter
  bool ConditionsHold(const TransitionDef& t) const;
  bool ExitReached(const TransitionDef& t, const StateDef& from, double prevNormalized, double nowNormalized) const;
  // The earliest exit point of the state's transitions after `normalized`, or infinity.
  double NextExitPoint(const StateDef& state, int layerIndex, double normalized) const;
  // Takes the first transition that holds for playback from prev to now; true if it switched.
  bool TryTransitions(int layerIndex, double prevNormalized, double nowNormalized);
  // Fires the events of `state` between two normalised times; false when the layer's playback
  // must stop (a handler played, disabled or destroyed).
  bool FireEvents(int layerIndex, const StateDef& state, double from, double to, bool includeFrom);
  void FireEvent(const AnimationEventDef& e);
  bool Interrupted(int layerIndex, uint64_t generation) const;
  void AdvanceLayer(int layerIndex, double deltaSeconds);
  void ApplyPose();
  // Poses the parts from one state's clip at a normalised time.
  void PoseState(int layerIndex, int state, double normalized);

  // The parts a state's clip drives, one per track (null where the path names nothing), found
  // once and found again only when the object's hierarchy changes.
  struct Binding {
    bool bound = false;
    uint64_t hierarchyVersion = 0;
    std::vector<SceneObject*> parts;
  };
  const std::vector<SceneObject*>& PartsFor(int layerIndex, int state, const ClipDef& clip);

  friend class AnimationSystem;
  std::shared_ptr<const ControllerDef> controller_;
  std::vector<Value> values_;
  std::vector<Layer> layers_;
  std::vector<uint64_t> layerGenerations_;      // bumped by every Play and reset, per layer
  std::vector<std::vector<Binding>> bindings_;  // per layer, per state
  mutable std::vector<uint32_t> warned_;
  AnimationSystem* system_ = nullptr;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Scaled;
  float speed_ = 1;
  bool live_ = false;  // between OnEnable and OnDisable
};

// The name the game's components use for the animation controller they drive.
using AnimationController = Animator;

}  // namespace iaido
