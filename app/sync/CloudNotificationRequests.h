// CloudNotificationRequests: NotificationRequests sent through the cloud data manager: the in-app
// message, the user's profile (stored by the cloud data manager's "/user" handling), the unread
// insight (handed back as answered), the device-pairing-instruction e-mail and tracking, the push
// token upload and the partner-cardiogram download through the synchronisation. Installed by the
// composition root.
#pragma once

#include "analytics/NotificationRequests.h"

namespace vantaline {

class CloudNotificationRequests : public NotificationRequests {
 public:
  void getInAppMessage(const platform::Dictionary& details, Completion completion) override;
  void getUser() override;
  void requestInsight(Completion completion) override;
  void sendEmailPairingInstructions(const std::string& deviceModel) override;
  void trackDevicePairingInstructions(bool sendEmail,
                                      const std::optional<std::string>& deviceModel) override;
  void updatePushNotificationToken() override;
  void syncPartnerCardiograms() override;
};

}  // namespace vantaline
