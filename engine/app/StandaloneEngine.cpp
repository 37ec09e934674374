/*
 * Wires the subsystems held by one engine object into its context by address, steps frames over
 * the given scenes plus the persistent one, and deletes the data folder at the end only if it made
 * that folder.
 */
#include "engine/app/StandaloneEngine.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <vector>

namespace iaido {

namespace {

std::string FreshFolder() {
  // The counter keeps folders apart when two engines in one process read the same clock stamp.
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return (std::filesystem::temp_directory_path() /
          ("iaido-engine-" + std::to_string(stamp) + "-" + std::to_string(++counter)))
      .string();
}

}  // namespace

StandaloneEngine::StandaloneEngine(StandaloneOptions options)
    : temporaryFolder_(options.dataFolder.empty() ? FreshFolder() : std::string()),
      random(options.seed),
      files(options.dataFolder.empty() ? temporaryFolder_ : options.dataFolder) {
  // The scene manager was constructed on this context before these pointers were filled in.
  context.clock = &clock;
  context.random = &random;
  context.tweens = &tweens;
  context.routines = &routines;
  context.input = &input;
  context.audio = &audio;
  context.scenes = &scenes;
  context.files = &files;
  context.renderer = &renderer;
  context.ui = &ui;
  context.services = &services;
  context.animation = &animation;
  context.observers = {&routines, &tweens};
  context.requestQuit = [this] { quitRequested = true; };
}

StandaloneEngine::~StandaloneEngine() {
  // Empty means the caller named the folder, so its files stay.
  if (temporaryFolder_.empty()) return;
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(temporaryFolder_, ec);
}

void StandaloneEngine::Frame(std::span<Scene* const> given, double seconds) {
  std::vector<Scene*> all(given.begin(), given.end());
  all.push_back(&scenes.PersistentScene());
  StepFrame(Systems(), all, seconds);
}

}  // namespace iaido
