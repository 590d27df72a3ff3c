#include "analytics/NotificationRequests.h"

#include <mutex>

#include "platform/testing/Reset.h"

namespace vantaline {

namespace notificationrequests {

// Sends nothing: completions answer at once without success.
class Unsent final : public NotificationRequests {
 public:
  void getInAppMessage(const platform::Dictionary&, Completion completion) override {
    if (completion)
      completion(failure());
  }
  void getUser() override {}
  void requestInsight(Completion completion) override {
    if (completion)
      completion(failure());
  }
  void sendEmailPairingInstructions(const std::string&) override {}
  void trackDevicePairingInstructions(bool, const std::optional<std::string>&) override {}
  void updatePushNotificationToken() override {}
  void syncPartnerCardiograms() override {}

 private:
  static platform::Dictionary failure() {
    return platform::Dictionary{{"success", platform::Value(false)}};
  }
};

struct Slot {
  std::mutex mutex;
  std::shared_ptr<NotificationRequests> installed;
};

Slot& slot() {
  static Slot* made = [] {
    auto* s = new Slot();
    platform::testing::registerReset("vantaline.NotificationRequests", [s] {
      std::lock_guard lock(s->mutex);
      s->installed.reset();
    });
    return s;
  }();
  return *made;
}

}  // namespace notificationrequests

NotificationRequests& NotificationRequests::shared() {
  static auto* unsent = new notificationrequests::Unsent();
  auto& s = notificationrequests::slot();
  std::lock_guard lock(s.mutex);
  return s.installed ? *s.installed : *unsent;
}

void NotificationRequests::install(std::shared_ptr<NotificationRequests> requests) {
  auto& s = notificationrequests::slot();
  std::lock_guard lock(s.mutex);
  s.installed = std::move(requests);
}

}  // namespace vantaline
