/*
 * Keeps a table of scene builders by index and turns load requests into scene switches. A request
 * made while no frame or switch is running builds and switches at once; otherwise it waits in a
 * single pending slot until FrameBoundary, which Application::RunFrame calls before each frame's
 * passes. Building and switching are separate steps, so an asynchronous load can build at one
 * boundary and switch at the next. The persistent scene is created with the manager and stays
 * through every switch.
 */
#include "engine/app/SceneManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/References.h"

namespace iaido {

SceneManager::SceneManager(EngineContext& context)
    : context_(&context), persistent_(std::make_unique<Scene>(context, kPersistentIndex, "Persistent")) {
  persistent_->EndBuild();
}

SceneManager::~SceneManager() {
  pending_.built.reset();
  active_.reset();
  persistent_.reset();
}

void SceneManager::Register(int index, std::string name, Builder builder) {
  if (!builder) {
    // Stored as null rather than wrapped, because a lambda around an empty builder would make
    // IsRegistered answer true.
    RegisterFallible(index, std::move(name), nullptr);
    return;
  }
  RegisterFallible(index, std::move(name), [b = std::move(builder)](Scene& scene) {
    b(scene);
    return Status::Success();
  });
}

void SceneManager::RegisterChecked(int index, std::string name, FallibleBuilder builder) {
  RegisterFallible(index, name, std::move(builder));
  // Set after registering, since RegisterFallible replaces the whole entry; the test skips a
  // negative index or a null builder.
  if (IsRegistered(index)) entries_[static_cast<size_t>(index)].checked = true;
}

void SceneManager::RegisterFallible(int index, std::string name, FallibleBuilder builder) {
  if (index < 0) {
    Log::Error("scene \"" + name + "\" registered with a negative build index");
    return;
  }
  // Indices may leave gaps: registering 5 in an empty table makes six entries, and 0 to 4 stay
  // unregistered.
  if (static_cast<size_t>(index) >= entries_.size()) entries_.resize(static_cast<size_t>(index) + 1);
  entries_[static_cast<size_t>(index)] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[static_cast<size_t>(index)].builder;
}

std::unique_ptr<Scene> SceneManager::Build(int index) {
  const Entry& entry = entries_[static_cast<size_t>(index)];
  auto scene = std::make_unique<Scene>(*context_, index, entry.name);
  // A LoadScene made by the builder is queued instead of switching in the middle of the build.
  bool wasSwitching = std::exchange(switching_, true);
  Status built = entry.builder(*scene);
  switching_ = wasSwitching;
  if (built && entry.checked) {
    // A component whose required reference the builder left unset would fail in the middle of
    // the game: the scene is refused and an empty one stands in, with the failure kept.
    built = CheckReferences(*scene);
    if (!built) scene = std::make_unique<Scene>(*context_, index, entry.name);
  }
  if (!built) {
    Log::Error("scene \"" + entry.name + "\": " + built.GetError().Message());
    // Only the first failure is kept; later ones are just logged.
    if (!buildFailure_) buildFailure_ = built.GetError();
  }
  return scene;
}

void SceneManager::SwitchTo(std::unique_ptr<Scene> next) {
  // A load asked for by the old scene's OnDestroy or the new one's OnCreate waits for the next
  // boundary.
  bool wasSwitching = std::exchange(switching_, true);
  // The old scene is torn down before the new one becomes active and its build ends.
  active_.reset();
  active_ = std::move(next);
  ++switchCount_;
  active_->EndBuild();
  switching_ = wasSwitching;
}

void SceneManager::DropPending(const char* why) {
  if (pending_.index < 0) return;
  if (pending_.async) pending_.operation.Fail(1, why);
  pending_ = Pending{};
}

void SceneManager::LoadScene(int index) {
  if (!IsRegistered(index)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(index));
    return;
  }
  DropPending("replaced by another scene load");
  if (!inFrame_ && !switching_) {
    SwitchTo(Build(index));
    return;
  }
  pending_.index = index;
  pending_.async = false;
}

AsyncOperation SceneManager::LoadSceneAsync(int index) {
  AsyncOperation operation;
  if (!IsRegistered(index)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(index));
    operation.Fail(2, "no scene with build index " + std::to_string(index));
    return operation;
  }
  DropPending("replaced by another scene load");
  pending_.index = index;
  pending_.async = true;
  pending_.operation = operation;
  return operation;
}

void SceneManager::FrameBoundary() {
  if (pending_.index < 0) return;
  if (!pending_.async) {
    int index = pending_.index;
    // Cleared before building, so a load requested during the build or switch stays pending for
    // the next boundary.
    pending_ = Pending{};
    SwitchTo(Build(index));
    return;
  }
  if (!pending_.built) {
    // Built now, while the old scene still runs; nothing in it is active until the switch.
    pending_.built = Build(pending_.index);
    // Progress stays at 0.9 until the next boundary switches and completes the operation.
    pending_.operation.SetProgress(0.9f);
    return;
  }
  Pending done = std::move(pending_);
  pending_ = Pending{};
  SwitchTo(std::move(done.built));
  done.operation.Complete();
}

}  // namespace iaido
