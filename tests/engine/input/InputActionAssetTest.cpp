/*
 * Builds input actions from a JSON description, feeds them touch events and checks which callbacks
 * fire, in what order and with what values. A test parses an asset against an Input, enables it,
 * pushes events and calls BeginFrame, whose argument appears as the time in the callbacks. The
 * asset listens to the Input for as long as it lives, so the Input is declared first and outlives
 * it. The last part runs faulty descriptions through the parser and expects a null asset with a
 * reason.
 */
#include "engine/input/InputActionAsset.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"

namespace iaido {
namespace {

// Both actions follow the same primary touch: one its press, the other its position. One push can
// therefore call back on both.
constexpr const char* kTouchActions = R"({
  "name": "InputActions",
  "maps": [{"name": "Touch", "actions": [
    {"name": "Contact", "type": "button", "interaction": "press", "expectedControl": "button",
     "binding": "primaryTouch/press"},
    {"name": "Position", "type": "passThrough", "expectedControl": "vector2",
     "binding": "primaryTouch/position"}]}]})";

// Turns callbacks into lines of text, so that one comparison checks order, values and times across
// several actions.
struct Recorder {
  std::vector<std::string> log;
  void Watch(InputAction& action) {
    // The name is copied into each callback, as these run after Watch has returned. They also keep
    // this recorder's address, so it must stay in place while events arrive.
    const std::string name = action.Name();
    action.AddStarted([this, name](const InputActionContext& c) { Add(name + " started", c); });
    action.AddPerformed([this, name](const InputActionContext& c) { Add(name + " performed", c); });
    action.AddCanceled([this, name](const InputActionContext& c) { Add(name + " canceled", c); });
  }
  void Add(const std::string& what, const InputActionContext& c) {
    // Writes the value, then the start time and the current time, cut to whole numbers: "Position
    // performed 110,220 t3-4" is a touch that began at 3 and moved at 4.
    log.push_back(what + " " + std::to_string(static_cast<int>(c.value.x)) + "," +
                  std::to_string(static_cast<int>(c.value.y)) + " t" +
                  std::to_string(static_cast<int>(c.startTimeSeconds)) + "-" +
                  std::to_string(static_cast<int>(c.timeSeconds)));
  }
};

TEST(InputActions, ContactStartsOnPressAndCancelsOnRelease) {
  Input input;
  std::string error;
  auto asset = InputActionAsset::Parse(input, kTouchActions, &error);
  ASSERT_NE(asset, nullptr) << error;
  InputAction* contact = asset->FindAction("Touch/Contact", &error);
  InputAction* position = asset->FindAction("Touch/Position", &error);
  ASSERT_NE(contact, nullptr);
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(contact->Type(), InputActionType::Button);
  EXPECT_EQ(position->ExpectedControl(), "vector2");
  Recorder recorder;
  recorder.Watch(*contact);
  recorder.Watch(*position);

  input.Push(InputEvent::Down(0, {5, 5}));
  input.BeginFrame(1);
  EXPECT_TRUE(recorder.log.empty()) << "a disabled asset says nothing";

  asset->Enable();
  // The touch is still down from before Enable. Its release must not give a "canceled", since no
  // "started" was ever reported for it.
  input.Push(InputEvent::Up(0, {5, 5}));
  input.BeginFrame(2);
  EXPECT_TRUE(recorder.log.empty()) << "enabled mid-press: waits for the next press";

  input.Push(InputEvent::Down(0, {100, 200}));
  input.BeginFrame(3);
  EXPECT_TRUE(contact->IsPressed());
  // Contact logs nothing for a move, as it is performed once, on the press; Position is performed
  // again with the new point.
  input.Push(InputEvent::Move(0, {110, 220}));
  input.BeginFrame(4);
  EXPECT_EQ(position->ReadVec2(), Vec2(110, 220));
  input.Push(InputEvent::Up(0, {120, 230}));
  input.BeginFrame(5);
  EXPECT_FALSE(contact->IsPressed());
  EXPECT_EQ(position->ReadVec2(), Vec2(120, 230)) << "the position stays readable";
  // The start time stays 3 until the touch ends, while the second number follows the frame. On
  // release Contact falls back to 0,0, but Position cancels with the point of the release,
  // 120,230.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"Contact started 1,0 t3-3", "Contact performed 1,0 t3-3",
                                                    "Position started 100,200 t3-3", "Position performed 100,200 t3-3",
                                                    "Position performed 110,220 t3-4", "Contact canceled 0,0 t3-5",
                                                    "Position canceled 120,230 t3-5"}));

  // Emptied so that the check below sees just what arrives after Disable.
  recorder.log.clear();
  asset->Disable();
  input.Push(InputEvent::Down(0, {1, 1}));
  input.BeginFrame(6);
  EXPECT_TRUE(recorder.log.empty());
}

TEST(InputActions, SystemCancelAlsoCancelsTheContact) {
  Input input;
  auto asset = InputActionAsset::Parse(input, kTouchActions);
  ASSERT_NE(asset, nullptr);
  asset->Enable();
  Recorder recorder;
  // The map's name may be left out, and just Contact is watched, so Position's callbacks do not
  // appear in the log.
  recorder.Watch(*asset->FindAction("Contact"));
  input.Push(InputEvent::Down(0, {1, 2}));
  input.BeginFrame(1);
  // Carries no position, unlike a release, yet the action must end in the same way.
  input.Push(InputEvent::Cancel(0));
  input.BeginFrame(2);
  // An assertion that stops the test, because the next line reads the third entry: started,
  // performed, canceled.
  ASSERT_EQ(recorder.log.size(), 3u);
  EXPECT_EQ(recorder.log[2], "Contact canceled 0,0 t1-2");
}

