#pragma once
// Stand-ins for the phone services on desktop and web builds: an advertisement that loads at
// once and pays its reward when shown, a review flow that completes at once, notifications that
// are only logged, and the machine's local clock.

#include <memory>
#include <vector>

#include "engine/services/Services.h"

namespace iaido {

class DesktopAdService final : public AdService {
 public:
  void Initialize(std::function<void()> onInitialized) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
};

class DesktopReviewService final : public ReviewService {
 public:
  AsyncValue<ReviewInfo> RequestReviewFlow() override;
  AsyncOperation LaunchReviewFlow(const ReviewInfo& info) override;
};

class LoggedNotificationService final : public NotificationService {
 public:
  void CancelAll() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(const Notification& notification, const std::string& channelId) override;

 private:
  int nextId_ = 1;
};

class SystemLocalClock final : public LocalClock {
 public:
  LocalDateTime Now() const override;
};

// All four, wired into one Services.
class DesktopServices {
 public:
  DesktopServices();
  Services& Get() { return services_; }

 private:
  DesktopAdService ads_;
  DesktopReviewService review_;
  LoggedNotificationService notifications_;
  SystemLocalClock clock_;
  Services services_;
};

}  // namespace iaido
