#pragma once
// Stand-ins for the phone services on desktop and web builds: advertisements shown by the game
// itself (there is no advertising network), a review flow that completes at once, notifications
// that are only logged, and the machine's local clock.

#include <memory>
#include <vector>

#include "engine/services/Services.h"

namespace iaido {

// Shows a stand-in advertisement and calls finished(true) once it ran to its end, or
// finished(false) when the viewer closed it early. Called on the main thread; `finished` too.
using AdPresenter = std::function<void(std::function<void(bool watchedToEnd)> finished)>;

// Advertisements load at once (unless SetFill(false): then every load fails, as with no network
// fill) and are shown through the presenter the game installs. An advertisement shown without a
// presenter closes at once and pays nothing.
class DesktopAdService final : public AdService {
 public:
  void Initialize(std::function<void()> onInitialized) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

  void SetFill(bool available) { fill_ = available; }
  bool Fill() const { return fill_; }
  void SetPresenter(AdPresenter presenter) { presenter_ = std::move(presenter); }
  const AdPresenter& Presenter() const { return presenter_; }

 private:
  bool fill_ = true;
  AdPresenter presenter_;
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
  DesktopAdService& Ads() { return ads_; }

 private:
  DesktopAdService ads_;
  DesktopReviewService review_;
  LoggedNotificationService notifications_;
  SystemLocalClock clock_;
  Services services_;
};

}  // namespace iaido
