// HistoryWeightServices: what the extended weight history asks of the cloud upload, the
// error-code table, the device registry and the network, which sit above the vitals. The
// composition root installs the app's answers; a holder without them fails (MissingServiceError).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class Weight;

class HistoryWeightServices : public ServiceHolder<HistoryWeightServices> {
 public:
  static constexpr const char* serviceName = "HistoryWeightServices";

  virtual ~HistoryWeightServices() = default;

  // Uploads the one reading's cloud record as a weight record; the completion gets the answer
  // ("success", "errorCode") on any queue.
  virtual void uploadSingleReading(const Weight& reading,
                                   std::function<void(const platform::Dictionary&)> completion) = 0;
  // The message key the error-code table holds for the code; empty when it holds none.
  virtual std::string errorMessageKey(const std::string& code) = 0;
  // Logs the failed upload of the reading with the answer's error code ("UNKNOWN_ERROR_CODE"
  // without one) and records it as an error.
  virtual void logUploadFailure(const platform::Dictionary& response, const Weight& reading) = 0;
  // Shows the device pop-up of the reading's device ("WeightDeviceModel", "weight"); the
  // dismissal calls `dismissed`.
  virtual void showDeviceModel(const Weight& reading, std::function<void()> dismissed) = 0;
};

}  // namespace vantaline
