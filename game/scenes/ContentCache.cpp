/*
 * Answers from a process-wide map keyed by the folder string and the content type, running the
 * loader only on a miss.
 */
#include "game/scenes/ContentCache.h"

#include <map>
#include <mutex>
#include <utility>

namespace iaido::scenes::detail {

std::shared_ptr<const void> CachedContent(const std::string& contentDir, std::type_index kind,
                                          const std::function<std::shared_ptr<const void>()>& load) {
  // Recursive: a loader asks the cache for the content it checks against.
  static std::recursive_mutex mutex;
  static std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> cache;
  const std::lock_guard lock(mutex);
  const auto key = std::make_pair(contentDir, kind);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  // The lock stays held during the load, so a second thread asking for the same key waits and then
  // finds the entry instead of loading twice.
  std::shared_ptr<const void> loaded = load();
  cache.emplace(key, loaded);
  return loaded;
}

}  // namespace iaido::scenes::detail
