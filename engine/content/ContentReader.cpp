/*
 * Turns JSON files into checked values, with each fault thrown as a ContentError. Text is read
 * under a size limit, scanned for nesting depth and only then parsed. JsonValueReader checks
 * single values and is told the pointer of each one, while JsonObjectReader is tied to one object,
 * builds the pointers itself and records which keys were read. Its Finish compares that record
 * with the object's keys, so it belongs after the last getter. ParseVec3, ParseColor and
 * ContentNumber are free functions that the object reader shares with other callers.
 */
#include "engine/content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/BoundedRead.h"

namespace iaido {

// The base class is initialised before the members, so the message is built while the three
// strings are still whole; the moves come after.
ContentError::ContentError(std::string file, std::string pointer, std::string expected)
    : std::runtime_error(file + ": " + (pointer.empty() ? std::string() : pointer + ": ") + "expected " + expected),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      expected_(std::move(expected)) {}

namespace {

// The library tags its messages ("[json.exception.parse_error.101] "); the reader says what it
// means in its own words.
std::string WithoutTag(std::string message) {
  // Only a leading tag is cut: "[json.exception.parse_error.101] parse error" becomes "parse
  // error". A message without one comes back unchanged.
  if (auto close = message.find("] "); !message.empty() && message[0] == '[' && close != std::string::npos)
    message.erase(0, close + 2);
  return message;
}

// The byte offset where nesting first goes deeper than `limit`, or npos. Brackets inside strings
// do not count.
size_t TooDeepAt(std::string_view text, int limit) {
  // One flat pass with a counter and no recursion. With a limit of 2, "[[[" returns offset 2. Both
  // bracket kinds share the counter, and mismatched ones are left for the parser to refuse.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string Format(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string RangeText(double min, double max) { return "a number from " + Format(min) + " to " + Format(max); }

// Both escapes are made in a single pass, so the "~" of a fresh "~1" is not escaped again: "a~/b"
// becomes "a~0~1b".
std::string PointerKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

Result<std::string> ReadContentText(const std::string& path) {
  std::error_code ec;
  // The error code overload does not throw. If the lookup itself fails, the code goes on and the
  // bounded read reports the trouble.
  if (std::filesystem::is_directory(path, ec)) return Error{path, "is a folder, not a file"};
  Result<std::string> text = ReadTextBounded(path, kMaxContentFileBytes);
  if (!text) {
    // A missing or unopenable file is simply unreadable; a device, a FIFO or an oversized file
    // says which.
    const std::string& why = text.GetError().reason;
    // This matches the opening words that ReadInto gives a failed open, so the two texts must
    // change together. A device, by contrast, gives "cannot be read (it is not a regular file)".
    return Error{path, why.rfind("cannot open", 0) == 0 ? "cannot be read" : "cannot be read (" + why + ")"};
  }
  return text;
}

nlohmann::json ParseContentText(std::string_view text, std::string_view file) {
  // The depth check has to come before the parse to be of use. The offset counts from 0 and the
  // message from 1, hence the + 1.
  if (size_t at = TooDeepAt(text, kMaxContentNesting); at != std::string_view::npos)
    throw ContentError(std::string(file), "",
                       "arrays and objects nested at most " + std::to_string(kMaxContentNesting) + " deep (byte " +
                           std::to_string(at + 1) + ")");
  // The library's base exception is caught, so a number too large for a double becomes a
  // ContentError just like a syntax error.
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(std::string(file), "", "valid JSON (" + WithoutTag(e.what()) + ")");
  }
}

nlohmann::json ReadContentFile(const std::string& path) {
  Result<std::string> text = ReadContentText(path);
  if (!text) throw ContentError(path, "", "a readable file (" + text.GetError().reason + ")");
  return ParseContentText(text.Value(), path);
}

void JsonValueReader::Fail(const std::string& pointer, const std::string& expected) const {
  throw ContentError(file_, pointer, expected);
}

// Checks only for keys that should not be there; a key that is absent is left to Required. The
// pointer in the error leads to the unknown key itself, not to the object.
void JsonValueReader::Object(const nlohmann::json& j, const std::string& p,
                             std::initializer_list<const char*> keys) const {
  if (!j.is_object()) Fail(p, "an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (IsNoteKey(it.key())) continue;
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
      Fail(p + "/" + PointerKey(it.key()), "one of the keys " + list + ", got the unknown key \"" + it.key() + "\"");
    }
  }
}

// The pointer leads into j, so it is good only while j lives and is not changed. A key holding
// null is still found, and gives a pointer to that null value.
const nlohmann::json* JsonValueReader::Member(const nlohmann::json& j, const char* key) const {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

const nlohmann::json& JsonValueReader::Required(const nlohmann::json& j, const std::string& p, const char* key,
                                                const char* what) const {
  const nlohmann::json* m = Member(j, key);
  if (!m) Fail(p + "/" + PointerKey(key), std::string(what) + " (the key is missing)");
  return *m;
}

std::string JsonValueReader::String(const nlohmann::json& j, const std::string& p) const {
  if (!j.is_string()) Fail(p, "a string");
  return j.get<std::string>();
}

std::string JsonValueReader::NonEmptyString(const nlohmann::json& j, const std::string& p) const {
  std::string s = String(j, p);
  if (s.empty()) Fail(p, "a non-empty string");
  return s;
}

// The limits are tested on the double, because converting a value outside float's range is
// undefined. 1e39 is refused here instead of becoming infinity.
float JsonValueReader::Number(const nlohmann::json& j, const std::string& p) const {
  if (!j.is_number()) Fail(p, "a number");
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    Fail(p, "a number that fits a float");
  return static_cast<float>(d);
}

// The bounds are inclusive and compared after narrowing to float, so 0.1 in the file meets a bound
// of 0.1f.
float JsonValueReader::Number(const nlohmann::json& j, const std::string& p, float min, float max) const {
  const float v = Number(j, p);
  if (!(v >= min && v <= max)) Fail(p, RangeText(min, max));
  return v;
}

// Accepts a number written with a fraction or exponent as long as its value is whole: 3.0 gives 3,
// while 2.5 fails. JsonObjectReader::Int is stricter.
int32_t JsonValueReader::Whole(const nlohmann::json& j, const std::string& p) const {
  if (!j.is_number()) Fail(p, "a whole number");
  if (j.is_number_integer()) {
    // Unsigned values are compared as unsigned, since one above the int64_t range could turn
    // negative if read as signed and slip under the limit.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                j.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) Fail(p, "a whole number that fits 32 bits");
    return static_cast<int32_t>(j.get<int64_t>());
  }
  const double d = j.get<double>();
  if (!std::isfinite(d) || d != std::trunc(d)) Fail(p, "a whole number");
  // The range is tested before the cast, which is undefined for a double that does not fit.
  if (d < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      d > static_cast<double>(std::numeric_limits<int32_t>::max()))
    Fail(p, "a whole number that fits 32 bits");
  return static_cast<int32_t>(d);
}

bool JsonValueReader::Bool(const nlohmann::json& j, const std::string& p) const {
  if (!j.is_boolean()) Fail(p, "true or false");
  return j.get<bool>();
}

const nlohmann::json& JsonValueReader::Array(const nlohmann::json& j, const std::string& p) const {
  if (!j.is_array()) Fail(p, "an array");
  if (j.size() > kMaxContentListLength)
    Fail(p, "an array of at most " + std::to_string(kMaxContentListLength) + " entries");
  return j;
}

// The object is held by reference and not copied, so the parsed document must outlive this reader.
// The file name and the pointer are the reader's own.
JsonObjectReader::JsonObjectReader(const nlohmann::json& j, std::string_view file, std::string pointer)
    : j_(j), file_(file), pointer_(std::move(pointer)) {
  if (!j_.is_object()) throw ContentError(file_, pointer_.empty() ? "/" : pointer_, "an object");
}

void JsonObjectReader::Fail(const char* key, const std::string& expected) const {
  throw ContentError(file_, PointerOf(key), expected);
}

// The required getters all come through here, and the optional ones do when the key is present;
// this is what marks a key as read for Finish. A key tested with Has alone stays unmarked, and
// Finish will refuse it.
const nlohmann::json& JsonObjectReader::Get(const char* key, const char* expected) {
  auto it = j_.find(key);
  if (it == j_.end()) Fail(key, expected);
  seen_.emplace_back(key);
  return *it;
}

// A value of the wrong type and one out of range give the same message, which states the range.
float ContentNumber(const nlohmann::json& j, std::string_view file, const std::string& pointer, float min, float max) {
  if (!j.is_number()) throw ContentError(std::string(file), pointer, RangeText(min, max));
  const double v = j.get<double>();
  if (!(v >= static_cast<double>(min) && v <= static_cast<double>(max)))
    throw ContentError(std::string(file), pointer, RangeText(min, max));
  return static_cast<float>(v);
}

float JsonObjectReader::Float(const char* key, float min, float max) {
  // The temporary range text lives until the end of the full expression, so its c_str() stays
  // valid throughout Get.
  return ContentNumber(Get(key, RangeText(min, max).c_str()), file_, PointerOf(key), min, max);
}
float JsonObjectReader::Float(const char* key, float fallback, float min, float max) {
  // The fallback is returned as it is, without a range check, so it may lie outside [min, max] to
  // mean "not given".
  return Has(key) ? Float(key, min, max) : fallback;
}
int JsonObjectReader::Int(const char* key, int min, int max) {
  const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  const auto& v = Get(key, expected.c_str());
  // Goes by how the number was written: 3.0 is stored as floating point and fails here, although
  // its value is whole.
  if (!v.is_number_integer()) Fail(key, expected);
  const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::max(max, 0)) &&
                                                    static_cast<int64_t>(v.get<uint64_t>()) >= min
                                              : v.get<int64_t>() >= min && v.get<int64_t>() <= max;
  if (!inRange) Fail(key, expected);
  return static_cast<int>(v.get<int64_t>());
}
int JsonObjectReader::Int(const char* key, int fallback, int min, int max) {
  return Has(key) ? Int(key, min, max) : fallback;
}
bool JsonObjectReader::Bool(const char* key, bool fallback) {
  // Only an absent key gives the fallback. A present value of another type, null included, is an
  // error.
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
Vec3 JsonObjectReader::Vector3(const char* key, float limit) {
  return ParseVec3(Get(key, "[x, y, z]"), file_, PointerOf(key), limit);
}
Vec3 JsonObjectReader::Vector3(const char* key, Vec3 fallback, float limit) {
  return Has(key) ? Vector3(key, limit) : fallback;
}
Color JsonObjectReader::ColorValue(const char* key) { return ParseColor(Get(key, "a colour"), file_, PointerOf(key)); }
// The result refers into the document. Reading it marks just this key; objects inside the array
// need readers of their own, with their own Finish.
const nlohmann::json& JsonObjectReader::Array(const char* key, size_t maxLength) {
  const auto& v = Get(key, "an array");
  if (!v.is_array()) Fail(key, "an array");
  if (v.size() > maxLength) Fail(key, "an array of at most " + std::to_string(maxLength) + " entries");
  return v;
}
const nlohmann::json& JsonObjectReader::Object(const char* key) {
  const auto& v = Get(key, "an object");
  if (!v.is_object()) Fail(key, "an object");
  if (v.size() > kMaxContentListLength)
    Fail(key, "an object of at most " + std::to_string(kMaxContentListLength) + " entries");
  return v;
}

// Must be called by the user of the reader, after all getters, optional ones too: a key not yet
// asked for counts as unknown. Only this object's own keys are looked at, not those of nested
// objects.
void JsonObjectReader::Finish() const {
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    if (IsNoteKey(it.key())) continue;
    if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
      throw ContentError(file_, pointer_ + "/" + PointerKey(it.key()), "no such key here");
  }
}

Vec3 ParseVec3(const nlohmann::json& j, std::string_view file, const std::string& pointer, float limit) {
  // The type and size tests stand first because indexing a const array past its end is undefined.
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw ContentError(std::string(file), pointer, "[x, y, z]");
  Vec3 v;
  float* out[3] = {&v.x, &v.y, &v.z};
  // Each coordinate carries its own pointer: [0, 500, 0] at "/pos" with a limit of 100 fails at
  // "/pos/1".
  for (size_t i = 0; i < 3; ++i) *out[i] = ContentNumber(j[i], file, pointer + "/" + std::to_string(i), -limit, limit);
  return v;
}

Color ParseColor(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The search starts at 1 to pass over the "#". With six hex digits proven, stoul cannot throw,
    // and "#ff8000" gives 0xff8000. Any other string drops to the throw at the end.
    if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
      return Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    bool numbers = std::all_of(j.begin(), j.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (numbers) {
      // Alpha starts at 1, so three channels make an opaque colour.
      float c[4] = {0, 0, 0, 1};
      // Channels run 0 to 1; a little headroom above 1 is allowed for glows.
      for (size_t i = 0; i < j.size(); ++i) c[i] = ContentNumber(j[i], file, pointer + "/" + std::to_string(i), 0, 4);
      return {c[0], c[1], c[2], c[3]};
    }
  }
  throw ContentError(std::string(file), pointer, "a colour \"#rrggbb\" or [r, g, b(, a)]");
}

// Returns the string inside j without copying it. Choice is a template in a header that includes
// only json's forward declarations, so the part that needs the full type sits here.
const std::string* JsonValueReader::StringOrNull(const nlohmann::json& j) {
  return j.is_string() ? &j.get_ref<const std::string&>() : nullptr;
}

// A key whose value is null counts as present, so the fallback getters go on to read it and fail
// on its type.
bool JsonObjectReader::Has(const char* key) const { return j_.contains(key); }

}  // namespace iaido
