/*
 * Feeds small JSON texts to the animation parser and checks the definitions it builds, or the
 * exact error it throws. The first tests parse a whole text into a new library; the later ones add
 * to an existing library, or parse one clip or controller alone. Names in the JSON come out
 * resolved: states point to shared clip definitions, while transitions, conditions and speed
 * parameters hold indices. The error cases are a table run through one parameterized test that
 * compares whole messages, so a change to the parser's wording or to the order of its checks shows
 * up there.
 */
#include "engine/animation/AnimationJson.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/core/Hash.h"
#include "tests/support/CaseName.h"

namespace iaido {
namespace {

using nlohmann::json;

// The file name handed to the parser along with the text. Expected messages start with it, and the
// error's File() gives it back.
constexpr const char* kFile = "content/enemies.json";

TEST(AnimationJson, ReadsEveryFieldOfClipsAndControllers) {
  // The events stand out of time order (0.5, 0.2, 0.2, 0.8), and Idle has a transition to Swing
  // before Swing is listed, so the parser has to sort the events and resolve names that come
  // later.
  AnimationLibrary lib = ParseAnimationLibraryText(R"({
    "clips": [
      { "name": "Ronin_Swing", "length": 0.8, "loop": true,
        "tracks": [ { "path": "Body/Blade", "property": "rotation", "interpolation": "stepped",
                      "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.4, "value": [0, 0, -90] } ] },
                    { "property": "color", "keys": [ { "time": 0, "value": [1, 0.5, 0] } ] },
                    { "path": "Trail", "property": "active", "interpolation": "linear",
                      "keys": [ { "time": 0.1, "value": true } ] } ],
        "events": [ { "time": 0.5, "operation": "KillPlayer" },
                    { "time": 0.2, "operation": "SetEnemyState", "float": 2.1 },
                    { "time": 0.2, "operation": "SetKillable", "int": 1 },
                    { "time": 0.8, "operation": "PlayVoice", "string": "kiai" } ] } ],
    "controllers": [ { "name": "Ronin",
      "parameters": [ { "name": "EnemyState", "type": "float", "default": 1.5 },
                      { "name": "IndicatorState", "type": "int", "default": -3 },
                      { "name": "Enemy_Dead", "type": "bool", "default": true },
                      { "name": "AttackTrigger", "type": "trigger" },
                      { "name": "Speed_Swing", "type": "float" } ],
      "layers": [ { "name": "Base Layer", "default": "Swing",
        "states": [
          { "name": "Idle", "transitions": [ { "to": "Swing", "exitTime": 0.75, "blend": 0.1, "offset": 0.25,
              "conditions": [ { "parameter": "IndicatorState", "mode": "notEqual", "value": 2 },
                              { "parameter": "AttackTrigger", "mode": "trigger" } ] } ] },
          { "name": "Swing", "clip": "Ronin_Swing", "speed": 1.5, "speedParameter": "Speed_Swing" },
          { "name": "Empty", "clip": null } ],
        "anyState": [ { "to": "Idle", "canTransitionToSelf": true,
                        "conditions": [ { "parameter": "Enemy_Dead", "mode": "false" } ] } ] } ] } ] })",
                                                   kFile);
  // ASSERT ends the test on a wrong size, so the index below cannot read past the end of the
  // vector.
  ASSERT_EQ(lib.clips.size(), 1u);
  const ClipDef& clip = *lib.clips[0];
  EXPECT_EQ(clip.name, "Ronin_Swing");
  EXPECT_FLOAT_EQ(clip.lengthSeconds, 0.8f);
  EXPECT_TRUE(clip.loops);
  ASSERT_EQ(clip.tracks.size(), 3u);
  EXPECT_EQ(clip.tracks[0].path, "Body/Blade");
  EXPECT_EQ(clip.tracks[0].property, TrackProperty::Rotation);
  EXPECT_EQ(clip.tracks[0].interpolation, KeyInterpolation::Stepped);
  // Key values are held in a Vec4 whatever the property. A rotation fills x, y and z from its
  // three numbers and leaves w at 0.
  EXPECT_EQ(clip.tracks[0].keys[1].value, Vec4(0, 0, -90, 0));
  // This track has no "path" key, which reads as the empty path and is not an error.
  EXPECT_EQ(clip.tracks[1].path, "");
  // The value that fills w depends on the property: [1, 0.5, 0] becomes (1, 0.5, 0, 1) for a
  // colour, while the rotation above got 0.
  EXPECT_EQ(clip.tracks[1].keys[0].value, Vec4(1, 0.5f, 0, 1)) << "colour alpha defaults to 1";
  // The JSON asks for "linear" here. The parser overrides that instead of rejecting it, since
  // there is nothing between true and false to blend through.
  EXPECT_EQ(clip.tracks[2].interpolation, KeyInterpolation::Stepped) << "active tracks always step";
  // A boolean key is stored as a number in x, with true as 1.
  EXPECT_EQ(clip.tracks[2].keys[0].value.x, 1.0f);
  ASSERT_EQ(clip.events.size(), 4u);
  // After sorting, the order is SetEnemyState (0.2), SetKillable (0.2), KillPlayer (0.5),
  // PlayVoice (0.8). The sort must be stable, or the two events at 0.2 could change places.
  EXPECT_EQ(clip.events[0].operation, "SetEnemyState") << "sorted by time, content order kept among equals";
  EXPECT_EQ(clip.events[0].arg.kind, AnimationEventArg::Kind::Float);
  EXPECT_FLOAT_EQ(clip.events[0].arg.floatValue, 2.1f);
  EXPECT_EQ(clip.events[1].arg.kind, AnimationEventArg::Kind::Int);
  EXPECT_EQ(clip.events[1].arg.intValue, 1);
  // KillPlayer was written first and lands third. Its operation is also kept as a hash, which must
  // match what HashName gives for the same text.
  EXPECT_EQ(clip.events[2].operationHash, HashName("KillPlayer"));
  // An event without "float", "int" or "string" is valid and gets the kind None.
  EXPECT_EQ(clip.events[2].arg.kind, AnimationEventArg::Kind::None);
  // This event sits at 0.8, exactly the clip's length, so the end of the clip counts as inside the
  // permitted range.
  EXPECT_EQ(clip.events[3].arg.stringValue, "kiai");

