#pragma once
// The words the screens show (content/captions.json): every button caption, heading and short
// line of the menus, the results, the revive offer, the replay controls and the settings, in one
// file a writer edits, beside the tutorials and the rewards. The file is a tree of groups by
// screen; a caption is addressed by its JSON pointer without the leading slash:
// "results/playAgain". Keys starting with '_' are notes.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace iaido::content {

class Captions {
 public:
  // The caption at path; throws ContentError (the file, "/" + path, "a caption") when the file
  // has none. The scenes are built once at start-up, so a missing one stops the start.
  const std::string& operator[](const std::string& path) const;
  size_t Size() const { return texts_.size(); }

  static Captions Parse(const nlohmann::json& j, std::string_view file);

 private:
  void ReadGroup(const nlohmann::json& j, const std::string& pointer);
  std::string file_;
  std::map<std::string, std::string> texts_;
};

// Reads captions.json from a content folder; throws ContentError on a bad file.
Captions LoadCaptions(const std::string& contentDir);

}  // namespace iaido::content
