#pragma once
// The game's side of the page (web/shell.html): the saved-data folder kept in the browser's
// IndexedDB, and the loading screen's progress bar.
//
// Data folder: MountDataFolder mounts an IndexedDB-backed folder and starts copying the saved
// files in; nothing may read the folder before DataFolderReady() is true. From then on every
// file written, renamed or removed under the folder is copied back to IndexedDB shortly after
// (writes that come together share one copy), and once more when the page is hidden. Code that
// must know its save is stored can call PersistDataFolder() and poll PersistedCount().
//
// The page reads window.Module's iaido* fields (the browser test reads them too).

#include <cstdint>
#include <string>
#include <vector>

namespace iaido::web {

inline constexpr const char* kDataFolder = "/data";

void MountDataFolder(const std::string& folder = kDataFolder);
bool DataFolderReady();
// Asks for a copy of the folder into IndexedDB now (coalesced with any copy already running).
void PersistDataFolder();
// Copies into IndexedDB finished so far.
int PersistedCount();

// The loading bar: 0..1 of the game's own loading (the download before it has its own half).
void SetLoadingProgress(float fraction);
// The first frame of the game is on screen: the page swaps the bar for its "tap to play" card.
void SetGameReady();
// The game asked to quit (its exit dialog): a page cannot close itself, so it offers a restart.
void ShowGameClosed();
// The game cannot start in this browser (no WebGL2, ...): the page says so instead of loading.
void ShowStartFailure(const std::string& reason);
// Frames run so far, and the touches and back keys the game's input has seen, published for the
// page and its tests.
void PublishFrameCount(int frames);
// The page address's query, without the "?" ("" when there is none).
std::string PageQuery();
// The battle as the browser tests read it (window.Module.iaidoBattle): lanes[i] is the whole part
// of lane i's enemy state code, or -1 when the lane is empty.
void PublishBattle(bool running, bool playerAlive, int kills, int lp, const int lanes[4], int killableMask);
// A button as the browser tests find it (window.Module.iaidoButtons[name]): its centre as a
// fraction of the canvas from the top left, or null while it is not showing.
void PublishButton(const char* name, bool shown, float xFraction, float yFractionFromTop);
// Hands the bytes to the player as a downloaded file of that name (Module.iaidoDownloads counts).
void OfferDownload(const std::string& fileName, const std::vector<uint8_t>& bytes);
// Hands the bytes on as a file of that name through the browser's share sheet where it can share
// files, else as a download (Module.iaidoShareWay: "share" or "download").
void ShareFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
// Opens the page's file chooser for a replay; the chosen file is copied to `path` (in the page's
// memory, not IndexedDB) and TakeChosenReplay turns true once, when it is there.
void ChooseReplayFile(const std::string& path);
bool TakeChosenReplay();
// A short message over the game for a few seconds (Module.iaidoNotice keeps the last).
void ShowNotice(const std::string& text);
// Module.iaidoWatching: a replay is being watched.
void PublishWatching(bool watching);
// A new version of the page is waiting to be offered (the page shows its notice only where
// PublishMenuRoom says it may).
bool UpdateWaiting();
struct MenuRoom {
  struct Box {
    float x, y, width, height;  // fractions of the canvas from its top left
  };
  bool onMenu = false;
  float freeTop = 0, freeBottom = 0;  // a band across the canvas that no control reaches
  std::vector<Box> controls;
};
// Module.iaidoMenuRoom: {onMenu, freeTop, freeBottom, controls: [[x, y, w, h], ...]}; the page is
// told only when it changes.
void PublishMenuRoom(const MenuRoom& room);
// lastBeganPixels: where the latest touch went down, engine pixels (origin bottom left).
void PublishInputCounts(int touchesBegan, int backKeys, float lastBeganX, float lastBeganY);

}  // namespace iaido::web
