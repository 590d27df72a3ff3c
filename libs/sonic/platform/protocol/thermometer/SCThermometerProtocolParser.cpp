#include "platform/protocol/thermometer/SCThermometerProtocolParser.h"

#include "platform/protocol/thermometer/SCNativeThermometerProtocolParser.h"
#include "platform/tracking/SCTrackingData.h"

namespace sonolink {

SCThermometerProtocolParser::SCThermometerProtocolParser(
    std::shared_ptr<SCThermometerDataProcessor> processor,
    std::shared_ptr<SCTrackingData> trackingData)
    : processor_(std::move(processor)), trackingData_(std::move(trackingData)) {
  nativeProtocolParser_ = new SCNativeThermometerProtocolParser(processor_, trackingData_);
  parser_ = nativeProtocolParser_->nativeInitialize();
}

SCThermometerProtocolParser::~SCThermometerProtocolParser() {
  shutdown();
}

int32_t SCThermometerProtocolParser::process(const double* samples, int32_t size) {
  std::lock_guard guard(mutex_);
  return SCNativeThermometerProtocolParser::nativeProcess(parser_, samples, size);
}

double SCThermometerProtocolParser::getSignalLevel() {
  std::lock_guard guard(mutex_);
  return SCNativeThermometerProtocolParser::nativeGetSignalLevel(parser_);
}

void SCThermometerProtocolParser::setTrackingData() {
  std::unique_ptr<std::vector<double>> numbers;
  {
    std::lock_guard guard(mutex_);
    if (!parser_)
      return;
    numbers = SCNativeThermometerProtocolParser::nativeGetTrackingData(parser_);
  }
  if (!numbers || numbers->size() <= 1 || !trackingData_)
    return;
  std::lock_guard record(trackingData_->lock());
  auto& signal = *trackingData_->sonic->thermometerSignal;
  signal.freq = (*numbers)[0];
  signal.level = (*numbers)[1];
  if (numbers->size() < 3)
    signal.signal.reset();
  else
    signal.signal.emplace(numbers->begin() + 2, numbers->end());
}

void SCThermometerProtocolParser::shutdown() {
  ThermometerProtocolParser* parser;
  {
    std::lock_guard guard(mutex_);
    parser = parser_;
    parser_ = nullptr;
    nativeProtocolParser_ = nullptr;
  }
  // Joined outside the lock: a block being handed in has been queued already.
  if (parser)
    SCNativeThermometerProtocolParser::nativeShutdown(parser);
}

}  // namespace sonolink
