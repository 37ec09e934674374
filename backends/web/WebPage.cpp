#include "backends/web/WebPage.h"

#include <cstdlib>
#include <emscripten/emscripten.h>

namespace iaido::web {
namespace {

// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_mount_data, (const char* folderUtf8), {
  var folder = UTF8ToString(folderUtf8);
  Module.iaidoDataReady = false;
  Module.iaidoPersisted = 0;
  var state = {running : false, again : false, timer : 0};
  var inFolder = function(path) {
    return typeof path === "string" && (path === folder || path.indexOf(folder + "/") === 0);
  };
  var persist = function() {
    if (state.timer) {
      clearTimeout(state.timer);
      state.timer = 0;
    }
    if (!Module.iaidoDataReady) return;  // copying in: the folder holds nothing of ours yet
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    FS.syncfs(false, function(err) {
      state.running = false;
      if (err) console.warn("iaido: saving to IndexedDB failed: " + err);
      else Module.iaidoPersisted++;
      if (state.again) {
        state.again = false;
        persist();
      }
    });
  };
  // Writes of one frame (temporary file, rename) come together into one copy.
  var soon = function() {
    if (!state.timer) state.timer = setTimeout(persist, 0);
  };
  Module.iaidoPersistData = persist;
  // The browser tests read and write the data folder through it.
  Module.iaidoFs = FS;

  try {
    FS.mkdirTree(folder);
  } catch (e) {
  }
  // Without IndexedDB (some private windows) the game still runs; its saves last one visit.
  try {
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(err) {
      if (err) console.warn("iaido: reading saves from IndexedDB failed: " + err);
      Module.iaidoDataReady = true;
    });
  } catch (e) {
    console.warn("iaido: no IndexedDB, saves last until the page closes: " + e);
    Module.iaidoDataReady = true;
    return;
  }

  // Every way a save reaches the folder ends in one of these calls.
  var close = FS.close;
  FS.close = function(stream) {
    var wrote = stream && (stream.flags & 3) !== 0 && inFolder(stream.path);
    var result = close.apply(FS, arguments);
    if (wrote) soon();
    return result;
  };
  var rename = FS.rename;
  FS.rename = function(from, to) {
    var result = rename.apply(FS, arguments);
    if (inFolder(to) || inFolder(from)) soon();
    return result;
  };
  var unlink = FS.unlink;
  FS.unlink = function(path) {
    var result = unlink.apply(FS, arguments);
    if (inFolder(path)) soon();
    return result;
  };
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") persist();
  });
  window.addEventListener("pagehide", persist);
});

EM_JS(int, iaido_web_data_ready, (), { return Module.iaidoDataReady ? 1 : 0; });
EM_JS(void, iaido_web_persist, (), {
  if (Module.iaidoPersistData) Module.iaidoPersistData();
});
EM_JS(int, iaido_web_persisted, (), { return Module.iaidoPersisted | 0; });

