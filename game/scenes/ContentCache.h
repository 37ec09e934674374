#pragma once
// The one cache of what the scenes read from a content folder. Each kind of content is read and
// checked the first time it is asked for (the game's start asks for every kind, so a bad file
// stops the game before a scene is built) and shared, unchanged, by every scene built after: a
// scene load parses nothing. Loaders may ask for other kinds (the catalogue checks its looks
// against the battle's), and the cache is safe to use from several threads.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace iaido::scenes {

namespace detail {
std::shared_ptr<const void> CachedContent(const std::string& contentDir, std::type_index kind,
                                          const std::function<std::shared_ptr<const void>()>& load);
}  // namespace detail

// The content of kind T for the folder, loaded by load(contentDir) the first time. A load that
// throws caches nothing, so the next ask throws again.
template <class T, class Load>
std::shared_ptr<const T> CachedContent(const std::string& contentDir, Load&& load) {
  return std::static_pointer_cast<const T>(detail::CachedContent(
      contentDir, std::type_index(typeid(T)),
      [&]() -> std::shared_ptr<const void> { return std::shared_ptr<const T>(load(contentDir)); }));
}

}  // namespace iaido::scenes
