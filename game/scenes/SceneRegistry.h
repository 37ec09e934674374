#pragma once
// The game's two scenes: 0, the loading screen, and 1, the game (menu, shop, shrines, battle,
// results). RegisterGameScenes loads and checks every content file once, then registers both
// builders; a bad content file fails here, naming the file and what is wrong.

#include <string>

#include "engine/core/Result.h"

namespace iaido {

class Application;
class SoundBank;

struct GameLaunch {
  std::string contentDir;      // empty: the content folder the game was built with
  bool startBattle = false;    // scene 1 starts a run as if play had been pressed
  bool skipTutorials = false;  // every tutorial card counts as completed
  int soundThreads = 1;        // threads that synthesise the sounds at start-up
  std::string settingsPath;    // empty: the settings file beside the saves; else read this one
  // Not empty: the first game scene plays the daily run of this date ("YYYY-MM-DD") at once;
  // the application's seed is then DailyRun::Seed of it.
  std::string dailyDate;
};

// Fails with the first content error (or unreadable content file) it meets.
Status RegisterGameScenes(Application& app, const GameLaunch& launch);

// The game's start, the same in the desktop window, the harness and the page: RegisterGameScenes,
// then the player's settings read and applied, then the first scene loaded (1, a run at once, with
// startBattle; else 0, the loading screen). Fails with the content error when the content cannot
// be used, or when a settings file named by settingsPath cannot be read; nothing is loaded then.
Status StartGame(Application& app, const GameLaunch& launch);
// StartGame in its two halves: PrepareGame registers the scenes and puts the settings in force
// (the slow part, which touches no platform: it may run on another thread while the window
// opens, so long as nothing else uses the application meanwhile); BeginGame loads the first
// scene, once the platform is attached.
Status PrepareGame(Application& app, const GameLaunch& launch);
void BeginGame(Application& app, const GameLaunch& launch);

// True (and error set) when the game scene could not be built (a content file changed on disk
// since start-up); the harness turns it into a failing exit code.
bool GameLaunchFailed(Application& app, std::string& error);

// Puts the settings in force (GameSettings::current) into the engine: the bus volumes.
void ApplySettings(Application& app);

// Puts every class-wide field of the game back to its process-start value (a second run in the
// same process starts as the first did).
void ResetGameStatics();

// The sounds and music of the content folder last registered (empty before).
const SoundBank& GameSoundBank();

// Marks every tutorial card as completed in the live profile.
void SkipTutorials();

// The folder content files are read from.
std::string DefaultContentDir();

}  // namespace iaido
