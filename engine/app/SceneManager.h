#pragma once
// Scenes by build index, each made by a registered builder, and the switch between them.
//
// A switch always happens between frames, never inside one, so no component's code runs while
// its scene is torn down:
//   LoadScene(i)       outside a frame (start-up, tests): at once; during a frame: at the start
//                      of the next one. Blocking: the new scene is built and activated in one go.
//   LoadSceneAsync(i)  returns an operation whose progress can be read every frame. The scene is
//                      built at the next frame boundary (progress 0.9) and activated at the one
//                      after (progress 1, done); a routine waiting on the operation in a scene
//                      that survives the switch resumes in the new scene's first routine pass.
// At the switch the old scene is destroyed first (its components get OnDisable and OnDestroy,
// their routines and tweens end), then the new one's EndBuild runs its OnCreate and OnEnable.
// A later request replaces a pending one; the replaced operation ends failed.
//
// A builder that can fail returns an Error (a content file that changed on disk since start-up);
// the scene still switches in as far as it was built, and the first failure stays readable in
// BuildFailure() for the loop's owner to report. A scene registered as checked whose builder
// leaves a component's required reference unset (engine/scene/References.h) fails the same way,
// and an empty scene stands in for it.
//
// The persistent scene (build index -1) lives as long as the manager and is never switched:
// objects that must outlive scene loads live there.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Result.h"
#include "engine/scene/Scene.h"

namespace iaido {

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using FallibleBuilder = std::function<Status(Scene&)>;
  static constexpr int kPersistentIndex = -1;

  explicit SceneManager(EngineContext& context);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registers (or replaces) the builder of a build index (0 and up).
  void Register(int index, std::string name, Builder builder);
  void RegisterFallible(int index, std::string name, FallibleBuilder builder);
  // A scene whose every component's required references are checked once it is built (the
  // game's own scenes; test scenes that build a part of one are not).
  void RegisterChecked(int index, std::string name, FallibleBuilder builder);
  bool IsRegistered(int index) const;
  int SceneCount() const { return static_cast<int>(entries_.size()); }

  // The loaded scene, or null before the first load.
  Scene* ActiveScene() const { return active_.get(); }
  Scene& PersistentScene() { return *persistent_; }
  // An unknown index logs an error and loads nothing (the async form returns a failed operation).
  void LoadScene(int index);
  AsyncOperation LoadSceneAsync(int index);
  bool LoadPending() const { return pending_.index >= 0; }
  // Scene switches so far (a reload of the same index counts).
  int SwitchCount() const { return switchCount_; }
  // The first error a builder returned, if any.
  const std::optional<Error>& BuildFailure() const { return buildFailure_; }

  // The loop's side: brackets every frame. FrameBoundary runs before BeginFrame's frame and is
  // where pending switches happen.
  void FrameBoundary();
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

 private:
  struct Entry {
    std::string name;
    FallibleBuilder builder;
    bool checked = false;
  };
  struct Pending {
    int index = -1;
    bool async = false;
    AsyncOperation operation;
    std::unique_ptr<Scene> built;
  };
  std::unique_ptr<Scene> Build(int index);
  void SwitchTo(std::unique_ptr<Scene> next);
  void DropPending(const char* why);

  EngineContext* context_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  Pending pending_;
  bool inFrame_ = false;
  bool switching_ = false;
  int switchCount_ = 0;
  std::optional<Error> buildFailure_;
};

}  // namespace iaido
