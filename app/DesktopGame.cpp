#include "app/DesktopGame.h"

#include <algorithm>
#include <ostream>
#include <thread>

#include "backends/sdl2/SdlPlatform.h"
#include "engine/app/Application.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

int RunDesktopGame(const HarnessOptions& options, std::ostream& err) {
  PlatformOptions po;
  po.title = "Iaido";
  if (options.sizeGiven) po.windowPixels = options.sizePixels;
  std::string error;
  auto platform = sdl::SdlPlatform::Create(po, &error);
  if (!platform) {
    err << "iaido: cannot open a window: " << error << "\n"
        << "iaido: a display is needed to play; without one, try: iaido --headless --battle --autoplay perfect\n";
    return 1;
  }
  ApplicationOptions ao;
  ao.seed = options.seed;
  ao.dataFolder = options.dataDir;
  Application app(ao);
  app.SetPlatform(platform.get());
  GameLaunch launch;
  launch.contentDir = options.contentDir;
  launch.startBattle = options.battle;
  launch.skipTutorials = options.skipTutorials;
  launch.settingsPath = options.settingsPath;
  launch.soundThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (Status started = StartGame(app, launch); !started) {
    err << started.GetError().Message() << "\n";
    return 2;
  }
  app.Run();
  app.SetPlatform(nullptr);
  if (GameLaunchFailed(app, error)) {
    err << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace iaido::app
