// HistoryBPReadingServices: what the blood-pressure history screens ask of the cloud upload, the
// error-code table and the device registry, which sit above the vitals. The composition root
// installs the app's answers; a holder without them fails (MissingServiceError).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "ui/HistoryDates.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class BloodPressure;

// What the ECG history screen (storyboard "History", "HistoryEKGViewController") takes when a
// blood-pressure reading opens it: the date selection and the reading whose ECG to show.
class HistoryEKGReadingReceiver {
 public:
  virtual ~HistoryEKGReadingReceiver() = default;
  virtual void showBpAndEKGReading(DateSelectionType selection, const BloodPressure& reading) = 0;
};

class HistoryBPReadingServices : public ServiceHolder<HistoryBPReadingServices> {
 public:
  static constexpr const char* serviceName = "HistoryBPReadingServices";

  virtual ~HistoryBPReadingServices() = default;

  // Uploads the one reading ("postBloodPressure" with a one-element list); the completion gets
  // the answer ("success", "errorCode") on any queue.
  virtual void uploadSingleReading(const BloodPressure& reading,
                                   std::function<void(const platform::Dictionary&)> completion) = 0;
  // The message key the error-code table holds for the code; empty when it holds none.
  virtual std::string errorMessageKey(const std::string& code) = 0;
  // Logs the failed upload of the reading with the answer's error code ("UNKNOWN_ERROR_CODE"
  // without one) and records it as an error.
  virtual void logUploadFailure(const platform::Dictionary& response,
                                const BloodPressure& reading) = 0;
  // Shows the connected-device pop-up of the reading's device, its model view an accessibility
  // modal view, over a dimmed background (black, 50 %) that closes it when tapped, no swipe
  // hiding it; the screen under it rotates as `shouldAutorotate` says.
  virtual void showDeviceModel(const BloodPressure& reading, bool shouldAutorotate) = 0;
  // Whether an active pulse-wave ("ppw") device is paired (the AFib count's banner shows then).
  virtual bool hasPairedPPWDevice() = 0;
};

}  // namespace vantaline
