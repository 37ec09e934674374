/*
 * Checks that each reference a component marks required is set, and reports the first one that is
 * not. Both entry points hand components to CheckComponent, which collects their declarations into
 * a fresh References and reads them back. When templates are to be checked too, each is built in a
 * scratch scene and its tree goes through the same check, so the two helpers call each other until
 * the depth limit.
 */
#include "engine/scene/References.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "engine/scene/Scene.h"

namespace iaido {

void References::Add(std::string field, bool set, bool required, std::string_view why) {
  entries_.push_back(Entry{std::move(field), set, required, std::string(why)});
}

std::string ComponentName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence free as the deleter; if it fails, the mangled
  // name is used instead.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  // The last name of a qualified one; a class local to a function keeps only its own name too.
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

namespace {

// Templates are checked up to this depth of templates inside templates.
constexpr int kTemplateDepth = 4;

Status CheckComponent(const Component& c, const std::string& sceneName, const ReferenceCheck& options, int depth);

Status CheckTree(const SceneObject& root, const std::string& sceneName, const ReferenceCheck& options, int depth) {
  Status result = Status::Success();
  root.ForEachComponentInChildren<Component>([&](const Component& c) {
    // Once result holds an error the remaining components are passed over, so the first failure is
    // the one returned.
    if (result) result = CheckComponent(c, sceneName, options, depth);
  });
  return result;
}

Status CheckComponent(const Component& c, const std::string& sceneName, const ReferenceCheck& options, int depth) {
  References refs;
  c.DeclareReferences(refs);
  for (const References::Entry& e : refs.Entries()) {
    if (e.set || !e.required) continue;
    return Error{"scene \"" + sceneName + "\"",
                 ComponentName(c) + " on " + c.Object().Path() + " leaves required reference " + e.field + " unset"};
  }
  // Components of the checked scene are at depth 0, so templates are built at depths 0 to 3; what
  // the fourth level makes is checked, but its own templates are not built. A template that
  // contains itself therefore still ends.
  if (!options.templates || depth >= kTemplateDepth) return Status::Success();
  for (const auto& [field, recipe] : refs.Templates()) {
    // Built on the side, never activated: nothing it makes runs.
    Scene side(c.OwnerScene().Context(), -2, sceneName);
    SceneObject& root = side.CreateObject(recipe->name);
    recipe->build(root);
    if (Status inner = CheckTree(root, sceneName, options, depth + 1); !inner)
      return Error{inner.GetError().where,
                   inner.GetError().reason + " (built from " + ComponentName(c) + "'s template " + field + ")"};
  }
  return Status::Success();
}

}  // namespace

Status CheckReferences(const Scene& scene, ReferenceCheck options) {
  Status result = Status::Success();
  scene.ForEachComponent([&](const Component& c) {
    if (result) result = CheckComponent(c, scene.Name(), options, 0);
  });
  return result;
}

Status CheckReferences(const SceneObject& root, ReferenceCheck options) {
  return CheckTree(root, root.OwnerScene().Name(), options, 0);
}

}  // namespace iaido
