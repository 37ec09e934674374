#include "engine/app/Application.h"

#include "engine/app/FrameSequence.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace iaido {

Application::Application(ApplicationOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      files_(options_.dataFolder.empty() ? FileStore::DefaultFolder() : options_.dataFolder),
      audio_(options_.audioSampleRate),
      routines_(clock_),
      scenes_(context_) {
  context_.clock = &clock_;
  context_.random = &random_;
  context_.tweens = &tweens_;
  context_.routines = &routines_;
  context_.input = &input_;
  context_.audio = &audio_;
  context_.scenes = &scenes_;
  context_.files = &files_;
  context_.renderer = &renderer_;
  context_.animation = &animation_;
  context_.services = &desktopServices_.Get();
  context_.ui = &ui_;
  context_.requestQuit = [this] { Quit(); };
  uiOverlay_ = renderer_.AddOverlay([this](DrawList& list) { ui_.AppendDrawBatches(list); });
  context_.observers.push_back(&routines_);
  context_.observers.push_back(&tweens_);
  // Saves never hold up a frame: a writer thread puts them on disk.
  files_.SetWriteInBackground(true);
}

Application::~Application() {
  // Stops the audio output, whose callback mixes from audio_, before the members are destroyed.
  SetPlatform(nullptr);
  renderer_.RemoveOverlay(uiOverlay_);
}

void Application::SetPlatform(Platform* platform) {
  if (platform_ == platform) return;
  if (platform_) {
    if (AudioOutput* output = platform_->Audio()) output->Stop();
    if (context_.services->haptics == platform_->Haptics()) context_.services->haptics = &NullHaptics();
  }
  platform_ = platform;
  if (!platform_) return;
  if (HapticService* haptics = platform_->Haptics(); haptics && context_.services->haptics == &NullHaptics())
    context_.services->haptics = haptics;
  // A scene built before the first frame already frames itself for this screen.
  renderer_.SetFramebufferPixels(platform_->FramebufferPixels());
  ui_.SetFramebufferPixels(renderer_.FramebufferPixels());
  if (AudioOutput* output = platform_->Audio()) {
    if (!output->Start(audio_.SampleRate(), [this](float* samples, int frames) { audio_.Mix(samples, frames); }))
      Log::Warning("no sound device: the game runs silent");
  }
}

void Application::RunFrame(double realSeconds, bool present) {
  if (inFrame_) {
    Log::Error("RunFrame called from inside a frame");
    return;
  }
  scenes_.FrameBoundary();
  if (scenes_.SwitchCount() != lastSwitchCount_) {
    // A new scene: no touch may stay held by a button of the old one.
    ui_.Reset();
    lastSwitchCount_ = scenes_.SwitchCount();
  }

  inFrame_ = true;
  scenes_.SetInFrame(true);
  // Ends the frame even when a routine or callback throws through it.
  struct FrameEnd {
    Application* app;
    ~FrameEnd() {
      app->scenes_.SetInFrame(false);
      app->inFrame_ = false;
    }
  } frameEnd{this};
  Scene* const scenes[] = {scenes_.ActiveScene(), &scenes_.PersistentScene()};
  StepFrame(FrameSystems{clock_, input_, ui_, routines_, animation_, tweens_}, scenes, realSeconds, [this] {
    if (platform_) {
      platform_->PumpEvents(input_);
      renderer_.SetFramebufferPixels(platform_->FramebufferPixels());
    }
    ui_.SetFramebufferPixels(renderer_.FramebufferPixels());
  });
  if (input_.QuitRequested()) quitRequested_ = true;
  // No sound while the game is in the background; it carries on where it was on return.
  if (input_.FocusLostThisFrame() || input_.FocusGainedThisFrame()) audio_.SetSuspended(!input_.HasFocus());
  // The saves' outcomes (a failure's log line and count) come back here; a game going into the
  // background or closing waits until its saves are on disk, since it may never run again.
  if (input_.FocusLostThisFrame() || quitRequested_)
    files_.Flush();
  else
    files_.RunFinishedWrites();

  if (platform_ && present) {
    if (Scene* active = scenes_.ActiveScene())
      renderer_.BuildFrame(*active, drawList_);
    else
      drawList_.Clear();
    platform_->Present(drawList_);
  }
  if (platform_ && platform_->QuitRequested()) quitRequested_ = true;
  if (frameEndHook_) frameEndHook_(realSeconds);
}

void Application::RunFrames(int frames, double frameSeconds) {
  // A quit request does not shorten this loop.
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

void Application::Run() {
  if (!platform_) {
    Log::Error("Application::Run needs a platform; use RunFrames for a headless loop");
    return;
  }
  double last = platform_->TimeSeconds();
  while (!quitRequested_) {
    double now = platform_->TimeSeconds();
    RunFrame(now - last);
    last = now;
  }
  files_.Flush();
}

}  // namespace iaido
