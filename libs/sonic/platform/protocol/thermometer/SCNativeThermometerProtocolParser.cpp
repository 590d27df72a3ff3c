#include "platform/protocol/thermometer/SCNativeThermometerProtocolParser.h"

#include "core/util/Array.h"
#include "core/util/log/Log.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/thermometer/SCThermometerDataProcessor.h"
#include "platform/util/SCQueueLabels.h"
#include "sonolink/SCThermometerData.h"

namespace sonolink {

namespace nativebridge {
const std::string& nextProcessQueueLabel() {
  static const std::string label =
      scQueueLabel(".NativeThermometerProtocolParser.nextProcessQueue");
  return label;
}
}  // namespace nativebridge

const char* const NEXT_PROCESS_QUEUE_NAME = nativebridge::nextProcessQueueLabel().c_str();

SCNativeThermometerProtocolParser::SCNativeThermometerProtocolParser(
    std::shared_ptr<SCThermometerDataProcessor> processor,
    std::shared_ptr<SCTrackingData> trackingData)
    : processor(std::move(processor)), trackingData(std::move(trackingData)) {}

ThermometerProtocolParser* SCNativeThermometerProtocolParser::nativeInitialize() {
  Log::open();
  auto* parser = new ThermometerProtocolParser();
  nextProcessQueue = ::platform::DispatchQueue::create(nativebridge::nextProcessQueueLabel());
  parser->chain(std::shared_ptr<Stream>(this));
  return parser;
}

int SCNativeThermometerProtocolParser::nativeProcess(ThermometerProtocolParser* parser,
                                                     const double* samples,
                                                     int n) {
  if (!parser || !samples || n <= 0)
    return 0;
  Array<double> block(n);
  std::copy_n(samples, n, block.get());
  parser->put(block);
  return 0;
}

double SCNativeThermometerProtocolParser::nativeGetSignalLevel(ThermometerProtocolParser* parser) {
  return parser ? parser->getSignalLevel() : 0.0;
}

std::unique_ptr<std::vector<double>> SCNativeThermometerProtocolParser::nativeGetTrackingData(
    ThermometerProtocolParser* parser) {
  if (!parser)
    return nullptr;
  auto snapshot = std::make_unique<TrackingData>();
  parser->getTrackingData(*snapshot);
  auto numbers = std::make_unique<std::vector<double>>();
  numbers->reserve(2 + 3 * TrackingData::SIGNAL_COUNT);
  numbers->push_back(snapshot->frequency);
  numbers->push_back(snapshot->level);
  for (const auto& s : snapshot->signals) {
    numbers->push_back(s.frequency);
    numbers->push_back(s.amplitude);
    numbers->push_back(s.period);
  }
  return numbers;
}

void SCNativeThermometerProtocolParser::nativeShutdown(ThermometerProtocolParser* parser) {
  if (parser) {
    parser->shutdown();
    delete parser;
  }
  Log::close();
}

int SCNativeThermometerProtocolParser::process(std::shared_ptr<ThermometerData>& data) {
  auto reading = std::make_shared<SCThermometerData>();
  if (data) {
    reading->setModel(data->model);
    reading->setSequence(data->sequence);
    reading->setDateTime(::platform::Date(static_cast<double>(data->dateTime)));
    auto values = reading->bodyTemp();
    for (size_t i = 0; i < values.size() && i < ThermometerData::COUNT_BODYTEMP; ++i) {
      values[i]->setIndex(data->bodyTemp[i].index);
      values[i]->setValue(data->bodyTemp[i].value);
      values[i]->setExponent(data->bodyTemp[i].exponent);
      values[i]->setUnit(data->bodyTemp[i].unit);
    }
  }
  // The task holds the processor itself: it may run after this bridge is gone.
  if (nextProcessQueue)
    nextProcessQueue->async([processor = processor, reading] {
      if (processor)
        processor->process(reading);
    });
  return 0;
}

}  // namespace sonolink
