/*
 * Sends medication data to the cloud, downloads it, and brings the answers back to the main queue.
 * The four methods that take a completion pass it through answerOnMain, so screens can update
 * directly from it. Posting readings takes an extra step: an accepted response is first processed
 * on a background queue, and the caller is answered after that.
 */
#include "shell/AppMedicationCloudServices.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "network/VitalDataRequestType.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationManager.h"

namespace vantaline {

namespace medicationcloud {

// The response is taken by value and moved into the block, so it outlives the network callback
// that delivered it. An empty completion is skipped here, which lets callers pass none.
void answerOnMain(ResponseCompletion completion, platform::Dictionary response) {
  if (!completion)
    return;
  platform::DispatchQueue::main()->async(
      [completion = std::move(completion), response = std::move(response)] {
        completion(response);
      });
}

// Just a boolean true counts; a missing entry, or the text "true", is treated as refused.
bool accepted(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  return success.isBool() && success.boolValue();
}

// Text is returned as it is and a number in decimal, so 401 gives "401"; a missing value or
// another type gives an empty string.
std::string textOf(const platform::Dictionary& response, const char* key) {
  const platform::Value value = response.get(key);
  if (const std::string* text = value.asString())
    return *text;
  return value.isNumber() ? std::to_string(value.longLongValue()) : std::string();
}

}  // namespace medicationcloud

void AppMedicationCloudServices::postMedicationReadings(const platform::Array& readings,
                                                        ResponseCompletion completion) {
  auto request = VitalDataRequestType::upload(VitalDataCategory::medicationReading, readings);
  if (!request) {
    // No request could be built, so nothing is sent; the caller still gets an answer, on the main
    // queue like the others.
    medicationcloud::answerOnMain(std::move(completion), platform::Dictionary{{"success", false}});
    return;
  }
  CloudDataManager::performVitalDataRequest(
      *request,
      [readings, completion = std::move(completion)](const platform::Dictionary& response) mutable {
        if (!medicationcloud::accepted(response)) {
          platform::Log::write(
              platform::LogLevel::Error, "",
              "Medication track refused: " + medicationcloud::textOf(response, "errorCode") + " " +
                  medicationcloud::textOf(response, "message"));
          // The refused response is passed on unchanged, so the caller can still read its error
          // code and message.
          medicationcloud::answerOnMain(std::move(completion), response);
          return;
        }
        // Processing the upload is kept off the thread that delivered the response. The readings
        // are captured by value because they are needed after postMedicationReadings has returned.
        platform::DispatchQueue::global()->async(
            [readings, response, completion = std::move(completion)]() mutable {
              CloudDataManager::handleCategoryUpload(
                  response, VitalDataCategory::medicationReading, readings,
                  [response, completion = std::move(completion)](bool) mutable {
                    medicationcloud::answerOnMain(std::move(completion), response);
                  });
            });
      });
}

void AppMedicationCloudServices::downloadProcessedMedicationReadings(
    int64_t from,
    int64_t to,
    ResponseCompletion completion) {
  CloudDataManager::downloadProcessedMedicationReadings(
      from, to, [completion = std::move(completion)](const platform::Dictionary& response) {
        // The completion is copied here, not moved, because a lambda that is not mutable holds it
        // as const.
        medicationcloud::answerOnMain(completion, response);
      });
}

void AppMedicationCloudServices::downloadMedicationReadings(ResponseCompletion completion) {
  CloudDataManager::downloadMedicationReadings(
      [completion = std::move(completion)](const platform::Dictionary& response) {
        medicationcloud::answerOnMain(completion, response);
      });
}

void AppMedicationCloudServices::sendMedicationDetails(const platform::Array& records,
                                                       ResponseCompletion completion) {
  CloudDataManager::syncMedicationDetails(
      records, [completion = std::move(completion)](const platform::Dictionary& response) {
        medicationcloud::answerOnMain(completion, response);
      });
}

std::string AppMedicationCloudServices::errorMessageKey(const std::string& code) {
  const auto codes = CloudDataManager::loadErrorCodes();
  const auto found = codes.find(code);
  // An empty string stands for a code that the table does not contain.
  return found == codes.end() ? std::string() : found->second;
}

std::optional<std::string> AppMedicationCloudServices::localizedErrorMessage(
    const platform::Dictionary& response) {
  return vantaline::localizedErrorMessage(response);
}

void AppMedicationCloudServices::startWatchTransferIfPaired() {
  ConnectedDeviceManager::shared().startWatchTransferIfPaired();
}

void AppMedicationCloudServices::syncMedicationDetailsAndTracking() {
  // Details are requested before tracking, but neither call is given a completion, so the second
  // does not wait here for the first one's result.
  SynchronizationManager::shared().syncMedicationDetails();
  SynchronizationManager::shared().syncMedicationTracking(HTTPMethod::post);
}

void AppMedicationCloudServices::syncDevices() {
  SynchronizationManager::shared().syncDevices();
}

}  // namespace vantaline
