#pragma once
// Marks a card that covers the screen while it is up (the advertisement, the message popup, a
// dialog, a tutorial card): what lies under it takes no press, the harness's and the bot's by
// name included, as a finger's would not reach it.

#include <string>

#include "engine/scene/Component.h"

namespace iaido {

class ModalCard : public Component {
 public:
  std::string what;  // how a refused press names it: "the advertisement card"
};

}  // namespace iaido
