#include "backends/web/WebPage.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <vector>

namespace iaido::web {
namespace {

// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_mount_data, (const char* folderUtf8), {
  var folder = UTF8ToString(folderUtf8);
  Module.iaidoDataReady = false;
  Module.iaidoPersisted = 0;
  var state = {running : false, again : false, timer : 0, idle : []};
  var inFolder = function(path) {
    return typeof path === "string" && (path === folder || path.indexOf(folder + "/") === 0);
  };
  // A file of the player's: not a temporary (those start with a dot) and not a folder.
  var kept = function(path) {
    if (!inFolder(path) || path === folder) return false;
    return path.substring(path.lastIndexOf("/") + 1).charAt(0) !== ".";
  };

  // The synchronous copy. IndexedDB takes about a second to store a save, and a page closed or
  // reloaded in that second would lose it; so every save also goes into localStorage at once,
  // under a sequence number. Once IndexedDB holds everything up to a number, the copies up to it
  // are dropped; a start finds the copies newer than what IndexedDB holds and puts them back.
  var mirror = {store : null, seq : 0, persisted : 0, applying : false, warned : false};
  var seqKey = "iaido-save-seq", persistedKey = "iaido-save-persisted", prefix = "iaido-save:";
  try {
    mirror.store = window.localStorage;
    mirror.seq = Number(mirror.store.getItem(seqKey)) || 0;
    mirror.persisted = Number(mirror.store.getItem(persistedKey)) || 0;
  } catch (e) {
    mirror.store = null;
  }
  var encode = function(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 32768)
      text += String.fromCharCode.apply(null, bytes.subarray(i, Math.min(bytes.length, i + 32768)));
    return btoa(text);
  };
  var decode = function(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  };
  // path: the file now holds what is in the folder, or (gone) no longer exists.
  var copy = function(path, gone) {
    if (!mirror.store || mirror.applying || !kept(path)) return;
    try {
      var body = gone ? "-" : encode(FS.readFile(path));
      mirror.seq++;
      mirror.store.setItem(prefix + path, mirror.seq + ":" + body);
      mirror.store.setItem(seqKey, String(mirror.seq));
    } catch (e) {
      // Full (or refused): the save still goes to IndexedDB, just not at once.
      if (!mirror.warned) console.warn("iaido: no quick copy of " + path + ": " + e);
      mirror.warned = true;
    }
  };
  var copies = function() {
    var found = [];
    if (!mirror.store) return found;
    for (var i = 0; i < mirror.store.length; i++) {
      var key = mirror.store.key(i);
      if (key && key.indexOf(prefix) === 0) {
        var value = mirror.store.getItem(key) || "";
        var colon = value.indexOf(":");
        found.push({key : key, path : key.substring(prefix.length), seq : Number(value.substring(0, colon)) || 0,
                    body : value.substring(colon + 1)});
      }
    }
    return found;
  };
  // IndexedDB holds everything up to seq: those copies can go.
  var stored = function(seq) {
    if (!mirror.store || seq <= mirror.persisted) return;
    mirror.persisted = seq;
    try {
      mirror.store.setItem(persistedKey, String(seq));
      copies().forEach(function(c) {
        if (c.seq <= seq) mirror.store.removeItem(c.key);
      });
    } catch (e) {
    }
  };
  // At the start: the copies IndexedDB did not get to, put back into the folder.
  var restore = function() {
    var newer = copies().filter(function(c) { return c.seq > mirror.persisted && kept(c.path); });
    newer.sort(function(a, b) { return a.seq - b.seq; });
    mirror.applying = true;
    newer.forEach(function(c) {
      try {
        if (c.body === "-") {
          if (FS.analyzePath(c.path).exists) FS.unlink(c.path);
        } else {
          FS.mkdirTree(c.path.substring(0, c.path.lastIndexOf("/")));
          FS.writeFile(c.path, decode(c.body));
        }
      } catch (e) {
        console.warn("iaido: could not bring back the newer copy of " + c.path + ": " + e);
      }
    });
    mirror.applying = false;
    Module.iaidoRestored = newer.map(function(c) { return c.path; });
    return newer.length;
  };

