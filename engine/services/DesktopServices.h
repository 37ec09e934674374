#pragma once
// Stand-ins for the phone services on desktop and web builds: advertisements shown by the game
// itself (there is no advertising network), a review flow that opens no store (the game shows its
// own thank-you note), notifications that are recorded and logged but never delivered (neither a
// desktop nor a browser page can be counted on to raise one days later), and the machine's local
// clock, which the harness can pin to a moment of its choosing.

#include <functional>
#include <memory>
#include <string>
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

// Shows the stand-in's answer to a review request (a thank-you note) and calls closed() once it
// is gone. Called on the main thread; `closed` too.
using ReviewPresenter = std::function<void(std::function<void()> closed)>;

// The first step always hands out a ticket; the second opens nothing: it shows the presenter the
// game installs and ends when that closes (at once without one).
class DesktopReviewService final : public ReviewService {
 public:
  AsyncValue<ReviewInfo> RequestReviewFlow() override;
  AsyncOperation LaunchReviewFlow(const ReviewInfo& info) override;

  void SetPresenter(ReviewPresenter presenter) { presenter_ = std::move(presenter); }

 private:
  ReviewPresenter presenter_;
};

// Keeps what a phone would have scheduled: the channels and the pending notifications, in the
// order sent (CancelAll empties the list). Nothing is ever shown.
class RecordedNotificationService final : public NotificationService {
 public:
  struct Pending {
    int id = 0;
    Notification notification;
    std::string channelId;
  };
  void CancelAll() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(const Notification& notification, const std::string& channelId) override;

  const std::vector<Pending>& Scheduled() const { return pending_; }
  const std::vector<NotificationChannel>& Channels() const { return channels_; }

 private:
  std::vector<Pending> pending_;
  std::vector<NotificationChannel> channels_;  // one per id, the last registration kept
  int nextId_ = 1;
};

// The machine's wall clock, or, once pinned, a given moment moved on by the whole seconds an
// elapsed-time source reports (the harness pins it to its loop's time, so every run sees the
// same local time whatever the machine's).
class SystemLocalClock final : public LocalClock {
 public:
  LocalDateTime Now() const override;
  void Pin(LocalDateTime start, std::function<double()> elapsedSeconds);
  bool Pinned() const { return pinned_; }

 private:
  bool pinned_ = false;
  LocalDateTime start_;
  std::function<double()> elapsed_;
};

// All four, wired into one Services.
class DesktopServices {
 public:
  DesktopServices();
  Services& Get() { return services_; }
  DesktopAdService& Ads() { return ads_; }
  DesktopReviewService& Review() { return review_; }
  RecordedNotificationService& Notifications() { return notifications_; }
  SystemLocalClock& Clock() { return clock_; }

 private:
  DesktopAdService ads_;
  DesktopReviewService review_;
  RecordedNotificationService notifications_;
  SystemLocalClock clock_;
  Services services_;
};

}  // namespace iaido
