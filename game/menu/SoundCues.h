#pragma once
// The game's ear for its own events: every reported event (game/GameTrace.h) that has a cue in
// content/sounds.json plays it at once, on the event's frame. The cues vary each play a little in
// pitch and level from a random stream of their own (never the world's, so seeded runs play out as
// they always did), take their sounds in turn, sit toward the side of the event's lane, climb in
// pitch with a count (the perfect streak) and duck the music under the big moments.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/scene/Component.h"
#include "game/GameTrace.h"

namespace iaido {

class SoundCues : public Component {
 public:
  // The cues' own random stream starts here on every run.
  static constexpr uint32_t kSeed = 0x2F6E2B1u;

  const SoundBank* bank = nullptr;

  // From now on every report is heard (called as the scene is built: the profile's load reports
  // the menu's count-up before the scene's components are created).
  void Listen();
  void Hear(std::string_view kind, const std::vector<TraceField>& fields);

 protected:
  void OnDestroy() override;

 private:
  float NextUnit();  // uniform in [-1, 1]

  uint32_t state_ = kSeed;
  std::vector<uint32_t> turn_;  // per cue: the next of its sounds
};

}  // namespace iaido