  var settle = function() {
    if (state.running || state.timer || state.again) return;
    var waiting = state.idle;
    state.idle = [];
    waiting.forEach(function(f) { f(); });
  };
  var persist = function() {
    if (state.timer) {
      clearTimeout(state.timer);
      state.timer = 0;
    }
    if (!Module.iaidoDataReady) return;  // copying in: the folder holds nothing of ours yet
    if (state.noIndexedDb) return settle();  // the quick copies are all there is
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    var upTo = mirror.seq;
    FS.syncfs(false, function(err) {
      state.running = false;
      if (err) {
        console.warn("iaido: saving to IndexedDB failed: " + err);
      } else {
        Module.iaidoPersisted++;
        stored(upTo);
      }
      if (state.again) {
        state.again = false;
        persist();
      }
      settle();
    });
  };
  // Writes of one frame (temporary file, rename) come together into one copy, started as soon as
  // the frame is over.
  var soon = function() {
    if (!state.timer) state.timer = setTimeout(persist, 0);
  };
  Module.iaidoPersistData = persist;
  // Resolves once every save so far is stored in IndexedDB (at once when nothing is waiting).
  Module.iaidoSavesStored = function() {
    return new Promise(function(resolve) {
      state.idle.push(resolve);
      if (state.timer) persist();
      settle();
    });
  };
  Module.iaidoQuickCopies = function() { return copies().length; };
  // The browser tests read and write the data folder through it.
  Module.iaidoFs = FS;

  // Every way a save reaches the folder ends in one of these calls.
  var close = FS.close;
  FS.close = function(stream) {
    var wrote = stream && (stream.flags & 3) !== 0 && inFolder(stream.path);
    var result = close.apply(FS, arguments);
    if (wrote) {
      copy(stream.path, false);
      soon();
    }
    return result;
  };
  var rename = FS.rename;
  FS.rename = function(from, to) {
    var result = rename.apply(FS, arguments);
    if (inFolder(to) || inFolder(from)) {
      copy(from, true);
      copy(to, false);
      soon();
    }
    return result;
  };
  var unlink = FS.unlink;
  FS.unlink = function(path) {
    var result = unlink.apply(FS, arguments);
    if (inFolder(path)) {
      copy(path, true);
      soon();
    }
    return result;
  };
  try {
    FS.mkdirTree(folder);
  } catch (e) {
  }
  // Without IndexedDB (some private windows) the game still runs, on the quick copies alone.
  try {
    FS.mount(IDBFS, {}, folder);
    // Copying in writes every file: none of those is a save to copy.
    mirror.applying = true;
    FS.syncfs(true, function(err) {
      mirror.applying = false;
      if (err) console.warn("iaido: reading saves from IndexedDB failed: " + err);
      var restored = restore();
      Module.iaidoDataReady = true;
      if (restored > 0) persist();
    });
  } catch (e) {
    console.warn("iaido: no IndexedDB, saves are kept in localStorage only: " + e);
    state.noIndexedDb = true;
    restore();
    Module.iaidoDataReady = true;
  }
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") persist();
  });
  window.addEventListener("pagehide", persist);
});

// Before MountDataFolder the field is undefined, which reads as not ready.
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
EM_JS(int, iaido_web_update_waiting, (), { return Module.iaidoUpdateReady ? 1 : 0; });
EM_JS(void, iaido_web_menu_room, (int onMenu, float top, float bottom, const float* boxes, int count), {
  var controls = [];
  for (var i = 0; i < count; i++) {
    var at = (boxes >> 2) + 4 * i;
    controls.push([ HEAPF32[at], HEAPF32[at + 1], HEAPF32[at + 2], HEAPF32[at + 3] ]);
  }
  Module.iaidoMenuRoom = {onMenu : !!onMenu, freeTop : top, freeBottom : bottom, controls : controls};
  if (Module.iaidoPlaceUpdate) Module.iaidoPlaceUpdate();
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
bool UpdateWaiting() { return iaido_web_update_waiting() != 0; }
void PublishMenuRoom(const MenuRoom& room) {
  static std::vector<float> last;
  std::vector<float> now{room.onMenu ? 1.0f : 0.0f, room.freeTop, room.freeBottom};
  for (const MenuRoom::Box& b : room.controls) now.insert(now.end(), {b.x, b.y, b.width, b.height});
  if (now == last) return;
  last = now;
  iaido_web_menu_room(room.onMenu ? 1 : 0, room.freeTop, room.freeBottom, now.data() + 3,
                      static_cast<int>(room.controls.size()));
}
void PublishWatching(bool watching) { iaido_web_watching(watching ? 1 : 0); }
void PublishInputCounts(int touchesBegan, int backKeys, float lastBeganX, float lastBeganY) {
  iaido_web_input_counts(touchesBegan, backKeys, lastBeganX, lastBeganY);
}

}  // namespace iaido::web
