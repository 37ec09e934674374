#pragma once
// The references a component needs, declared where the component is written, and checked when a
// scene is built. A component lists them in DeclareReferences:
//
//   void GameManager::DeclareReferences(References& r) const {
//     r.Required("player", player);
//     r.Required("blockadeObj", blockadeObj);   // every entry of a list or array
//     r.Optional("adMgr", adMgr, "a scene without advertisements (tests, the replay viewer)");
//   }
//
// A required reference is one the component uses without asking: its code does not test it. An
// optional one says why it may be missing, and the code that uses it asks first. Pointers, the
// scene's templates, std::function bindings and lists of them can be declared; a list is set when
// it is not empty and every entry is set.
//
// CheckReferences walks every component of a scene (or of one object's tree) and fails on the
// first required reference left unset, naming the scene, the component, its object and the field.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Result.h"

namespace iaido {

class Component;
class Scene;
class SceneObject;
struct Template;

class References {
 public:
  // One declared reference: its field, whether it is set, and (optional ones) why it may not be.
  struct Entry {
    std::string field;
    bool set = false;
    bool required = true;
    std::string whyOptional;
  };

  template <class T>
  void Required(std::string_view field, const T& value) {
    Declare(field, value, true, {});
  }
  template <class T>
  void Optional(std::string_view field, const T& value, std::string_view whyItMayBeMissing) {
    Declare(field, value, false, whyItMayBeMissing);
  }

  // A list that may be empty (it fills later, and says why), each entry of which must be set.
  template <class List>
  void RequiredEach(std::string_view field, const List& list, std::string_view whyItMayBeEmpty) {
    if (list.size() == 0) {
      Add(std::string(field) + " (empty)", false, false, whyItMayBeEmpty);
      return;
    }
    Declare(field, list, true, {});
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  // The required templates declared (CheckReferences can build each to check what it makes).
  const std::vector<std::pair<std::string, const Template*>>& Templates() const { return templates_; }

 private:
  template <class T>
  static constexpr bool kIsList = requires(const T& t) {
    t.begin();
    t.end();
    t.size();
  };

  template <class T>
  static bool IsSet(const T& v) {
    if constexpr (std::is_pointer_v<T>)
      return v != nullptr;
    else
      return static_cast<bool>(v);
  }

  template <class T>
  void Declare(std::string_view field, const T& value, bool required, std::string_view why) {
    if constexpr (kIsList<T>) {
      if (value.size() == 0) {
        Add(std::string(field) + " (empty)", false, required, why);
        return;
      }
      size_t i = 0;
      for (const auto& element : value) {
        Declare(std::string(field) + "[" + std::to_string(i) + "]", element, required, why);
        ++i;
      }
    } else {
      const bool set = IsSet(value);
      if constexpr (std::is_same_v<T, Template>)
        if (set && required) templates_.emplace_back(std::string(field), &value);
      Add(std::string(field), set, required, why);
    }
  }
  void Add(std::string field, bool set, bool required, std::string_view why);

  std::vector<Entry> entries_;
  std::vector<std::pair<std::string, const Template*>> templates_;
};

// The component's class name without its namespaces ("GameManager").
std::string ComponentName(const Component& c);

struct ReferenceCheck {
  // Also build each required template of every component (on the side, never activated) and
  // check what it makes, recursively. Slower: for tests and start-up checks.
  bool templates = false;
};

// Fails on the first required reference left unset, with a message such as
//   scene "Game": GameManager on GameManager leaves required reference environmentFX unset
Status CheckReferences(const Scene& scene, ReferenceCheck options = {});
// The same for the components of one object's tree.
Status CheckReferences(const SceneObject& root, ReferenceCheck options = {});

}  // namespace iaido
