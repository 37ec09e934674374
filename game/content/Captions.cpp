/*
 * Flattens a nested JSON tree of strings into one map from path to text. Parse sets the file name
 * before ReadGroup walks the tree from the root, since the errors thrown on the way name it.
 * Lookups then search that map.
 */
#include "game/content/Captions.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {
// Long enough for a two-line hint, short enough that a stray paragraph is caught.
constexpr size_t kLongestCaption = 200;
}  // namespace

const std::string& Captions::operator[](const std::string& path) const {
  auto it = texts_.find(path);
  if (it == texts_.end()) throw ContentError(file_, "/" + path, "a caption");
  return it->second;
}

void Captions::ReadGroup(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_object()) throw ContentError(file_, pointer.empty() ? "/" : pointer, "a group of captions");
  for (const auto& [key, value] : j.items()) {
    // Skips a note's whole subtree, so nothing inside it is checked.
    if (!key.empty() && key[0] == '_') continue;
    const std::string at = pointer + "/" + key;
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      if (text.empty() || text.size() > kLongestCaption)
        throw ContentError(file_, at, "a caption of 1 to " + std::to_string(kLongestCaption) + " bytes");
      // The pointer "/results/playAgain" is stored as "results/playAgain", the form lookups use.
      texts_[at.substr(1)] = text;
    } else {
      // Numbers, arrays and null come here too; the object check on entry rejects them.
      ReadGroup(value, at);
    }
  }
}

Captions Captions::Parse(const nlohmann::json& j, std::string_view file) {
  Captions c;
  c.file_ = std::string(file);
  c.ReadGroup(j, "");
  return c;
}

Captions LoadCaptions(const std::string& contentDir) {
  const std::string file = contentDir + "/captions.json";
  return Captions::Parse(ReadContentFile(file), file);
}

}  // namespace iaido::content
