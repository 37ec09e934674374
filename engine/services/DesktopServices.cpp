/*
 * Answers the game's service calls inside the process. Advertisements and reviews are handed to
 * presenter callbacks and end when those report back; notifications only go into a list. The fill
 * setting and the advertisement presenter are read from the service at each Load and Show, so
 * changing them also affects advertisements already created. DesktopServices owns the four
 * services and publishes them through one set of pointers.
 */
#include "engine/services/DesktopServices.h"

#include <ctime>

#include "engine/core/Log.h"

namespace iaido {

namespace {

class DesktopRewardedAd final : public RewardedAd {
 public:
  DesktopRewardedAd(const DesktopAdService& service, std::string unitId)
      : service_(service), unitId_(std::move(unitId)) {}
  void Load() override {
    if (!service_.Fill()) {
      if (onFailedToLoad) onFailedToLoad("no advertisement available");
      return;
    }
    loaded_ = true;
    if (onLoaded) onLoaded();
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_) return;
    // Cleared before presenting, so one load pays for one showing: a second Show does nothing
    // until Load succeeds again.
    loaded_ = false;
    // Copies: a callback may replace this advertisement (and so destroy it).
    auto earned = onEarnedReward;
    auto closed = onClosed;
    // Holds only the copied callbacks, not this object. The reward comes before the close, so a
    // close handler can already see whether it was earned.
    auto finished = [earned, closed](bool watchedToEnd) {
      if (watchedToEnd && earned) earned(Reward{"Reward", 1});
      if (closed) closed();
    };
    if (!service_.Presenter()) {
      Log::Warning("advertisement for unit " + unitId_ + " has nothing to show it: closed without a reward");
      finished(false);
      return;
    }
    service_.Presenter()(finished);
  }

 private:
  // Not owned: the service must outlive its advertisements.
  const DesktopAdService& service_;
  std::string unitId_;
  bool loaded_ = false;
};

}  // namespace

void DesktopAdService::Initialize(std::function<void()> onInitialized) {
  if (onInitialized) onInitialized();
}

std::unique_ptr<RewardedAd> DesktopAdService::CreateRewardedAd(const std::string& unitId) {
  return std::make_unique<DesktopRewardedAd>(*this, unitId);
}

AsyncValue<ReviewInfo> DesktopReviewService::RequestReviewFlow() {
  AsyncValue<ReviewInfo> op;
  op.Complete(ReviewInfo{true, "desktop"});
  return op;
}

AsyncOperation DesktopReviewService::LaunchReviewFlow(const ReviewInfo&) {
  AsyncOperation op;
  if (!presenter_) {
    Log::Info("review flow stand-in: no store on this platform, nothing to show");
    op.Complete();
    return op;
  }
  // A copy: the presenter may be replaced (its component destroyed) before the note closes.
  ReviewPresenter presenter = presenter_;
  // The callback completes its own copy of op, while the caller waits on the returned one.
  presenter([op]() mutable { op.Complete(); });
  return op;
}

void RecordedNotificationService::CancelAll() {
  Log::Info("notifications: cancel all");
  pending_.clear();
}

void RecordedNotificationService::RegisterChannel(const NotificationChannel& channel) {
  Log::Info("notifications: channel \"" + channel.id + "\" (" + channel.name + ")");
  for (NotificationChannel& c : channels_) {
    // Registering a known id again overwrites the entry in place, so its position stays.
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  }
  channels_.push_back(channel);
}

int RecordedNotificationService::Send(const Notification& n, const std::string& channelId) {
  Log::Info("notifications: \"" + n.title + "\" on " + channelId + " at " + n.fireTime.ToString());
  // The stored id equals the returned one. CancelAll leaves the counter alone: after ids 1 and 2
  // are cancelled, the next is 3.
  pending_.push_back(Pending{nextId_, n, channelId});
  return nextId_++;
}

void SystemLocalClock::Pin(LocalDateTime start, std::function<double()> elapsedSeconds) {
  pinned_ = true;
  start_ = start;
  elapsed_ = std::move(elapsedSeconds);
}

LocalDateTime SystemLocalClock::Now() const {
  if (pinned_) {
    const double elapsed = elapsed_ ? elapsed_() : 0.0;
    // Fractions are dropped, so 59.9 adds 59 seconds; a negative or NaN reading adds none.
    return start_.AddSeconds(elapsed > 0 ? static_cast<int64_t>(elapsed) : 0);
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  // tm_sec can be 60 on a leap second; it is held at 59.
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return t;
}

DesktopServices::DesktopServices() {
  services_.ads = &ads_;
  services_.review = &review_;
  services_.notifications = &notifications_;
  services_.localClock = &clock_;
}

}  // namespace iaido
