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
    loaded_ = false;
    // Copies: a callback may replace this advertisement (and so destroy it).
    auto earned = onEarnedReward;
    auto closed = onClosed;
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
  Log::Info("review flow stand-in: nothing to show on this platform");
  AsyncOperation op;
  op.Complete();
  return op;
}

void LoggedNotificationService::CancelAll() { Log::Info("notifications: cancel all"); }

void LoggedNotificationService::RegisterChannel(const NotificationChannel& channel) {
  Log::Info("notifications: channel \"" + channel.id + "\" (" + channel.name + ")");
}

int LoggedNotificationService::Send(const Notification& n, const std::string& channelId) {
  Log::Info("notifications: \"" + n.title + "\" on " + channelId + " at " + n.fireTime.ToString());
  return nextId_++;
}

LocalDateTime SystemLocalClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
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
