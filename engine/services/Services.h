#pragma once
// The platform's services the game talks to: rewarded video advertisements, the app store's
// review flow, local notifications, and the local (wall-clock) date and time that notification
// scheduling needs. Each is an interface; DesktopServices.h has stand-ins for desktop and web,
// FakeServices.h scriptable fakes for tests. Services holds one of each (not owned).
//
// Threads: every call is made on the main thread. A service may call back on another thread
// (the advertising service's reward, notably); callbacks must only set flags that the game
// consumes on its own loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace iaido {

// --- Local date and time --------------------------------------------------------------------

// A local wall-clock date and time. Arithmetic is on the wall clock (no time zone or daylight
// saving shifts), like adding hours to a local timestamp.
struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;

  enum Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
  Weekday DayOfWeek() const;
  LocalDateTime AddHours(int64_t hours) const;
  LocalDateTime AddSeconds(int64_t seconds) const;
  // Seconds since 1970-01-01 00:00 of the same wall clock.
  int64_t WallSeconds() const;
  static LocalDateTime FromWallSeconds(int64_t seconds);
  bool operator==(const LocalDateTime&) const = default;
  // "2026-12-23 04:15:00"
  std::string ToString() const;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime Now() const = 0;
};

// --- Rewarded advertisements ----------------------------------------------------------------

// One advertisement. Callbacks may be set before Load; any of them may be empty.
class RewardedAd {
 public:
  struct Reward {
    std::string type;
    double amount = 0;
  };
  virtual ~RewardedAd() = default;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Shows it when loaded; otherwise does nothing.
  virtual void Show() = 0;

  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  // May come on a thread of the service.
  std::function<void(const Reward& reward)> onEarnedReward;
  std::function<void()> onClosed;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
};

// --- Store review ---------------------------------------------------------------------------

// The ticket the first step of the review flow hands to the second.
struct ReviewInfo {
  bool valid = false;
  std::string token;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // First step: ends with ErrorCode() 0 and a valid ticket, or with an error code.
  virtual AsyncValue<ReviewInfo> RequestReviewFlow() = 0;
  // Second step: shows the store's review sheet; ends when the sheet is gone (the store does
  // not say whether the player reviewed).
  virtual AsyncOperation LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// --- Local notifications --------------------------------------------------------------------

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the service's "default"
  bool canBypassDoNotDisturb = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  LocalDateTime fireTime;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // Cancels every notification of the app, scheduled or shown.
  virtual void CancelAll() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Returns the notification's id.
  virtual int Send(const Notification& notification, const std::string& channelId) = 0;
};

// --- Haptics ---------------------------------------------------------------------------------

// The device's vibration motor: the web's vibration call, a desktop rumble device; NullHaptics()
// where there is none.
class HapticService {
 public:
  virtual ~HapticService() = default;
  // One buzz of about that length; a new one replaces one still running.
  virtual void Vibrate(int milliseconds) = 0;
};

// --- Replays ---------------------------------------------------------------------------------

// The two runs the game keeps a replay of.
enum class KeptReplay { LastRun, BestRun };

// A kept replay as the game sees it: whether it can be watched, and the run it holds (its LP and
// kills at the end) so that a screen offers it only beside that run.
struct KeptReplayInfo {
  bool watchable = false;
  int64_t lp = 0;
  int64_t kills = 0;
};

// The replays the platform keeps of the player's runs. Watch and Export are requests: the layer
// that runs the loop serves them between frames (on desktop the window plays the replay and comes
// back to the game; in the browser the page does the same or offers the file as a download).
class ReplayService {
 public:
  virtual ~ReplayService() = default;
  virtual KeptReplayInfo Kept(KeptReplay which) = 0;
  virtual void Watch(KeptReplay which) = 0;
  // Whether a kept replay can be handed to the player as a file here.
  virtual bool CanExport() const { return false; }
  virtual void Export(KeptReplay /*which*/) {}
  // Whether the player can choose a replay file to watch here (the browser's upload); Open asks
  // for one, and the platform plays it when one is chosen.
  virtual bool CanOpen() const { return false; }
  virtual void Open() {}
  // The day's run, played in a session of its own recorded from its start: a request the layer
  // that runs the loop serves between frames (the harness only notes it).
  virtual void StartDaily() {}
  virtual bool DailyRequested() const { return false; }
  // Whether the kept replay of the day's best daily run can be handed on here (the browser's
  // share sheet or a download); ShareDaily hands it on.
  virtual bool CanShareDaily() const { return false; }
  virtual void ShareDaily() {}
};

// The playback the player is watching, present only while the game runs a replay. The watcher's
// own touches never reach the game: they are kept here for the replay's controls.
class ReplayViewing {
 public:
  virtual ~ReplayViewing() = default;
  // Two recorded frames per shown frame.
  virtual bool Fast() const = 0;
  virtual void SetFast(bool fast) = 0;
  // Runs the rest of the replay as fast as the machine allows, showing the last frame.
  virtual void SkipToEnd() = 0;
  // The recorded frames have all been played (the game stands still on the last one).
  virtual bool Ended() const = 0;
  // The share of the recorded frames played so far, 0 to 1.
  virtual float Progress() const = 0;
  // Back to the game (or out of the window of a replay opened from the command line).
  virtual void Leave() = 0;
  // The next touch the watcher began, in framebuffer pixels (origin bottom left); false when none
  // is left.
  virtual bool TakeTouch(float& xPixels, float& yPixels) = 0;
  // A line shown over the playback (a daily run's verified score); empty: none.
  virtual std::string Caption() const { return {}; }
};

// --- Services that do nothing ---------------------------------------------------------------

// What a Services holds where nothing better is installed (a headless run, a test): no
// advertisement ever loads, the review flow ends at once with nothing shown, notifications are
// dropped, the local clock stands at 2000-01-01 00:00, nothing vibrates and no replay is kept.
// Shared and stateless.
AdService& NullAds();
ReviewService& NullReview();
NotificationService& NullNotifications();
LocalClock& NullLocalClock();
HapticService& NullHaptics();
ReplayService& NullReplays();

// --- All of them ----------------------------------------------------------------------------

// Never null: each starts as the service that does nothing and is replaced by the platform's (or
// a test's fake). Only `viewing` is null, whenever no replay is being watched.
class Services {
 public:
  AdService* ads = &NullAds();
  ReviewService* review = &NullReview();
  NotificationService* notifications = &NullNotifications();
  LocalClock* localClock = &NullLocalClock();
  HapticService* haptics = &NullHaptics();  // NullHaptics(): no vibration here
  ReplayService* replays = &NullReplays();  // NullReplays(): no replays kept here
  ReplayViewing* viewing = nullptr;         // set only while a replay is being watched
};

}  // namespace iaido
