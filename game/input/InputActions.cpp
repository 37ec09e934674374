/*
 * Builds the touch action set from JSON text and hands out its map and actions. The asset owns
 * them; the raw pointers beside it are borrowed and are valid only while asset_ is set.
 * TouchActions holds nothing but its owner and follows those pointers unchecked, so its accessors
 * and enable calls must come before Dispose.
 */
#include "game/input/InputActions.h"

#include <stdexcept>

namespace iaido {

// The map and action names must match the strings the constructor looks up, or construction
// throws.
const char* const InputActions::kDescription = R"({
  "name": "InputActions",
  "maps": [
    {
      "name": "Touch",
      "actions": [
        {"name": "Contact", "type": "button", "interaction": "press", "expectedControl": "button",
         "binding": "primaryTouch/press"},
        {"name": "Position", "type": "passThrough", "expectedControl": "vector2",
         "binding": "primaryTouch/position"}
      ]
    }
  ]
})";

InputActions::InputActions(Input& input, const char* description) {
  std::string error;
  asset_ = InputActionAsset::Parse(input, description, &error);
  if (!asset_) throw std::runtime_error("InputActions: " + error);
  touchMap_ = asset_->FindMap("Touch", &error);
  if (!touchMap_) throw std::runtime_error("InputActions: " + error);
  contact_ = touchMap_->FindAction("Contact", &error);
  if (!contact_) throw std::runtime_error("InputActions: " + error);
  position_ = touchMap_->FindAction("Position", &error);
  if (!position_) throw std::runtime_error("InputActions: " + error);
}

InputActions::~InputActions() { Dispose(); }

// Callbacks go first, because removing them needs the actions the asset still owns. A second call
// returns at once, so the destructor may follow an explicit Dispose.
void InputActions::Dispose() {
  if (!asset_) return;
  Touch().SetCallbacks(nullptr);
  asset_.reset();
  touchMap_ = nullptr;
  contact_ = nullptr;
  position_ = nullptr;
}

bool InputActions::Contains(const InputAction* action) const { return asset_ && asset_->Contains(action); }

// The pointers are borrowed from the asset and dangle after Dispose. After it, the list comes back
// empty.
std::vector<InputAction*> InputActions::Actions() const {
  std::vector<InputAction*> all;
  if (!asset_) return all;
  for (const auto& map : asset_->Maps())
    for (const auto& a : map->Actions()) all.push_back(a.get());
  return all;
}

void InputActions::Enable() {
  if (asset_) asset_->Enable();
}

void InputActions::Disable() {
  if (asset_) asset_->Disable();
}

InputAction& TouchActions::Contact() const { return *owner_->contact_; }
InputAction& TouchActions::Position() const { return *owner_->position_; }
InputActionMap& TouchActions::Get() const { return *owner_->touchMap_; }
void TouchActions::Enable() { owner_->touchMap_->Enable(); }
void TouchActions::Disable() { owner_->touchMap_->Disable(); }
bool TouchActions::enabled() const { return owner_->touchMap_->Enabled(); }

void TouchActions::SetCallbacks(ITouchActions* instance) {
  InputActions& o = *owner_;
  if (o.callbacks_) {
    // The list does not record which action issued an id, so each one is offered to both.
    for (InputCallbackId id : o.callbackIds_) {
      o.contact_->Remove(id);
      o.position_->Remove(id);
    }
    o.callbackIds_.clear();
  }
  o.callbacks_ = instance;
  if (!instance) return;
  // The lambdas hold the bare receiver pointer: it must stay alive until SetCallbacks replaces it
  // or Dispose runs.
  auto contact = [instance](const InputActionContext& c) { instance->OnContact(c); };
  auto position = [instance](const InputActionContext& c) { instance->OnPosition(c); };
  o.callbackIds_ = {o.contact_->AddStarted(contact),     o.contact_->AddPerformed(contact),
                    o.contact_->AddCanceled(contact),    o.position_->AddStarted(position),
                    o.position_->AddPerformed(position), o.position_->AddCanceled(position)};
}

}  // namespace iaido
