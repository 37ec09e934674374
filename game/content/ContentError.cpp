/*
 * Reads JSON objects key by key and turns bad content into a ContentError naming the file, the
 * place inside it and what was expected there. The typed getters go through Get, which notes the
 * key as seen, and then check the type before converting. Finish compares the object's keys with
 * those notes, so it has to run after the last read.
 */
#include "game/content/ContentError.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace iaido::content {

// The base class is initialised first, from newly joined strings, so the moves below cannot empty
// the arguments too early.
ContentError::ContentError(std::string file, std::string pointer, std::string expected)
    : std::runtime_error(file + ": " + pointer + ": expected " + expected),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      expected_(std::move(expected)) {}

JsonObjectReader::JsonObjectReader(const nlohmann::json& j, std::string_view file, std::string pointer)
    : j_(j), file_(file), pointer_(std::move(pointer)) {
  if (!j_.is_object()) throw ContentError(file_, pointer_.empty() ? "/" : pointer_, "an object");
}

// Does not return, so callers may use a value straight after the check that guards it, as Get does
// with its iterator.
void JsonObjectReader::Fail(const char* key, const std::string& expected) const {
  throw ContentError(file_, PointerOf(key), expected);
}

const nlohmann::json& JsonObjectReader::Get(const char* key, const char* expected) {
  auto it = j_.find(key);
  if (it == j_.end()) Fail(key, expected);
  // Noted before the caller checks the type. Reading a key twice adds it twice, which does not
  // disturb the search in Finish.
  seen_.emplace_back(key);
  return *it;
}

float JsonObjectReader::Float(const char* key) {
  const auto& v = Get(key, "a number");
  if (!v.is_number()) Fail(key, "a number");
  return v.get<float>();
}
// The fallback stands in for an absent key only; a present value of the wrong type still fails.
float JsonObjectReader::Float(const char* key, float fallback) { return Has(key) ? Float(key) : fallback; }
float JsonObjectReader::PositiveFloat(const char* key) {
  float v = Float(key);
  // Written as a negation so that NaN would fail too, along with zero and negative numbers.
  if (!(v > 0)) Fail(key, "a number > 0");
  return v;
}
int JsonObjectReader::Int(const char* key) {
  const auto& v = Get(key, "a whole number");
  // 3 passes, but 3.0 is held as a floating-point number and fails.
  if (!v.is_number_integer()) Fail(key, "a whole number");
  return v.get<int>();
}
int JsonObjectReader::Int(const char* key, int fallback) { return Has(key) ? Int(key) : fallback; }
bool JsonObjectReader::Bool(const char* key, bool fallback) {
  if (!Has(key)) return fallback;
  const auto& v = Get(key, "true or false");
  if (!v.is_boolean()) Fail(key, "true or false");
  return v.get<bool>();
}
std::string JsonObjectReader::String(const char* key) {
  const auto& v = Get(key, "a string");
  if (!v.is_string()) Fail(key, "a string");
  return v.get<std::string>();
}
std::string JsonObjectReader::String(const char* key, std::string fallback) {
  return Has(key) ? String(key) : fallback;
}
Vec3 JsonObjectReader::Vector3(const char* key) { return ParseVec3(Get(key, "[x, y, z]"), file_, PointerOf(key)); }
Vec3 JsonObjectReader::Vector3(const char* key, Vec3 fallback) { return Has(key) ? Vector3(key) : fallback; }
Color JsonObjectReader::ColorValue(const char* key) {
  return ParseColor(Get(key, "a colour"), file_, PointerOf(key));
}
const nlohmann::json& JsonObjectReader::Array(const char* key) {
  const auto& v = Get(key, "an array");
  if (!v.is_array()) Fail(key, "an array");
  return v;
}
const nlohmann::json& JsonObjectReader::Object(const char* key) {
  const auto& v = Get(key, "an object");
  if (!v.is_object()) Fail(key, "an object");
  return v;
}

// Catches misspelt keys: after reading "size" from {"_note": 1, "sise": 2}, "_note" is skipped for
// its underscore and "sise" throws.
void JsonObjectReader::Finish() const {
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    if (it.key().starts_with('_')) continue;
    if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
      throw ContentError(file_, pointer_ + "/" + it.key(), "no such key here");
  }
}

Vec3 ParseVec3(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  // The size is tested before the elements, since indexing a const array past its end is
  // undefined.
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw ContentError(std::string(file), pointer, "[x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Color ParseColor(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Six hex digits are certain after this test, so stoul cannot throw: "#ff8000" gives 0xff8000.
    // Any other string falls through to the throw at the end.
    if (s.size() == 7 && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
      return Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    bool numbers = std::all_of(j.begin(), j.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (numbers)
      return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
  throw ContentError(std::string(file), pointer, "a colour \"#rrggbb\" or [r, g, b(, a)]");
}

nlohmann::json ReadContentFile(const std::string& path, std::string_view displayName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(std::string(displayName), "", "a readable file");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    // An empty file also ends up here and fails as invalid JSON.
    return nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(std::string(displayName), "", std::string("valid JSON (") + e.what() + ")");
  }
}

}  // namespace iaido::content
