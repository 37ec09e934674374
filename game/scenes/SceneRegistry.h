#pragma once
// The game's two scenes: 0, the loading screen, and 1, the game (menu, shop, shrines, battle,
// results). RegisterGameScenes loads and checks every content file once, then registers both
// builders; a bad content file fails here, naming the file and what is wrong.

#include <string>

namespace iaido {

class Application;
class SoundBank;

struct GameLaunch {
  std::string contentDir;      // empty: the content folder the game was built with
  bool startBattle = false;    // scene 1 starts a run as if play had been pressed
  bool skipTutorials = false;  // every tutorial card counts as completed
  int soundThreads = 1;        // threads that synthesise the sounds at start-up
};

bool RegisterGameScenes(Application& app, const GameLaunch& launch, std::string& error);

// The game's start, the same in the desktop window, the harness and the page: RegisterGameScenes,
// then the first scene loaded (1, a run at once, with startBattle; else 0, the loading screen).
// False, with the error, when the content cannot be used; nothing is loaded then.
bool StartGame(Application& app, const GameLaunch& launch, std::string& error);

// Set when the game met an error it could not recover from (a save that could not be written);
// the harness turns it into a failing exit code.
bool GameLaunchFailed(std::string& error);
void ReportGameFailure(const std::string& error);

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
