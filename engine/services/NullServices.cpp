// The services that do nothing (Services.h): what a Services holds where nothing else is installed.

#include "engine/services/Services.h"

namespace iaido {

namespace {

// Load gives no answer: neither onLoaded nor onFailedToLoad is called, so a caller must not block
// until one arrives.
class NeverLoadedAd final : public RewardedAd {
 public:
  void Load() override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NullAdService final : public AdService {
 public:
  void Initialize(std::function<void()> onInitialized) override {
    // Runs before Initialize returns, so the caller must be ready for it by then. Calling an empty
    // function would throw.
    if (onInitialized) onInitialized();
  }
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string&) override {
    return std::make_unique<NeverLoadedAd>();
  }
};

class NullReviewService final : public ReviewService {
 public:
  AsyncValue<ReviewInfo> RequestReviewFlow() override {
    AsyncValue<ReviewInfo> op;
    // The non-zero code marks the first step as failed, so no valid ticket comes out of it.
    op.Fail(1, "no store here");
    return op;
  }
  AsyncOperation LaunchReviewFlow(const ReviewInfo&) override {
    AsyncOperation op;
    // Already complete when returned, whatever ticket was passed, so a caller waiting for the
    // sheet to close can move on.
    op.Complete();
    return op;
  }
};

class NullNotificationService final : public NotificationService {
 public:
  void CancelAll() override {}
  void RegisterChannel(const NotificationChannel&) override {}
  // Every notification gets the same id, 0, so ids from here cannot tell them apart.
  int Send(const Notification&, const std::string&) override { return 0; }
};

class NullLocalClockService final : public LocalClock {
 public:
  LocalDateTime Now() const override { return {}; }
};

class NullHapticService final : public HapticService {
 public:
  void Vibrate(int) override {}
};

class NullReplayService final : public ReplayService {
 public:
  KeptReplayInfo Kept(KeptReplay) override { return {}; }
  void Watch(KeptReplay) override {}
};

}  // namespace

// Built on the first call, so the member initializers of Services can take its address even during
// static initialization elsewhere. The accessors below work the same way.
AdService& NullAds() {
  static NullAdService service;
  return service;
}

ReviewService& NullReview() {
  static NullReviewService service;
  return service;
}

NotificationService& NullNotifications() {
  static NullNotificationService service;
  return service;
}

LocalClock& NullLocalClock() {
  static NullLocalClockService clock;
  return clock;
}

HapticService& NullHaptics() {
  static NullHapticService service;
  return service;
}

ReplayService& NullReplays() {
  static NullReplayService service;
  return service;
}

}  // namespace iaido
