// What the game's start does to its data folder before it reads a save: a two-file step cut short
// is finished from its journal. The kill-during-save soak compares the folder after this with the
// states a clean walk passed through.
//   save_repair DIR

#include <cstdio>

#include "engine/files/FileStore.h"
#include "game/progress/SaveSystem.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  iaido::FileStore store(argv[1]);
  iaido::SaveSystem::SetFileStore(&store);
  iaido::SaveSystem::FinishInterruptedPair();
  iaido::SaveSystem::SetFileStore(nullptr);
  return iaido::SaveSystem::FailedSaves() == 0 ? 0 : 1;
}