  auto controller = lib.FindController("Ronin");
  ASSERT_TRUE(controller);
  ASSERT_EQ(controller->parameters.size(), 5u);
  EXPECT_EQ(controller->parameters[0].hash, HashName("EnemyState"));
  // Defaults are held as floats whatever the parameter's type: the int -3 becomes -3.0 and the
  // bool true becomes 1.
  EXPECT_FLOAT_EQ(controller->parameters[0].defaultValue, 1.5f);
  EXPECT_EQ(controller->parameters[1].type, ParameterType::Int);
  EXPECT_FLOAT_EQ(controller->parameters[1].defaultValue, -3);
  EXPECT_FLOAT_EQ(controller->parameters[2].defaultValue, 1);
  EXPECT_EQ(controller->parameters[3].type, ParameterType::Trigger);
  const LayerDef& layer = controller->layers[0];
  // The default is written as a state's name and stored as its index: Idle is 0, Swing is 1 and
  // Empty is 2.
  EXPECT_EQ(layer.defaultState, 1);
  const StateDef& swing = layer.states[1];
  // This compares pointers, not contents: the state must hold the very definition that the library
  // holds.
  EXPECT_EQ(swing.clip, lib.FindClip("Ronin_Swing"));
  EXPECT_EQ(layer.states[2].clip, nullptr) << "null makes an empty state";
  EXPECT_FLOAT_EQ(swing.speed, 1.5f);
  // Speed_Swing is the fifth parameter, so its index is 4. Reordering the parameters in the JSON
  // changes this number.
  EXPECT_EQ(swing.speedParameter, 4);
  // The hash covers the layer name, a dot and the state name, so states of the same name in two
  // layers get different paths.
  EXPECT_EQ(swing.fullPathHash, HashName("Base Layer.Swing"));
  const TransitionDef& t = layer.states[0].transitions[0];
  EXPECT_EQ(t.to, 1);
  // Whether an exit time was given is kept apart from its value, so an exit time of 0 can be told
  // from none at all.
  EXPECT_TRUE(t.hasExitTime);
  EXPECT_FLOAT_EQ(t.exitTime, 0.75f);
  EXPECT_FLOAT_EQ(t.blendSeconds, 0.1f);
  EXPECT_FLOAT_EQ(t.offset, 0.25f);
  ASSERT_EQ(t.conditions.size(), 2u);
  // Conditions refer to parameters by index as well: IndicatorState is the second in the list, so
  // 1. The "value" of the condition becomes its threshold.
  EXPECT_EQ(t.conditions[0].parameter, 1);
  EXPECT_EQ(t.conditions[0].mode, ConditionMode::NotEqual);
  EXPECT_FLOAT_EQ(t.conditions[0].threshold, 2);
  EXPECT_EQ(t.conditions[1].mode, ConditionMode::Trigger);
  ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
  // The flag is accepted here because this is an any-state transition; on a state's own transition
  // it is an error, as the "self flag outside any state" case shows.
  EXPECT_TRUE(layer.anyStateTransitions[0].canTransitionToSelf);
  EXPECT_EQ(layer.anyStateTransitions[0].conditions[0].mode, ConditionMode::False);
}

TEST(AnimationJson, StatesShareTheClipDefinition) {
  // Two controllers name the same clip, and neither gives its layer a "default".
  AnimationLibrary lib = ParseAnimationLibraryText(R"({
    "clips": [ { "name": "Idle", "length": 1 } ],
    "controllers": [ { "name": "A", "layers": [ { "name": "L", "states": [ { "name": "S", "clip": "Idle" } ] } ] },
                     { "name": "B", "layers": [ { "name": "L", "states": [ { "name": "S", "clip": "Idle" } ] } ] } ] })",
                                                   kFile);
  // Equal pointers on both lines prove that A and B share one ClipDef and did not each get a copy.
  EXPECT_EQ(lib.FindController("A")->layers[0].states[0].clip, lib.FindClip("Idle"));
  EXPECT_EQ(lib.FindController("B")->layers[0].states[0].clip, lib.FindClip("Idle"));
  EXPECT_EQ(lib.FindController("A")->layers[0].defaultState, 0) << "the first state by default";
}

