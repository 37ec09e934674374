#pragma once
// The one reader of authored content (JSON). Bad content is a ContentError whose message names
// the real file, the JSON pointer of the offending value and what was expected:
//   "content/enemies.json: /templates/3/ta: expected a number from 0.05 to 60".
// Keys that start with "_" are notes for the author and are skipped everywhere.
//
// Numbers carry a range (a duration, a size, a count, a position inside the world), and lists a
// length cap, so a value without sense stops start-up instead of running away later.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace iaido {

class ContentError : public std::runtime_error {
 public:
  // An empty pointer means the fault is the file itself (unreadable, not JSON).
  ContentError(std::string file, std::string pointer, std::string expected);
  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }
  const std::string& Expected() const { return expected_; }

 private:
  std::string file_, pointer_, expected_;
};

// Deepest nesting of arrays and objects a content file may have; content is at most a few levels
// deep, and the limit keeps a hostile file from exhausting the stack.
inline constexpr int kMaxContentNesting = 64;
// The longest list (array or object) content may hold.
inline constexpr size_t kMaxContentListLength = 4096;
// The largest content file read; a larger one (or one that is not a regular file) is refused.
inline constexpr size_t kMaxContentFileBytes = 16u << 20;

// Reads a whole text file; a missing file, a directory or a read fault is an Error naming the path.
Result<std::string> ReadContentText(const std::string& path);
// Parses content text; a syntax error, a number that overflows or nesting deeper than
// kMaxContentNesting is a ContentError naming `file`.
nlohmann::json ParseContentText(std::string_view text, std::string_view file);
// Reads and parses a content file; `path` is also the name every error carries.
nlohmann::json ReadContentFile(const std::string& path);

// Escapes a key for a JSON pointer ("a/b" -> "a~1b").
std::string PointerKey(std::string_view key);
// True for keys the author left as notes ("_comment", "_generated").
inline bool IsNoteKey(std::string_view key) { return !key.empty() && key[0] == '_'; }

// Checks single values of one file; every fault is a ContentError at the value's JSON pointer.
class JsonValueReader {
 public:
  explicit JsonValueReader(std::string_view file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& pointer, const std::string& expected) const;
  // Fails unless j is an object whose keys are among `keys` (notes aside); the message lists them
  // and names the unknown key.
  void Object(const nlohmann::json& j, const std::string& p, std::initializer_list<const char*> keys) const;
  // The member under key, or null.
  const nlohmann::json* Member(const nlohmann::json& j, const char* key) const;
  // The member under key; a missing one fails with "<what> (the key is missing)".
  const nlohmann::json& Required(const nlohmann::json& j, const std::string& p, const char* key,
                                 const char* what) const;
  std::string String(const nlohmann::json& j, const std::string& p) const;
  std::string NonEmptyString(const nlohmann::json& j, const std::string& p) const;
  // Any number a float can hold; the ranged form within [min, max].
  float Number(const nlohmann::json& j, const std::string& p) const;
  float Number(const nlohmann::json& j, const std::string& p, float min, float max) const;
  int32_t Whole(const nlohmann::json& j, const std::string& p) const;
  bool Bool(const nlohmann::json& j, const std::string& p) const;
  // An array of at most kMaxContentListLength entries.
  const nlohmann::json& Array(const nlohmann::json& j, const std::string& p) const;
  // The value of the option the string names.
  template <class E>
  E Choice(const nlohmann::json& j, const std::string& p,
           std::initializer_list<std::pair<const char*, E>> options) const {
    std::string list;
    for (const auto& o : options) list += (list.empty() ? "" : ", ") + std::string(o.first);
    if (const std::string* s = StringOrNull(j))
      for (const auto& o : options)
        if (*s == o.first) return o.second;
    Fail(p, "one of " + list);
  }
  const std::string& File() const { return file_; }

 private:
  // The string a value holds, or null when it is not a string.
  static const std::string* StringOrNull(const nlohmann::json& j);
  std::string file_;
};

// Reads one JSON object and remembers where it sits, so each error points at its value. Keys
// that no reader asked for are errors (Finish), so a misspelt key never passes silently.
class JsonObjectReader {
 public:
  JsonObjectReader(const nlohmann::json& j, std::string_view file, std::string pointer);

  bool Has(const char* key) const;
  // Numbers in [min, max]; the fallback forms return `fallback` when the key is absent.
  float Float(const char* key, float min, float max);
  float Float(const char* key, float fallback, float min, float max);
  int Int(const char* key, int min, int max);
  int Int(const char* key, int fallback, int min, int max);
  bool Bool(const char* key, bool fallback);
  std::string String(const char* key);
  std::string String(const char* key, std::string fallback);
  // Each coordinate in [-limit, limit].
  Vec3 Vector3(const char* key, float limit);
  Vec3 Vector3(const char* key, Vec3 fallback, float limit);
  Color ColorValue(const char* key);  // "#rrggbb" or [r, g, b(, a)]
  // The array (of at most maxLength elements) or object under key, required.
  const nlohmann::json& Array(const char* key, size_t maxLength = kMaxContentListLength);
  const nlohmann::json& Object(const char* key);
  std::string PointerOf(const char* key) const { return pointer_ + "/" + PointerKey(key); }
  std::string_view File() const { return file_; }
  [[noreturn]] void Fail(const char* key, const std::string& expected) const;
  // Fails on the first key that was never read (notes excepted).
  void Finish() const;

 private:
  const nlohmann::json& Get(const char* key, const char* expected);
  const nlohmann::json& j_;
  std::string file_;
  std::string pointer_;
  std::vector<std::string> seen_;
};

// A number of `j` in [min, max], or a ContentError at `pointer`.
float ContentNumber(const nlohmann::json& j, std::string_view file, const std::string& pointer, float min, float max);
// "a number from 0 to 60": how the ranges read in messages.
std::string RangeText(double min, double max);
Color ParseColor(const nlohmann::json& j, std::string_view file, const std::string& pointer);
Vec3 ParseVec3(const nlohmann::json& j, std::string_view file, const std::string& pointer, float limit);

}  // namespace iaido
