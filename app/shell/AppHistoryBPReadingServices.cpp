/*
 * Serves the blood pressure history screens: it uploads one reading, maps error codes to message
 * keys, logs refused uploads and shows the device pop-up. An upload first turns the reading into a
 * record through BloodPressureDataManager; its response goes to the caller's completion, and the
 * caller passes it back to logUploadFailure or errorMessageKey as needed.
 */
#include "shell/AppHistoryBPReadingServices.h"

#include "base/VitalDataCategory.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "logging/LogManager.h"
#include "platform/foundation/Error.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "sync/CloudDataManager.h"
#include "sync/SyncError.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

void AppHistoryBPReadingServices::uploadSingleReading(
    const BloodPressure& reading,
    std::function<void(const platform::Dictionary&)> completion) {
  CloudDataManager::uploadSingleRecord(
      BloodPressureDataManager::shared().singleUploadRecord(reading),
      VitalDataCategory::bloodPressure, std::move(completion));
}

std::string AppHistoryBPReadingServices::errorMessageKey(const std::string& code) {
  const auto codes = CloudDataManager::loadErrorCodes();
  const auto found = codes.find(code);
  // An unknown code gives an empty string, so callers can tell that there is no specific message.
  // The text is returned by value because the table is local.
  return found == codes.end() ? std::string() : found->second;
}

void AppHistoryBPReadingServices::logUploadFailure(const platform::Dictionary& response,
                                                   const BloodPressure& reading) {
  // The reading's own sync and update times and the category's last sync time go into the error,
  // so the log text can describe the sync state along with the response.
  const SyncError error =
      SyncError::fromResponse(response, reading.syncTimestamp(), reading.updatedTimestamp(),
                              lastSyncTimestamp(VitalDataCategory::bloodPressure));
  const std::string text = error.logText();
  LogManager::addLog("SyncError", text);
  LogManager::addError(platform::Error::withDescription("SyncError", 0, text), text);
}

void AppHistoryBPReadingServices::showDeviceModel(const BloodPressure& reading,
                                                  bool shouldAutorotate) {
  auto popup = DeviceModelAlertView::create();
  popup->configure(reading.deviceLocalName(), reading.userNumberInDevice(),
                   static_cast<DeviceReadingKind>(deviceDialogReadingKind(reading)),
                   platform::ui::imageNamed("BpDeviceModel"), "bp");
  popup->modelViewIsAccessibilityModal = true;
  // The modal flag is set on the inner view too when it exists, so that VoiceOver stays inside the
  // pop-up.
  if (popup->modelView)
    popup->modelView->accessibilityViewIsModal = true;
  // The configuration must be complete before show, which receives it below. The background is
  // dimmed with half-opaque black; a tap there closes the pop-up, while a tap on the pop-up or a
  // swipe does not.
  popup->config.dimBackground = true;
  popup->config.dimColor = platform::graphics::Color::black();
  popup->config.dimAlpha = 0.5;
  popup->config.dimTapHides = true;
  popup->config.tapToHide = false;
  popup->config.swipeToHide = false;
  popup->config.shouldAutorotate = shouldAutorotate;
  platform::ui::MessagePresenter::shared().show(popup, popup->config);
}

bool AppHistoryBPReadingServices::hasPairedPPWDevice() {
  return ConnectedDeviceManager::shared().hasPairedPPWDevice(false, false);
}

}  // namespace vantaline
