/*
 * Feeds JSON text and files to the content readers and compares whole error messages, so both the
 * wording and the place an error names are fixed here. Parsing and reading report trouble by
 * throwing ContentError, which the helpers turn into a string; ReadContentText instead returns a
 * Result that is tested directly. The object reader tests parse a small document, run typed reads
 * on it and then call Finish, which is where keys that no read asked for come to light.
 */
#include "engine/content/ContentReader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace iaido {
namespace {

namespace fs = std::filesystem;

// The message of the content error `read` throws, or "accepted".
template <class Read>
std::string MessageOf(Read read) {
  // Only ContentError is caught, so an exception of another type escapes and fails the test
  // instead of passing as a message.
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "accepted";
}

// The text is handed over directly; the path only has to come back as the prefix of each message.
std::string MessageOfParse(const std::string& text) {
  return MessageOf([&] { ParseContentText(text, "dir/tables.json"); });
}

// Documents the reader refuses as a whole, with the file and the reason in one message.
TEST(ContentText, RefusesDocumentsThatAreNotContent) {
  struct Case {
    const char* label;
    std::string text;
    std::string message;
  };
  // In the first row the stray brace is the seventh character, hence column 7. 1e400 is beyond the
  // largest double, about 1.8e308. The limit is 64 levels, so byte 65 is the first bracket too
  // many. The last row has 40 arrays and then 40 objects, and it fails at the 25th brace, which
  // shows that both kinds share one count.
  const Case cases[] = {
      {"syntax", R"({"a": })",
       "dir/tables.json: expected valid JSON (parse error at line 1, column 7: syntax error while parsing value - "
       "unexpected '}'; expected '[', '{', or a literal)"},
      {"number overflow", R"({"a": 1e400})", "dir/tables.json: expected valid JSON (number overflow parsing '1e400')"},
      {"100000 open brackets", std::string(100000, '['),
       "dir/tables.json: expected arrays and objects nested at most 64 deep (byte 65)"},
      {"deep objects", std::string(40, '[') + std::string(40, '{'),
       "dir/tables.json: expected arrays and objects nested at most 64 deep (byte 65)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOfParse(c.text), c.message) << c.label;
}

// The limit itself is allowed, and brackets inside a string must not count as nesting.
TEST(ContentText, AcceptsNestingUpToTheLimitAndBracketsInsideStrings) {
  std::string deep = std::string(kMaxContentNesting, '[') + std::string(kMaxContentNesting, ']');
  EXPECT_NO_THROW(ParseContentText(deep, "deep.json"));
  // The value is 1000 brackets, an escaped quote and a brace, so 1002 characters once unescaped.
  // The escaped quote must not end the string for the nesting check.
  std::string text = R"({"picture": ")" + std::string(1000, '[') + R"(\"{"})";
  EXPECT_EQ(ParseContentText(text, "strings.json")["picture"].get<std::string>().size(), 1002u);
}

TEST(ContentFile, AFolderOrAMissingFileIsAnErrorNamingThePath) {
  // The process id keeps test runs that happen at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("iaido-content-reader-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // A folder that carries a file's name, so the name alone cannot tell the reader what it is.
  fs::create_directories(dir / "sounds.json");
  const std::string folder = (dir / "sounds.json").string();
  const std::string missing = (dir / "music.json").string();

  Result<std::string> text = ReadContentText(folder);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.GetError().Message(), folder + ": is a folder, not a file");
  text = ReadContentText(missing);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.GetError().Message(), missing + ": cannot be read");
  try {
    ReadContentFile(folder);
    // Without this, a call that does not throw would skip the catch block and pass unnoticed.
    ADD_FAILURE() << "a folder was read";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), folder + ": expected a readable file (is a folder, not a file)");
  }
  fs::remove_all(dir);
}

// The document is parsed outside MessageOf, so a typing error in a test's JSON is not mistaken for
// a reader error. Messages start at "/at" because the reader is told that its object sits there.
// Finish has to come after the reads, since it refuses the keys they did not ask for.
std::string MessageOfRead(const std::string& text, void (*read)(JsonObjectReader&)) {
  const nlohmann::json j = nlohmann::json::parse(text);
  return MessageOf([&] {
    JsonObjectReader r(j, "x.json", "/at");
    read(r);
    r.Finish();
  });
}

