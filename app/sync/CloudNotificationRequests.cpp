/*
 * Forwards each notification request to the cloud data manager or the synchronisation and keeps no
 * state of its own. Where a completion is given, it travels on with the request and receives the
 * answer unchanged; the other calls report nothing back to their caller.
 */
#include "sync/CloudNotificationRequests.h"

#include <utility>

#include "network/ApplicationRequestTypes.h"
#include "network/ContentRequestTypes.h"
#include "network/ProfileRequestType.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"

namespace vantaline {

void CloudNotificationRequests::getInAppMessage(const platform::Dictionary& details,
                                                Completion completion) {
  CloudDataManager::performInAppMessageRequest(InAppMessageRequestType(details),
                                               std::move(completion));
}

// The response goes to the shared user handling whether or not it was successful. Its result
// callback does nothing because no caller waits for it.
void CloudNotificationRequests::getUser() {
  CloudDataManager::performProfileRequest(ProfileRequestType(ProfileRequestType::Case::getUser),
                                          [](const platform::Dictionary& response) {
                                            CloudDataManager::handleUserResponse(response,
                                                                                 [](bool) {});
                                          });
}

void CloudNotificationRequests::requestInsight(Completion completion) {
  CloudDataManager::performProfileRequest(ProfileRequestType(ProfileRequestType::Case::insight),
                                          std::move(completion));
}

// Sent without a completion, so the caller does not learn whether the request succeeded.
void CloudNotificationRequests::sendEmailPairingInstructions(const std::string& deviceModel) {
  CloudDataManager::performDevicePairingInstructionRequest(
      DevicePairingInstructionRequestType::sendEmailPairingInstructions(deviceModel));
}

void CloudNotificationRequests::trackDevicePairingInstructions(
    bool sendEmail,
    const std::optional<std::string>& deviceModel) {
  CloudDataManager::performDevicePairingInstructionRequest(
      DevicePairingInstructionRequestType::trackDevicePairingInstructions(sendEmail, deviceModel));
}

void CloudNotificationRequests::updatePushNotificationToken() {
  CloudDataManager::updatePushNotificationToken();
}

// HTTPMethod::get selects the download direction, and the list limits the synchronisation to this
// one category.
void CloudNotificationRequests::syncPartnerCardiograms() {
  SynchronizationManager::shared().syncVitalData({VitalDataCategory::sivaro}, HTTPMethod::get);
}

}  // namespace vantaline
