// NotificationRequests: the web requests that notification handling, push registration and the
// in-app message make, all sent through the cloud data manager of the web client: the in-app
// message (getInAppMessage with {"locale", "uuid"}), the user's profile (getUser, stored by the
// cloud data manager), the insight (stored, then handed back), the two device-pairing-instruction
// requests, the upload of the stored push token and the download of partner cardiograms. The
// composition root installs the implementation (CloudNotificationRequests) at start; shared()
// throws MissingServiceError when none is installed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class NotificationRequests {
 public:
  using Completion = std::function<void(const platform::Dictionary& response)>;

  virtual ~NotificationRequests() = default;

  // InAppMessageRequestType getInAppMessage with the details.
  virtual void getInAppMessage(const platform::Dictionary& details, Completion completion) = 0;
  // ProfileRequestType getUser; the answer is stored by the cloud data manager.
  virtual void getUser() = 0;
  // ProfileRequestType insight; the answer is stored, then handed to the completion.
  virtual void requestInsight(Completion completion) = 0;
  // DevicePairingInstructionRequestType sendEmailPairingInstructions.
  virtual void sendEmailPairingInstructions(const std::string& deviceModel) = 0;
  // DevicePairingInstructionRequestType trackDevicePairingInstructions.
  virtual void trackDevicePairingInstructions(bool sendEmail,
                                              const std::optional<std::string>& deviceModel) = 0;
  // CloudDataManager.updatePushNotificationToken: uploads the stored "pushNotificationToken" when
  // it differs from the profile's and the user keeps data in the cloud.
  virtual void updatePushNotificationToken() = 0;
  // SynchronizationManager.syncVitalData with the partner-cardiogram category and GET.
  virtual void syncPartnerCardiograms() = 0;

  // The installed implementation; MissingServiceError when none is.
  static NotificationRequests& shared();
  // nullptr removes the installed one. Removed between tests.
  static void install(std::shared_ptr<NotificationRequests> requests);
};

}  // namespace vantaline
