/*
 * Serves the weight history: it uploads one reading, translates error codes, logs failed uploads
 * and shows the device pop-up. The upload response goes to the caller's completion alone, so the
 * caller has to pass a failure on to logUploadFailure itself.
 */
#include "shell/AppHistoryWeightServices.h"

#include "base/VitalDataCategory.h"
#include "data/Weight.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "logging/LogManager.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "sync/CloudDataManager.h"
#include "sync/SyncError.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

void AppHistoryWeightServices::uploadSingleReading(
    const Weight& reading,
    std::function<void(const platform::Dictionary&)> completion) {
  CloudDataManager::uploadSingleRecord(WeightDataManager::shared().singleUploadRecord(reading),
                                       VitalDataCategory::weight, std::move(completion));
}

std::string AppHistoryWeightServices::errorMessageKey(const std::string& code) {
  const auto codes = CloudDataManager::loadErrorCodes();
  const auto found = codes.find(code);
  // Codes missing from the table give an empty string, which callers must treat as "no specific
  // message".
  return found == codes.end() ? std::string() : found->second;
}

void AppHistoryWeightServices::logUploadFailure(const platform::Dictionary& response,
                                                const Weight& reading) {
  // The last sync time must be that of the weight category, since each category has its own.
  const SyncError error =
      SyncError::fromResponse(response, reading.syncTimestamp(), reading.updatedTimestamp(),
                              lastSyncTimestamp(VitalDataCategory::weight));
  const std::string text = error.logText();
  LogManager::addError(platform::Error::withDescription("SyncError", 0, text), text);
}

void AppHistoryWeightServices::showDeviceModel(const Weight& reading,
                                               std::function<void()> dismissed) {
  auto popup = DeviceModelAlertView::create();
  popup->configure(reading.deviceLocalName(), reading.userNumberInDevice(), DeviceReadingKind::none,
                   platform::ui::imageNamed("WeightDeviceModel"), "weight");
  // The caller's action and the content are set before show, because the pop-up is handed over
  // together with its configuration there.
  popup->dismissButtonAction = std::move(dismissed);
  platform::ui::MessagePresenter::shared().show(popup, popup->config);
}

}  // namespace vantaline
