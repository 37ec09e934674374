#pragma once
// Scriptable services for tests: they record every call and answer only when the test says so.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace iaido {

class FakeRewardedAd final : public RewardedAd {
 public:
  explicit FakeRewardedAd(std::string unitIdIn) : unitId(std::move(unitIdIn)) {}
  void Load() override { ++loadCalls; }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    ++showCalls;
    if (loaded) shown = true;
  }

  // The test's side: play the service's answers.
  void FinishLoad() {
    loaded = true;
    if (onLoaded) onLoaded();
  }
  void FailLoad(const std::string& message) {
    if (onFailedToLoad) onFailedToLoad(message);
  }
  void EarnReward() {
    auto earned = onEarnedReward;  // the callback may replace (destroy) this advertisement
    if (earned) earned(Reward{"Reward", 1});
  }
  void Close() {
    auto closed = onClosed;
    if (closed) closed();
  }

  std::string unitId;
  int loadCalls = 0;
  int showCalls = 0;
  bool loaded = false;
  bool shown = false;
};

class FakeAdService final : public AdService {
 public:
  void Initialize(std::function<void()> onInitialized) override {
    ++initializeCalls;
    pendingInitialized = std::move(onInitialized);
  }
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override {
    auto ad = std::make_unique<FakeRewardedAd>(unitId);
    created.push_back(ad.get());
    return ad;
  }
  // The most recently created advertisement (it must still be alive), or null.
  FakeRewardedAd* Latest() const { return created.empty() ? nullptr : created.back(); }

  int initializeCalls = 0;
  std::function<void()> pendingInitialized;
  std::vector<FakeRewardedAd*> created;  // not owned: the game owns its advertisements
};

class FakeReviewService final : public ReviewService {
 public:
  AsyncValue<ReviewInfo> RequestReviewFlow() override {
    requests.emplace_back();
    return requests.back();
  }
  AsyncOperation LaunchReviewFlow(const ReviewInfo& info) override {
    launchedWith.push_back(info);
    launches.emplace_back();
    return launches.back();
  }
  std::vector<AsyncValue<ReviewInfo>> requests;  // complete or fail them from the test
  std::vector<ReviewInfo> launchedWith;
  std::vector<AsyncOperation> launches;
};

class FakeNotificationService final : public NotificationService {
 public:
  struct Sent {
    Notification notification;
    std::string channelId;
  };
  void CancelAll() override {
    ++cancelAllCalls;
    sent.clear();
    calls.push_back("CancelAll");
  }
  void RegisterChannel(const NotificationChannel& channel) override {
    channels.push_back(channel);
    calls.push_back("RegisterChannel");
  }
  int Send(const Notification& notification, const std::string& channelId) override {
    sent.push_back(Sent{notification, channelId});
    calls.push_back("Send");
    return static_cast<int>(sent.size());
  }
  int cancelAllCalls = 0;
  std::vector<NotificationChannel> channels;
  std::vector<Sent> sent;          // pending ones: CancelAll clears them
  std::vector<std::string> calls;  // every call in order
};

class FakeLocalClock final : public LocalClock {
 public:
  LocalDateTime Now() const override { return now; }
  LocalDateTime now;
};

// All four fakes wired into one Services.
class FakeServices {
 public:
  FakeServices() {
    services_.ads = &ads;
    services_.review = &review;
    services_.notifications = &notifications;
    services_.localClock = &clock;
  }
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;
  Services& Get() { return services_; }

  FakeAdService ads;
  FakeReviewService review;
  FakeNotificationService notifications;
  FakeLocalClock clock;

 private:
  Services services_;
};

}  // namespace iaido
