/*
 * Builds named input actions from a JSON description and drives them from the primary touch. Parse
 * creates an asset that registers itself with the Input; each primary touch change then walks a
 * snapshot of the actions, and an action's binding decides whether it reacts. An enabled action
 * goes from Waiting through Started and Performed to Canceled and back to Waiting, running the
 * callbacks subscribed to the phase it enters. Callbacks may change subscriptions or disable
 * actions meanwhile, so the phase is checked again after they return. The Input must outlive the
 * asset, whose destructor uses it.
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace iaido {

InputAction::InputAction(std::string name, InputActionType type, InputBinding binding, std::string expectedControl)
    : name_(std::move(name)), type_(type), binding_(binding), expectedControl_(std::move(expectedControl)) {}

void InputAction::Enable() {
  if (phase_ == InputActionPhase::Disabled) phase_ = InputActionPhase::Waiting;
}

// Goes straight to Disabled without running Canceled callbacks. A position action keeps its last
// value, while a press action falls back to zero.
void InputAction::Disable() {
  phase_ = InputActionPhase::Disabled;
  pressed_ = false;
  if (binding_ == InputBinding::PrimaryTouchPress) value_ = {};
}

// Ids count up and are not handed out again after a removal, so an id noted by Fire cannot come to
// mean another subscription.
InputCallbackId InputAction::Add(InputActionPhase phase, InputActionCallback callback) {
  InputCallbackId id = nextId_++;
  subscriptions_.push_back(Subscription{id, phase, std::make_shared<const InputActionCallback>(std::move(callback))});
  return id;
}

InputCallbackId InputAction::AddStarted(InputActionCallback callback) {
  return Add(InputActionPhase::Started, std::move(callback));
}
InputCallbackId InputAction::AddPerformed(InputActionCallback callback) {
  return Add(InputActionPhase::Performed, std::move(callback));
}
InputCallbackId InputAction::AddCanceled(InputActionCallback callback) {
  return Add(InputActionPhase::Canceled, std::move(callback));
}

void InputAction::Remove(InputCallbackId id) {
  subscriptions_.erase(
      std::remove_if(subscriptions_.begin(), subscriptions_.end(), [id](const Subscription& s) { return s.id == id; }),
      subscriptions_.end());
}

// The phase is set before the callbacks run, so one that queries the action sees the phase it is
// being told about.
void InputAction::Fire(InputActionPhase phase, double timeSeconds) {
  phase_ = phase;
  InputActionContext context{this, phase, startTimeSeconds_, timeSeconds, value_};
  // The ids first (a callback may add or remove subscriptions); an action has a few, kept on
  // the stack, more go to the heap.
  std::array<InputCallbackId, 8> onStack{};
  std::vector<InputCallbackId> overflow;
  size_t count = 0;
  for (const Subscription& s : subscriptions_) {
    if (s.phase != phase) continue;
    if (count < onStack.size()) {
      onStack[count] = s.id;
    } else {
      // The ninth match first copies the eight ids from the stack, so overflow holds all nine in
      // order and replaces the array as a whole.
      if (overflow.empty()) overflow.assign(onStack.begin(), onStack.end());
      overflow.push_back(s.id);
    }
    ++count;
  }
  const InputCallbackId* ids = overflow.empty() ? onStack.data() : overflow.data();
  for (size_t i = 0; i < count; ++i) {
    const InputCallbackId id = ids[i];
    // Looked up again: an earlier callback may have removed this one.
    auto it =
        std::find_if(subscriptions_.begin(), subscriptions_.end(), [id](const Subscription& s) { return s.id == id; });
    if (it == subscriptions_.end()) continue;
    // This copy of the shared pointer keeps the function alive if the callback removes its own
    // subscription.
    const std::shared_ptr<const InputActionCallback> callback = it->callback;
    (*callback)(context);
    if (phase_ == InputActionPhase::Disabled) return;  // a callback disabled the action
  }
}

void InputAction::TakePosition(Vec2 pixels) {
  if (binding_ == InputBinding::PrimaryTouchPosition) value_ = pixels;
}

// Runs Started and then Performed within one call. The position is taken before the enabled check,
// so an action enabled in mid-touch already holds a value.
void InputAction::OnPrimaryBegan(Vec2 pixels, double timeSeconds) {
  if (binding_ == InputBinding::None) return;
  if (binding_ == InputBinding::PrimaryTouchPosition) value_ = pixels;
  if (!Enabled()) return;
  if (binding_ == InputBinding::PrimaryTouchPress) {
    pressed_ = true;
    value_ = {1, 0};
  }
  startTimeSeconds_ = timeSeconds;
  Fire(InputActionPhase::Started, timeSeconds);
  // A Started callback may have disabled the action, or disabled and re-enabled it, which leaves
  // it Waiting; in both cases Performed is left out.
  if (phase_ == InputActionPhase::Started) Fire(InputActionPhase::Performed, timeSeconds);
}

void InputAction::OnPrimaryMoved(Vec2 pixels, double timeSeconds) {
  if (binding_ != InputBinding::PrimaryTouchPosition) return;
  value_ = pixels;
  // An action enabled during the touch is still Waiting: it follows the position but fires nothing
  // until a new touch begins.
  if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
    Fire(InputActionPhase::Performed, timeSeconds);
  }
}

// Values are settled before Canceled runs, so callbacks find the release position, or zero for a
// press. A Waiting or Disabled action is updated too but fires nothing.
void InputAction::OnPrimaryEnded(Vec2 pixels, double timeSeconds) {
  if (binding_ == InputBinding::None) return;
  if (binding_ == InputBinding::PrimaryTouchPosition) value_ = pixels;
  if (binding_ == InputBinding::PrimaryTouchPress) value_ = {};
  bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  pressed_ = false;
  if (!inProgress) return;
  Fire(InputActionPhase::Canceled, timeSeconds);
  // If a callback disabled the action, it must stay Disabled, so the phase is reset only when it
  // is still Canceled.
  if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
}

InputAction* InputActionMap::FindAction(std::string_view name, std::string* error) const {
  for (const auto& action : actions_) {
    if (action->Name() == name) return action.get();
  }
  if (error != nullptr) {
    *error = "input action \"" + std::string(name) + "\" not found in map \"" + name_ + "\"";
  }
  return nullptr;
}

void InputActionMap::Enable() {
  for (const auto& action : actions_) action->Enable();
}

void InputActionMap::Disable() {
  for (const auto& action : actions_) action->Disable();
}

bool InputActionMap::Enabled() const {
  // all_of is true for an empty range, so a map without actions counts as enabled. A single
  // disabled action makes the result false.
  return std::all_of(actions_.begin(), actions_.end(),
                     [](const std::unique_ptr<InputAction>& a) { return a->Enabled(); });
}

InputActionAsset::InputActionAsset(Key, Input& input) : input_(input) {
  snapshot_.reserve(16);
  input_.AddPrimaryListener(this);
}

InputActionAsset::~InputActionAsset() { input_.RemovePrimaryListener(this); }

namespace {

bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = "input actions: " + message;
  return false;
}

// An optional key that is absent leaves `out` as it was; one that is present but not a string,
// null included, is still an error.
bool ReadString(const nlohmann::json& object, const char* key, const std::string& where, std::string& out,
                std::string* error, bool required = true) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (!required) return true;
    return Fail(error, where + ": missing \"" + key + "\"");
  }
  if (!it->is_string()) return Fail(error, where + ": \"" + key + "\" must be a string");
  out = it->get<std::string>();
  return true;
}

// The value `word` names among `names`; false, with the error naming the word as an unknown
// `what`, when it names none of them.
template <class E>
bool ReadNamed(const char* what, const std::string& word, std::initializer_list<std::pair<std::string_view, E>> names,
               const std::string& where, std::string* error, E& out) {
  for (const auto& [name, value] : names) {
    if (word == name) {
      out = value;
      return true;
    }
  }
  return Fail(error, where + ": unknown " + what + " \"" + word + "\"");
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::Parse(Input& input, std::string_view json, std::string* error) {
  // The null callback and the false turn off exceptions for bad text, which yields a discarded
  // value instead.
  nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) {
    Fail(error, "description is not valid JSON");
    return nullptr;
  }
  if (!root.is_object()) {
    Fail(error, "description must be an object");
    return nullptr;
  }
  // The asset is registered with the Input from here on; a return on a later error destroys it,
  // which unregisters it again.
  auto asset = std::make_unique<InputActionAsset>(Key{}, input);
  if (!ReadString(root, "name", "asset", asset->name_, error)) return nullptr;
  auto maps = root.find("maps");
  if (maps == root.end() || !maps->is_array()) {
    Fail(error, "asset \"" + asset->name_ + "\": \"maps\" must be an array");
    return nullptr;
  }
  for (size_t m = 0; m < maps->size(); ++m) {
    const nlohmann::json& mapJson = (*maps)[m];
    std::string where = "maps[" + std::to_string(m) + "]";
    if (!mapJson.is_object()) {
      Fail(error, where + " must be an object");
      return nullptr;
    }
    std::string mapName;
    if (!ReadString(mapJson, "name", where, mapName, error)) return nullptr;
    // Lookups return the first match, so a second map of the same name could not be reached by
    // name. No `error` is passed because a miss is the good case here.
    if (asset->FindMap(mapName) != nullptr) {
      Fail(error, where + ": duplicate map \"" + mapName + "\"");
      return nullptr;
    }
    auto map = std::make_unique<InputActionMap>(mapName);
    auto actions = mapJson.find("actions");
    if (actions == mapJson.end() || !actions->is_array()) {
      Fail(error, "map \"" + mapName + "\": \"actions\" must be an array");
      return nullptr;
    }
    for (size_t a = 0; a < actions->size(); ++a) {
      const nlohmann::json& actionJson = (*actions)[a];
      std::string actionWhere = "map \"" + mapName + "\" actions[" + std::to_string(a) + "]";
      if (!actionJson.is_object()) {
        Fail(error, actionWhere + " must be an object");
        return nullptr;
      }
      std::string name, type, binding, interaction, control;
      // The chain stops at the first failure, so `error` names that key. The last three keys are
      // optional and stay empty when absent.
      if (!ReadString(actionJson, "name", actionWhere, name, error) ||
          !ReadString(actionJson, "type", actionWhere, type, error) ||
          !ReadString(actionJson, "binding", actionWhere, binding, error, false) ||
          !ReadString(actionJson, "interaction", actionWhere, interaction, error, false) ||
          !ReadString(actionJson, "expectedControl", actionWhere, control, error, false)) {
        return nullptr;
      }
      actionWhere = "action \"" + mapName + "/" + name + "\"";
      InputActionType actionType;
      InputBinding actionBinding;
      // A missing binding arrives as "" and becomes None, an action that never fires. Both enums
      // are unset until their word is matched, and a failed match returns before they are read.
      if (!ReadNamed("type", type,
                     {{"button", InputActionType::Button},
                      {"value", InputActionType::Value},
                      {"passThrough", InputActionType::PassThrough}},
                     actionWhere, error, actionType) ||
          !ReadNamed("binding", binding,
                     {{"", InputBinding::None},
                      {"primaryTouch/press", InputBinding::PrimaryTouchPress},
                      {"primaryTouch/position", InputBinding::PrimaryTouchPosition}},
                     actionWhere, error, actionBinding)) {
        return nullptr;
      }
      // Checked but not stored: leaving the interaction out and giving "press" build the same
      // action.
      if (!interaction.empty() && interaction != "press") {
        Fail(error, actionWhere + ": unknown interaction \"" + interaction + "\"");
        return nullptr;
      }
      // Names must differ only within one map, so "a/tap" and "b/tap" can exist together.
      if (map->FindAction(name) != nullptr) {
        Fail(error, actionWhere + ": duplicate action");
        return nullptr;
      }
      map->actions_.push_back(std::make_unique<InputAction>(name, actionType, actionBinding, control));
    }
    asset->maps_.push_back(std::move(map));
  }
  return asset;
}

InputActionMap* InputActionAsset::FindMap(std::string_view name, std::string* error) const {
  for (const auto& map : maps_) {
    if (map->Name() == name) return map.get();
  }
  if (error != nullptr) {
    *error = "input action map \"" + std::string(name) + "\" not found in \"" + name_ + "\"";
  }
  return nullptr;
}

// Splits at the first slash: "ui/tap" looks for "tap" in the map "ui", and "ui/a/b" looks for
// "a/b" there. Without a slash the maps are searched in the order of the description and the first
// match wins.
InputAction* InputActionAsset::FindAction(std::string_view path, std::string* error) const {
  size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    InputActionMap* map = FindMap(path.substr(0, slash), error);
    return map == nullptr ? nullptr : map->FindAction(path.substr(slash + 1), error);
  }
  for (const auto& map : maps_) {
    // No `error` is passed, so a miss in an earlier map leaves no message when a later one
    // matches.
    if (InputAction* action = map->FindAction(path)) return action;
  }
  if (error != nullptr) {
    *error = "input action \"" + std::string(path) + "\" not found in \"" + name_ + "\"";
  }
  return nullptr;
}

bool InputActionAsset::Contains(const InputAction* action) const {
  for (const auto& map : maps_) {
    for (const auto& a : map->Actions()) {
      if (a.get() == action) return true;
    }
  }
  return false;
}

void InputActionAsset::Enable() {
  for (const auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& map : maps_) map->Disable();
}

// Actions are visited through a snapshot so that a callback that disables or re-enables actions
// does not disturb the walk.
std::vector<InputAction*>& InputActionAsset::Snapshot(std::vector<InputAction*>& nested) {
  // Reusing the member buffer saves an allocation per touch change. If a callback starts another
  // walk, the outer one is still reading snapshot_, so the inner list goes into its caller's own
  // vector.
  std::vector<InputAction*>& out = walking_ ? nested : snapshot_;
  out.clear();
  for (const auto& map : maps_)
    for (const auto& a : map->Actions()) out.push_back(a.get());
  return out;
}

namespace {
// Marks a walk as running for as long as the object lives. It restores the earlier value, not
// false, so the end of an inner walk leaves the outer one marked.
struct Walk {
  explicit Walk(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Walk() { flag_ = was_; }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  bool& flag_;
  bool was_;
};
}  // namespace

void InputActionAsset::PrimaryTouchBegan(Vec2 pixels, double timeSeconds) {
  std::vector<InputAction*> nested;
  const std::vector<InputAction*>& actions = Snapshot(nested);
  // Must come after Snapshot: set earlier, the flag would send even an outermost walk to the
  // nested vector.
  const Walk walk(walking_);
  // Every position action learns where the touch is before any notification, so a press
  // handler that reads the position sees this touch, not the last one.
  for (InputAction* a : actions) a->TakePosition(pixels);
  for (InputAction* a : actions) a->OnPrimaryBegan(pixels, timeSeconds);
}

void InputActionAsset::PrimaryTouchMoved(Vec2 pixels, double timeSeconds) {
  std::vector<InputAction*> nested;
  const std::vector<InputAction*>& actions = Snapshot(nested);
  const Walk walk(walking_);
  for (InputAction* a : actions) a->OnPrimaryMoved(pixels, timeSeconds);
}

// A lift and a cancel both end in Canceled. Positions are updated in a pass of their own first, so
// a Canceled callback that reads another action's position sees where this touch ended.
void InputActionAsset::PrimaryTouchEnded(Vec2 pixels, double timeSeconds, bool /*cancelled*/) {
  std::vector<InputAction*> nested;
  const std::vector<InputAction*>& actions = Snapshot(nested);
  const Walk walk(walking_);
  for (InputAction* a : actions) a->TakePosition(pixels);
  for (InputAction* a : actions) a->OnPrimaryEnded(pixels, timeSeconds);
}

}  // namespace iaido
