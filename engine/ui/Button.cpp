#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace iaido::ui {

uint32_t Button::AddClickHandler(ClickHandler handler) {
  uint32_t id = nextId_++;
  handlers_.push_back(Handler{id, std::move(handler)});
  return id;
}

void Button::RemoveClickHandler(uint32_t id) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Handler& h) { return h.id == id; }),
                  handlers_.end());
}

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // A binding may add or remove bindings (or hide this button): run a snapshot.
  std::vector<Handler> snapshot = handlers_;
  for (const Handler& h : snapshot) {
    if (h.fn) h.fn();
  }
}

void Button::OnDisable() {
  pressed_ = false;
  if (UiSystem* ui = Engine().ui) ui->Forget(this);
}

}  // namespace iaido::ui