TEST(AnimationJson, NotesAreSkippedWhereverTheyStand) {
  // Keys that start with an underscore are notes. They stand here at the root, in a clip and in a
  // state, and the bare "_" counts too. Without that exception they would be reported as unknown
  // keys, as "lenght" is in the error cases.
  AnimationLibrary lib = ParseAnimationLibraryText(R"({ "_generated": "written by a tool",
    "clips": [ { "_why": "a note", "name": "Idle", "length": 1 } ],
    "controllers": [ { "name": "A", "layers": [ { "name": "L", "states": [ { "name": "S", "clip": "Idle", "_": 1 } ] } ] } ] })",
                                                   kFile);
  EXPECT_NE(lib.FindClip("Idle"), nullptr);
  EXPECT_EQ(lib.FindController("A")->layers[0].states[0].clip, lib.FindClip("Idle"));
}

// One rejected text together with the message it must produce.
struct ErrorCase {
  const char* label;
  // The complete JSON text; CLIP and LAYER below build it where the mistake lies inside a clip or
  // a layer.
  const char* document;
  const char* message;  // the whole message
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of ErrorCase. It shows the label in place of the raw contents of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

// Adds nothing to the gtest base; it exists so that the table below can be attached to the test by
// name.
class AnimationJsonErrors : public ::testing::TestWithParam<ErrorCase> {};

// Passes only if the parser throws an AnimationJsonError. An accepted text reaches FAIL, and an
// exception of another type is not caught here, so gtest reports it as a failure.
TEST_P(AnimationJsonErrors, NameTheFileThePathAndWhatWasExpected) {
  try {
    ParseAnimationLibraryText(GetParam().document, kFile);
    FAIL() << "accepted";
  } catch (const AnimationJsonError& e) {
    // Turning what() into a std::string makes this a comparison of text; two const char pointers
    // would be compared by address.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
    EXPECT_EQ(e.File(), kFile);
  }
}

// Joins adjacent string literals, so the body must itself be a literal, not a variable. It lands
// right after a comma and has to supply at least one more key. The clip's length is 1, which is
// why times of 1.01 and 1.5 in the cases lie past the end.
#define CLIP(body) R"({ "clips": [ { "name": "A", "length": 1, )" body R"( } ] })"
// Wraps the body in a layer "L" of a controller "C" that has one float, one bool and one trigger
// parameter: "f", "b" and "t". There is no clip in the text, so a clip name used in the body is
// unknown. The body must supply the rest of the layer and be a string literal, as with CLIP.
#define LAYER(body)                                                                                                                                                                                \
  R"({ "controllers": [ { "name": "C", "parameters": [ { "name": "f", "type": "float" }, { "name": "b", "type": "bool" }, { "name": "t", "type": "trigger" } ], "layers": [ { "name": "L", )" body \
  R"( } ] } ] })"

// Paths in the messages are JSON Pointers: indices count from 0, and a slash inside a key is
// written ~1, so "a/b" becomes a~1b. An error at the root has an empty path, and text that is not
// JSON has none to give. Some cases also fix the order of checks: "unknown property" has an empty
// key list too, yet the property is reported, and "trigger with a default" is reported before its
// empty layers. 3000000000 is a whole number but above 2147483647, the largest signed 32-bit
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationJsonErrors,
    ::testing::Values(
        ErrorCase{"event time as text", CLIP(R"("events": [ { "time": "0.5", "operation": "X" } ])"),
                  "content/enemies.json: /clips/0/events/0/time: expected a number"},
        ErrorCase{"missing length", R"({ "clips": [ { "name": "A" } ] })",
                  "content/enemies.json: /clips/0/length: expected a number (the key is missing)"},
        ErrorCase{"zero length", R"({ "clips": [ { "name": "A", "length": 0 } ] })",
                  "content/enemies.json: /clips/0/length: expected a length in seconds greater than 0"},
        ErrorCase{
            "misspelt key", R"({ "clips": [ { "name": "A", "lenght": 1 } ] })",
            "content/enemies.json: /clips/0/lenght: expected one of the keys \"name\", \"length\", \"loop\", \"tracks\", "
            "\"events\", got the unknown key \"lenght\""},
        ErrorCase{
            "key with a slash", CLIP(R"("a/b": 1)"),
            "content/enemies.json: /clips/0/a~1b: expected one of the keys \"name\", \"length\", \"loop\", \"tracks\", "
            "\"events\", got the unknown key \"a/b\""},
        ErrorCase{"loop as a number", CLIP(R"("loop": 1)"),
                  "content/enemies.json: /clips/0/loop: expected true or false"},
        ErrorCase{
            "key after the end",
            CLIP(
                R"("tracks": [ { "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 1.5, "value": 0 } ] } ])"),
            "content/enemies.json: /clips/0/tracks/0/keys/1/time: expected a time from 0 to the clip's length 1.000000"},
        ErrorCase{
            "keys out of order",
            CLIP(
                R"("tracks": [ { "property": "alpha", "keys": [ { "time": 0.5, "value": 1 }, { "time": 0.25, "value": 0 } ] } ])"),
            "content/enemies.json: /clips/0/tracks/0/keys/1/time: expected a time no earlier than the previous key's"},
        ErrorCase{"no keys", CLIP(R"("tracks": [ { "property": "alpha", "keys": [] } ])"),
                  "content/enemies.json: /clips/0/tracks/0/keys: expected at least one key"},
        ErrorCase{
            "unknown property", CLIP(R"("tracks": [ { "property": "colour", "keys": [] } ])"),
            "content/enemies.json: /clips/0/tracks/0/property: expected one of position, rotation, scale, color, alpha, active"},
        ErrorCase{"short position",
                  CLIP(R"("tracks": [ { "property": "position", "keys": [ { "time": 0, "value": [1, 2] } ] } ])"),
                  "content/enemies.json: /clips/0/tracks/0/keys/0/value: expected an array of 3 numbers"},
        ErrorCase{"colour channel as text",
                  CLIP(R"("tracks": [ { "property": "color", "keys": [ { "time": 0, "value": [1, "red", 0] } ] } ])"),
                  "content/enemies.json: /clips/0/tracks/0/keys/0/value/1: expected a number"},
        ErrorCase{"active as a number",
                  CLIP(R"("tracks": [ { "property": "active", "keys": [ { "time": 0, "value": 1 } ] } ])"),
                  "content/enemies.json: /clips/0/tracks/0/keys/0/value: expected true or false"},
        ErrorCase{
            "two arguments", CLIP(R"("events": [ { "time": 0, "operation": "X", "int": 1, "float": 2 } ])"),
            "content/enemies.json: /clips/0/events/0: expected at most one of the arguments float, int and string"},
        ErrorCase{"fractional int", CLIP(R"("events": [ { "time": 0, "operation": "X", "int": 1.5 } ])"),
                  "content/enemies.json: /clips/0/events/0/int: expected a whole number"},
        ErrorCase{"huge int", CLIP(R"("events": [ { "time": 0, "operation": "X", "int": 3000000000 } ])"),
                  "content/enemies.json: /clips/0/events/0/int: expected a whole number that fits 32 bits"},
        ErrorCase{"empty operation", CLIP(R"("events": [ { "time": 0, "operation": "" } ])"),
                  "content/enemies.json: /clips/0/events/0/operation: expected a non-empty string"},
        ErrorCase{"event after the end", CLIP(R"("events": [ { "time": 1.01, "operation": "X" } ])"),
                  "content/enemies.json: /clips/0/events/0/time: expected a time from 0 to the clip's length 1.000000"},
        ErrorCase{"duplicate clip", R"({ "clips": [ { "name": "A", "length": 1 }, { "name": "A", "length": 2 } ] })",
                  "content/enemies.json: /clips/1/name: expected a clip name not used before (found \"A\")"},
        ErrorCase{
            "unknown clip", LAYER(R"("states": [ { "name": "S", "clip": "Nope" } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/clip: expected the name of a known clip (found \"Nope\")"},
        ErrorCase{
            "unknown parameter",
            LAYER(
                R"("states": [ { "name": "S", "transitions": [ { "to": "S", "conditions": [ { "parameter": "EnemyStat", "mode": "greater", "value": 1 } ] } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0/conditions/0/parameter: expected the name of a parameter of controller \"C\" (found \"EnemyStat\")"},
        ErrorCase{
            "bool compared as a number",
            LAYER(
                R"("states": [ { "name": "S", "transitions": [ { "to": "S", "conditions": [ { "parameter": "b", "mode": "greater", "value": 1 } ] } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0/conditions/0/mode: expected one of true, false"},
        ErrorCase{
            "trigger tested as true",
            LAYER(
                R"("states": [ { "name": "S", "transitions": [ { "to": "S", "conditions": [ { "parameter": "t", "mode": "true" } ] } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0/conditions/0/mode: expected one of trigger"},
        ErrorCase{
            "number condition without value",
            LAYER(
                R"("states": [ { "name": "S", "transitions": [ { "to": "S", "conditions": [ { "parameter": "f", "mode": "less" } ] } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0/conditions/0/value: expected a number (the key is missing)"},
        ErrorCase{
            "transition to an unknown state",
            LAYER(R"("states": [ { "name": "S", "transitions": [ { "to": "T", "exitTime": 1 } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0/to: expected the name of a state of layer \"L\" (found \"T\")"},
        ErrorCase{
            "transition that never fires", LAYER(R"("states": [ { "name": "S", "transitions": [ { "to": "S" } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0: expected conditions, an exitTime or both"},
        ErrorCase{
            "self flag outside any state",
            LAYER(
                R"("states": [ { "name": "S", "transitions": [ { "to": "S", "exitTime": 1, "canTransitionToSelf": true } ] } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/transitions/0/canTransitionToSelf: expected canTransitionToSelf only on an any-state transition"},
        ErrorCase{
            "duplicate state", LAYER(R"("states": [ { "name": "S" }, { "name": "S" } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/1/name: expected a state name not used before in the layer (found \"S\")"},
        ErrorCase{
            "unknown default", LAYER(R"("default": "Idle", "states": [ { "name": "S" } ])"),
            "content/enemies.json: /controllers/0/layers/0/default: expected the name of a state of layer \"L\" (found \"Idle\")"},
        ErrorCase{
            "speed from a bool", LAYER(R"("states": [ { "name": "S", "speedParameter": "b" } ])"),
            "content/enemies.json: /controllers/0/layers/0/states/0/speedParameter: expected the name of a float parameter (found \"b\")"},
        ErrorCase{"no states", LAYER(R"("states": [])"),
                  "content/enemies.json: /controllers/0/layers/0/states: expected at least one state"},
        ErrorCase{
            "trigger with a default",
            R"({ "controllers": [ { "name": "C", "parameters": [ { "name": "t", "type": "trigger", "default": true } ], "layers": [] } ] })",
            "content/enemies.json: /controllers/0/parameters/0/default: expected no default for a trigger"},
        ErrorCase{
            "int default with a fraction",
            R"({ "controllers": [ { "name": "C", "parameters": [ { "name": "i", "type": "int", "default": 0.5 } ], "layers": [] } ] })",
            "content/enemies.json: /controllers/0/parameters/0/default: expected a whole number"},
        ErrorCase{
            "unknown parameter type",
            R"({ "controllers": [ { "name": "C", "parameters": [ { "name": "i", "type": "double" } ], "layers": [] } ] })",
            "content/enemies.json: /controllers/0/parameters/0/type: expected one of float, int, bool, trigger"},
        ErrorCase{"no layers", R"({ "controllers": [ { "name": "C", "layers": [] } ] })",
                  "content/enemies.json: /controllers/0/layers: expected at least one layer"},
        ErrorCase{"document not an object", R"([1, 2])", "content/enemies.json: expected an object"},
        ErrorCase{
            "not JSON", R"({ "clips": [ } ])",
            "content/enemies.json: expected valid JSON (parse error at line 1, column 14: syntax error while parsing value - "
            "unexpected '}'; expected '[', '{', or a literal)"}),
    iaido::testing::ByPrintedCase());

TEST(AnimationJson, ErrorsInsideALargerFilePointIntoIt) {
  // The animation block sits inside a larger file, as the third entry of "enemies". Its clip has a
  // negative length, which is the mistake to be found.
  json file =
      json::parse(R"({ "enemies": [ {}, {}, { "animation": { "clips": [ { "name": "A", "length": -1 } ] } } ] })");
  AnimationLibrary lib;
  try {
    // Only the nested block is passed, so the parser cannot know where it came from; the last
    // argument gives the path that leads to it.
    ParseAnimationLibraryInto(lib, file["enemies"][2]["animation"], kFile, "/enemies/2/animation");
    FAIL() << "accepted";
  } catch (const AnimationJsonError& e) {
    // The given prefix "/enemies/2/animation" and the parser's own "/clips/0/length" are joined,
    // so the pointer is valid for the whole file.
    EXPECT_EQ(e.Pointer(), "/enemies/2/animation/clips/0/length");
  }
}

TEST(AnimationJson, LibrariesGrowFileByFileAndAFailedFileAddsNothing) {
  AnimationLibrary lib;
  // The path prefix is left out here, as the block is the root of its file.
  ParseAnimationLibraryInto(lib, json::parse(R"({ "clips": [ { "name": "Idle", "length": 1 } ] })"),
                            "content/clips.json");
  // This text has no clips of its own. Its state names "Idle" from the call before, so clips must
  // be added before the controllers that use them.
  ParseAnimationLibraryInto(lib, json::parse(R"({ "controllers": [ { "name": "Samurai",
      "layers": [ { "name": "Base Layer", "states": [ { "name": "Idle", "clip": "Idle" } ] } ] } ] })"),
                            "content/samurai.json");
  // Stops here if the controller is missing, because the next line dereferences the result.
  ASSERT_TRUE(lib.FindController("Samurai"));
  EXPECT_EQ(lib.FindController("Samurai")->layers[0].states[0].clip, lib.FindClip("Idle"));

  // The order matters: "Fresh" is valid and comes first, and only then does "Idle" clash with the
  // clip already in the library. A parser that added clips as it went would leave "Fresh" behind.
  json bad = json::parse(R"({ "clips": [ { "name": "Fresh", "length": 1 }, { "name": "Idle", "length": 1 } ] })");
  EXPECT_THROW(ParseAnimationLibraryInto(lib, bad, "content/more.json"), AnimationJsonError);
  // Still just the "Idle" of the first call: a call that throws leaves the library as it was, so a
  // caller may catch the error and go on using it.
  EXPECT_EQ(lib.clips.size(), 1u);
  EXPECT_FALSE(lib.FindClip("Fresh"));
}

TEST(AnimationJson, SingleDefinitionsParseOnTheirOwn) {
  // A definition parsed alone belongs to no library; the caller gets it by value and decides who
  // owns it.
  ClipDef clip = ParseClipDef(json::parse(R"({ "name": "Spark", "length": 0.25 })"), kFile, "/fx/0");
  EXPECT_EQ(clip.name, "Spark");
  // States hold their clip through a shared pointer to const, so the copy is wrapped in one before
  // the lookup below can hand it out.
  auto spark = std::make_shared<const ClipDef>(clip);
  json fx =
      json::parse(R"({ "name": "Fx", "layers": [ { "name": "L", "states": [ { "name": "S", "clip": "Spark" } ] } ] })");
  // With no library to search, the caller supplies a function that turns a clip name into a
  // definition. It is asked for "Spark", and the state must end up with the very pointer it
  // returned.
  ControllerDef c = ParseControllerDef(fx, kFile, "/fx/1",
                                       [&](const std::string& name) { return name == "Spark" ? spark : nullptr; });
  EXPECT_EQ(c.layers[0].states[0].clip, spark);
  // A lookup that returns null means the clip is unknown. The parser throws then, as it does for a
  // library, and does not build a state without a clip; only a null in the JSON or no clip key
  // does that.
  EXPECT_THROW(ParseControllerDef(fx, kFile, "/fx/1", [](const std::string&) { return nullptr; }), AnimationJsonError);
}

}  // namespace
}  // namespace iaido
