#pragma once
// The operations that clips may call on a component. A game component derives from both Component
// and AnimationEventReceiver and registers its operations once, when it is constructed:
//
//   class EnemyRoughScript : public Component, public AnimationEventReceiver {
//    public:
//     EnemyRoughScript() {
//       RegisterEvent("SetKillable", [this](const AnimationEventArg& a) { SetKillable(a.Int()); });
//       RegisterEvent("KillPlayer", [this](const AnimationEventArg&) { KillPlayer(); });
//     }
//   };
//
// When a clip's event fires, the Animator calls every handler registered under that operation name
// on the components of its own object, in component order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ClipDef.h"

namespace iaido {

using AnimationEventHandler = std::function<void(const AnimationEventArg&)>;

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;

  // Registering a name again replaces its handler.
  void RegisterEvent(std::string_view operation, AnimationEventHandler handler);
  // Calls the handler; false when this receiver has none for that operation.
  bool InvokeEvent(uint32_t operationHash, const AnimationEventArg& arg) const;
  bool HandlesEvent(uint32_t operationHash) const;
  // Every registered operation name, for the content check.
  std::vector<std::string> RegisteredEventNames() const;

 private:
  struct Entry {
    uint32_t hash;
    std::string name;
    AnimationEventHandler handler;
  };
  std::vector<Entry> entries_;
};

}  // namespace iaido