TEST(InputActions, RemovedCallbackIsNotCalledEvenWithinTheSameNotification) {
  Input input;
  auto asset = InputActionAsset::Parse(input, kTouchActions);
  ASSERT_NE(asset, nullptr);
  asset->Enable();
  InputAction& contact = *asset->FindAction("Contact");
  int secondCalls = 0;
  // Declared ahead so that the first callback can hold a reference to it; the real id is filled in
  // before any event arrives.
  InputCallbackId second = 0;
  // Runs while the action is going through its callbacks, so Remove must cope with a change in the
  // middle of that pass. The check relies on callbacks running in the order they were added: the
  // other way round, the second would have counted once.
  contact.AddStarted([&](const InputActionContext&) { contact.Remove(second); });
  second = contact.AddStarted([&](const InputActionContext&) { ++secondCalls; });
  input.Push(InputEvent::Down(0, {0, 0}));
  input.BeginFrame(1);
  EXPECT_EQ(secondCalls, 0);
}

TEST(InputActions, AssetDestroyedBeforeInputStopsListening) {
  Input input;
  int starts = 0;
  // Kept past the asset's life to be compared as an address; the test does not read through it.
  const PrimaryTouchListener* listener = nullptr;
  {
    auto asset = InputActionAsset::Parse(input, kTouchActions);
    ASSERT_NE(asset, nullptr);
    asset->Enable();
    listener = asset.get();
    asset->FindAction("Contact")->AddStarted([&starts](const InputActionContext&) { ++starts; });
    input.Push(InputEvent::Down(0, {0, 0}));
    input.BeginFrame(1);
    // Ends the first touch, so that the press after the asset is gone is a new one and would count
    // as a second start.
    input.Push(InputEvent::Up(0, {0, 0}));
    input.BeginFrame(2);
    ASSERT_EQ(starts, 1);
    // Shows that the asset was registered to begin with; otherwise the same check after the scope
    // would prove nothing.
    ASSERT_TRUE(input.HasPrimaryListener(listener));
  }
  EXPECT_FALSE(input.HasPrimaryListener(listener)) << "the input still holds the freed asset";
  // A press with the asset gone: an Input that still held it would call into freed memory here.
  input.Push(InputEvent::Down(0, {0, 0}));
  input.BeginFrame(3);
  EXPECT_EQ(starts, 1);
}

TEST(InputActions, MissingNamesAreReportedByName) {
  Input input;
  auto asset = InputActionAsset::Parse(input, kTouchActions);
  ASSERT_NE(asset, nullptr);
  std::string error;
  // The map exists and the action does not, so the error has to name both: what was missing and
  // where it was looked for.
  EXPECT_EQ(asset->FindAction("Touch/Tap", &error), nullptr);
  EXPECT_NE(error.find("\"Tap\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"Touch\""), std::string::npos) << error;
  EXPECT_EQ(asset->FindAction("Mouse/Contact", &error), nullptr);
  EXPECT_NE(error.find("\"Mouse\""), std::string::npos) << error;
  // Both ways of looking up, through the map and by bare name, must give the same object, so
  // callbacks added through one are seen through the other.
  EXPECT_EQ(asset->FindMap("Touch")->FindAction("Contact"), asset->FindAction("Contact"));
}

// `mentions` is a part of the expected reason, not the whole text, so the wording around it can
// change.
struct BadDescription {
  const char* name;
  const char* json;
  const char* mentions;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// BadDescription. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadDescription& c, std::ostream* os) { *os << c.name; }

class BadDescriptions : public ::testing::TestWithParam<BadDescription> {};

TEST_P(BadDescriptions, AreRefusedWithAReason) {
  Input input;
  std::string error;
  // Refused means both a null asset and a reason: a parser that returned null with no explanation
  // would fail the next check.
  EXPECT_EQ(InputActionAsset::Parse(input, GetParam().json, &error), nullptr);
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// The cases go from the outside in: the text, the top object, its maps, their actions, then names
// used twice. The one with an unknown binding has a valid name and type, so the binding is what
// must be refused.
INSTANTIATE_TEST_SUITE_P(
    InputActions, BadDescriptions,
    ::testing::Values(
        BadDescription{"not JSON", "{not json", "not valid JSON"},
        BadDescription{"an array", "[]", "must be an object"},
        BadDescription{"no name", R"({"maps": []})", "missing \"name\""},
        BadDescription{"maps an object", R"({"name": "A", "maps": {}})", "\"maps\" must be an array"},
        BadDescription{"a map without actions", R"({"name": "A", "maps": [{"name": "M"}]})", "\"actions\" must be"},
        BadDescription{"an action named by a number",
                       R"({"name": "A", "maps": [{"name": "M", "actions": [{"name": 3}]}]})", "must be a string"},
        BadDescription{"an unknown type",
                       R"({"name": "A", "maps": [{"name": "M", "actions": [{"name": "X", "type": "axis"}]}]})",
                       "unknown type \"axis\""},
        BadDescription{"an unknown binding", R"({"name": "A", "maps": [{"name": "M", "actions": [
            {"name": "X", "type": "button", "binding": "keyboard/space"}]}]})",
                       "unknown binding"},
        BadDescription{"two actions of one name", R"({"name": "A", "maps": [{"name": "M", "actions": [
            {"name": "X", "type": "button"}, {"name": "X", "type": "value"}]}]})",
                       "duplicate action"},
        BadDescription{"two maps of one name", R"({"name": "A", "maps": [{"name": "M", "actions": []},
            {"name": "M", "actions": []}]})",
                       "duplicate map"}),
    iaido::testing::ByCaseName());

}  // namespace
}  // namespace iaido
