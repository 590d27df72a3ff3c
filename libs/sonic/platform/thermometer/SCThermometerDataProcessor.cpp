#include "platform/thermometer/SCThermometerDataProcessor.h"

#include "core/util/log/Log.h"
#include "platform/tracking/SCTrackingData.h"
#include "platform/util/log/SCLog.h"

namespace sonolink {

SCThermometerDataProcessor::SCThermometerDataProcessor(
    std::shared_ptr<SCThermometerListener> listener,
    std::shared_ptr<SCTrackingData> trackingData)
    : listener_(std::move(listener)), mTrackingData_(std::move(trackingData)) {}

int32_t SCThermometerDataProcessor::process(const std::shared_ptr<SCThermometerData>& data) {
  if (!data) {
    SCLog::log(Log::ERROR, "SCThermometerDataProcessor", "Data is nil");
    return 0;
  }
  SCLog::log(Log::INFO, "SCThermometerDataProcessor", "data=%s", data->toString().c_str());
  if (mTrackingData_) {
    // Errors and the stop change the record on other threads: hold its lock token here too.
    std::lock_guard record(mTrackingData_->lock());
    mTrackingData_->sonic->device->model = data->model();
    auto& result = *mTrackingData_->sonic->result;
    result.status = "success";
    result.errorCode = 0;
    result.errorDetail = platform::Value();
  }
  if (listener_)
    listener_->onReceive(data);
  return 0;
}

}  // namespace sonolink
