/*
 * Keeps a component's operations in a table searched from the front: registering adds an entry or
 * replaces a handler, and firing an event finds the entry by the hash of its name.
 */
#include "engine/animation/AnimationEventReceiver.h"

#include "engine/core/Hash.h"

namespace iaido {

void AnimationEventReceiver::RegisterEvent(std::string_view operation, AnimationEventHandler handler) {
  uint32_t hash = HashName(operation);
  for (Entry& e : entries_) {
    // The hash rules out most entries cheaply and the name then settles the match.
    if (e.hash == hash && e.name == operation) {
      e.handler = std::move(handler);
      return;
    }
  }
  entries_.push_back(Entry{hash, std::string(operation), std::move(handler)});
}

bool AnimationEventReceiver::InvokeEvent(uint32_t operationHash, const AnimationEventArg& arg) const {
  for (const Entry& e : entries_) {
    if (e.hash == operationHash) {
      // A copy: the handler may register operations and so move the table.
      AnimationEventHandler handler = e.handler;
      // An empty handler is not called, yet the operation still counts as handled and the result
      // is true.
      if (handler) handler(arg);
      return true;
    }
  }
  return false;
}

bool AnimationEventReceiver::HandlesEvent(uint32_t operationHash) const {
  for (const Entry& e : entries_)
    if (e.hash == operationHash) return true;
  return false;
}

std::vector<std::string> AnimationEventReceiver::RegisteredEventNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

}  // namespace iaido