// Numbers out of their range, and lists past their cap, fail with the pointer and the range.
TEST(JsonObjectReader, RefusesValuesOutsideTheirRange) {
  struct Case {
    const char* text;
    void (*read)(JsonObjectReader&);
    const char* message;
  };
  // Float with four arguments takes the default before the range, so (1, 2, 3) means 2 to 3. A
  // wrong type gets the same message as a value out of range. 4294967296 is 2^32 and does not fit
  // 32 bits, and 3.5e38 is just above the largest float. List elements add their index to the
  // pointer, as in /at/v/1, and a slash inside a key is written ~1, as JSON Pointer requires.
  const Case cases[] = {
      {R"({"t": 1e308})", [](JsonObjectReader& r) { r.Float("t", 0, 60); },
       "x.json: /at/t: expected a number from 0 to 60"},
      {R"({"t": -0.5})", [](JsonObjectReader& r) { r.Float("t", 0, 60); },
       "x.json: /at/t: expected a number from 0 to 60"},
      {R"({"t": "1"})", [](JsonObjectReader& r) { r.Float("t", 1, 2, 3); },
       "x.json: /at/t: expected a number from 2 to 3"},
      {R"({"n": 4294967296})", [](JsonObjectReader& r) { r.Int("n", 1, 1000); },
       "x.json: /at/n: expected a whole number from 1 to 1000"},
      {R"({"n": -1})", [](JsonObjectReader& r) { r.Int("n", 0, 10); },
       "x.json: /at/n: expected a whole number from 0 to 10"},
      {R"({"n": 2.5})", [](JsonObjectReader& r) { r.Int("n", 0, 10); },
       "x.json: /at/n: expected a whole number from 0 to 10"},
      {R"({"v": [0, 3.5e38, 0]})", [](JsonObjectReader& r) { r.Vector3("v", 1000); },
       "x.json: /at/v/1: expected a number from -1000 to 1000"},
      {R"({"c": [0.5, 0.5, 1e30]})", [](JsonObjectReader& r) { r.ColorValue("c"); },
       "x.json: /at/c/2: expected a number from 0 to 4"},
      {R"({"l": [1, 2, 3]})", [](JsonObjectReader& r) { r.Array("l", 2); },
       "x.json: /at/l: expected an array of at most 2 entries"},
      {R"({"a/b": 1})", [](JsonObjectReader&) {}, "x.json: /at/a~1b: expected no such key here"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOfRead(c.text, c.read), c.message) << c.text;
}

TEST(JsonObjectReader, SkipsNotesAndKeepsValuesInRange) {
  // 60 and 0 sit exactly on the ends of the ranges read below, so both ends are inclusive.
  // "_about" holds a number, so a note need not be a string.
  nlohmann::json j = nlohmann::json::parse(R"({"_generated": "by a tool", "_about": 3, "t": 60, "n": 0})");
  JsonObjectReader r(j, "x.json", "");
  EXPECT_FLOAT_EQ(r.Float("t", 0, 60), 60);
  EXPECT_EQ(r.Int("n", 0, 10), 0);
  // An absent key gives the default and is no error.
  EXPECT_FLOAT_EQ(r.Float("absent", 0.5f, 0, 1), 0.5f);
  EXPECT_NO_THROW(r.Finish());
}

// The generator stamps its files with a "_generated" note: every reader lets notes through and
// names any other key it does not know.
TEST(JsonValueReader, KnownKeysPassNotesAreSkippedOthersAreNamed) {
  const JsonValueReader r("gen.json");
  nlohmann::json ok = nlohmann::json::parse(R"({"_generated": "tools", "clips": []})");
  // "controllers" is not in the document, so the list names the keys that are allowed, not the
  // ones that are required.
  EXPECT_NO_THROW(r.Object(ok, "", {"clips", "controllers"}));
  nlohmann::json bad = nlohmann::json::parse(R"({"_generated": "tools", "clip": []})");
  try {
    r.Object(bad, "/animation", {"clips", "controllers"});
    ADD_FAILURE() << "an unknown key passed";
  } catch (const ContentError& e) {
    // The message lists the allowed keys in the order they were passed and puts the unknown key
    // into the pointer as well.
    EXPECT_EQ(
        std::string(e.what()),
        "gen.json: /animation/clip: expected one of the keys \"clips\", \"controllers\", got the unknown key \"clip\"");
  }
}

}  // namespace
}  // namespace iaido