EM_JS(void, iaido_web_loading, (float fraction), {
  if (Module.iaidoSetLoading) Module.iaidoSetLoading(fraction);
});
EM_JS(void, iaido_web_ready, (), {
  if (Module.iaidoGameReady) Module.iaidoGameReady();
});
EM_JS(void, iaido_web_closed, (), {
  if (Module.iaidoGameQuit) Module.iaidoGameQuit();
});
EM_JS(void, iaido_web_start_failed, (const char* reason), {
  var text = UTF8ToString(reason);
  console.error("iaido: the game cannot start: " + text);
  if (Module.iaidoGameFailed) Module.iaidoGameFailed(text);
});
EM_JS(char*, iaido_web_query, (), {
  var q = (window.location && window.location.search) || "";
  if (q.charAt(0) === "?") q = q.substring(1);
  var bytes = lengthBytesUTF8(q) + 1;
  var out = _malloc(bytes);
  stringToUTF8(q, out, bytes);
  return out;
});
EM_JS(void, iaido_web_battle, (int running, int alive, int kills, int lp, int l0, int l1, int l2, int l3, int killable), {
  Module.iaidoBattle = {
    running : !!running,
    alive : !!alive,
    kills : kills,
    lp : lp,
    lanes : [ l0, l1, l2, l3 ],
    killable : [ !!(killable & 1), !!(killable & 2), !!(killable & 4), !!(killable & 8) ]
  };
});
EM_JS(void, iaido_web_button, (const char* name, int shown, float x, float y), {
  if (!Module.iaidoButtons) Module.iaidoButtons = {};
  Module.iaidoButtons[UTF8ToString(name)] = shown ? {x : x, y : y} : null;
});
EM_JS(void, iaido_web_frames, (int frames), { Module.iaidoFrames = frames; });
EM_JS(void, iaido_web_input_counts, (int touches, int backs, float x, float y), {
  Module.iaidoTouchesBegan = touches;
  Module.iaidoBackKeys = backs;
  Module.iaidoLastTouch = [ x, y ];
});
// The replay file offered as a download: a blob the page hands to an anchor.
EM_JS(void, iaido_web_download, (const char* nameUtf8, const unsigned char* bytes, int size), {
  var name = UTF8ToString(nameUtf8);
  var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type : "application/octet-stream"});
  var a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  setTimeout(function() {
    URL.revokeObjectURL(a.href);
    a.remove();
  }, 1000);
  Module.iaidoDownloads = (Module.iaidoDownloads | 0) + 1;
});
// Hands a file on through the browser's share sheet where it can share files (the Web Share API),
// else downloads it as above. Module.iaidoShareWay says which ("share" or "download").
EM_JS(void, iaido_web_share, (const char* nameUtf8, const unsigned char* bytes, int size), {
  var name = UTF8ToString(nameUtf8);
  var data = HEAPU8.slice(bytes, bytes + size);
  var download = function() {
    Module.iaidoShareWay = "download";
    var blob = new Blob([data], {type : "application/octet-stream"});
    var a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    setTimeout(function() {
      URL.revokeObjectURL(a.href);
      a.remove();
    }, 1000);
    Module.iaidoDownloads = (Module.iaidoDownloads | 0) + 1;
  };
  var file = null;
  try {
    file = new File([data], name, {type : "application/octet-stream"});
  } catch (e) {
    file = null;
  }
  if (!file || !navigator.share || !navigator.canShare || !navigator.canShare({files : [file]})) {
    download();
    return;
  }
  Module.iaidoShareWay = "share";
  navigator.share({files : [file], title : name}).then(function() {
    Module.iaidoShares = (Module.iaidoShares | 0) + 1;
  }, function(e) {
    // The player closed the sheet: nothing more. Refused (no gesture left, say): a download.
    if (!e || e.name !== "AbortError") download();
  });
});
// The page's file chooser (web/shell.html): the chosen file is copied into the folder given and
// noted in Module.iaidoChosenReplay.
EM_JS(void, iaido_web_choose_replay, (const char* pathUtf8), {
  var path = UTF8ToString(pathUtf8);
  var input = document.getElementById("replay-file");
  if (!input) {
    input = document.createElement("input");
    input.type = "file";
    input.id = "replay-file";
    input.hidden = true;
    document.body.appendChild(input);
  }
  input.value = "";
  input.onchange = function() {
    var file = input.files && input.files[0];
    if (!file) return;
    file.arrayBuffer().then(function(buffer) {
      FS.writeFile(path, new Uint8Array(buffer));
      Module.iaidoChosenReplay = true;
    });
  };
  input.click();
});
EM_JS(int, iaido_web_chosen_replay, (), {
  if (!Module.iaidoChosenReplay) return 0;
  Module.iaidoChosenReplay = false;
  return 1;
});
EM_JS(void, iaido_web_notice, (const char* textUtf8), {
  var text = UTF8ToString(textUtf8);
  Module.iaidoNotice = text;
  if (Module.iaidoShowNotice) Module.iaidoShowNotice(text);
});
EM_JS(void, iaido_web_watching, (int watching), { Module.iaidoWatching = !!watching; });
// clang-format on

}  // namespace

void MountDataFolder(const std::string& folder) { iaido_web_mount_data(folder.c_str()); }
bool DataFolderReady() { return iaido_web_data_ready() != 0; }
void PersistDataFolder() { iaido_web_persist(); }
int PersistedCount() { return iaido_web_persisted(); }
void SetLoadingProgress(float fraction) { iaido_web_loading(fraction); }
void SetGameReady() { iaido_web_ready(); }
void ShowGameClosed() { iaido_web_closed(); }
void ShowStartFailure(const std::string& reason) { iaido_web_start_failed(reason.c_str()); }
std::string PageQuery() {
  char* raw = iaido_web_query();
  std::string query = raw ? raw : "";
  std::free(raw);
  return query;
}
void PublishButton(const char* name, bool shown, float xFraction, float yFractionFromTop) {
  iaido_web_button(name, shown ? 1 : 0, xFraction, yFractionFromTop);
}
void PublishBattle(bool running, bool playerAlive, int kills, int lp, const int lanes[4], int killableMask) {
  iaido_web_battle(running ? 1 : 0, playerAlive ? 1 : 0, kills, lp, lanes[0], lanes[1], lanes[2], lanes[3],
                   killableMask);
}
void PublishFrameCount(int frames) { iaido_web_frames(frames); }
void OfferDownload(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  iaido_web_download(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
void ShareFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  iaido_web_share(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
void ChooseReplayFile(const std::string& path) { iaido_web_choose_replay(path.c_str()); }
bool TakeChosenReplay() { return iaido_web_chosen_replay() != 0; }
void ShowNotice(const std::string& text) { iaido_web_notice(text.c_str()); }
void PublishWatching(bool watching) { iaido_web_watching(watching ? 1 : 0); }
void PublishInputCounts(int touchesBegan, int backKeys, float lastBeganX, float lastBeganY) {
  iaido_web_input_counts(touchesBegan, backKeys, lastBeganX, lastBeganY);
}

}  // namespace iaido::web
