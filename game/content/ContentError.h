#pragma once
// Errors of the game's content loaders. The message names the file, the JSON pointer of the
// offending value and what was expected:
//   "content/enemies.json: /templates/3/ta: expected a number > 0".

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace iaido::content {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string pointer, std::string expected);
  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }
  const std::string& Expected() const { return expected_; }

 private:
  std::string file_, pointer_, expected_;
};

// Reads one JSON object and remembers where it sits, so each error points at its value. Keys
// that no reader asked for are errors (Finish), so a misspelt key never passes silently; keys that
// begin with "_" are notes for people (where a file comes from) and are never read.
class JsonObjectReader {
 public:
  JsonObjectReader(const nlohmann::json& j, std::string_view file, std::string pointer);

  bool Has(const char* key) const { return j_.contains(key); }
  float Float(const char* key);
  float Float(const char* key, float fallback);
  float PositiveFloat(const char* key);
  int Int(const char* key);
  int Int(const char* key, int fallback);
  bool Bool(const char* key, bool fallback);
  std::string String(const char* key);
  std::string String(const char* key, std::string fallback);
  Vec3 Vector3(const char* key);
  Vec3 Vector3(const char* key, Vec3 fallback);
  Color ColorValue(const char* key);  // "#rrggbb" or [r, g, b(, a)]
  // The array under key (required), and the pointer of its element i.
  const nlohmann::json& Array(const char* key);
  const nlohmann::json& Object(const char* key);
  std::string PointerOf(const char* key) const { return pointer_ + "/" + key; }
  std::string_view File() const { return file_; }
  [[noreturn]] void Fail(const char* key, const std::string& expected) const;
  // Fails on the first key that was never read, notes ("_...") aside.
  void Finish() const;

 private:
  const nlohmann::json& Get(const char* key, const char* expected);
  const nlohmann::json& j_;
  std::string file_;
  std::string pointer_;
  std::vector<std::string> seen_;
};

Color ParseColor(const nlohmann::json& j, std::string_view file, const std::string& pointer);
Vec3 ParseVec3(const nlohmann::json& j, std::string_view file, const std::string& pointer);
// Reads a whole content file as JSON; a missing file or a syntax error is a ContentError.
nlohmann::json ReadContentFile(const std::string& path, std::string_view displayName);

}  // namespace iaido::content
