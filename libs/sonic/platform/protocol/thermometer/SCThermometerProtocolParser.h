// SCThermometerProtocolParser: the receiver's handle on one signal pipeline. Creating it builds
// and starts the pipeline with the parser bridge behind the frame decoder; process hands it
// blocks of 44100 Hz samples; getSignalLevel and setTrackingData read it; shutdown stops and
// joins it, after which the handle does nothing. Any thread may call it; a block handed in while
// shutdown runs is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace sonolink {

class SCNativeThermometerProtocolParser;
class SCThermometerDataProcessor;
class SCTrackingData;
class ThermometerProtocolParser;

class SCThermometerProtocolParser {
 public:
  SCThermometerProtocolParser(std::shared_ptr<SCThermometerDataProcessor> processor,
                              std::shared_ptr<SCTrackingData> trackingData);
  ~SCThermometerProtocolParser();
  SCThermometerProtocolParser(const SCThermometerProtocolParser&) = delete;
  SCThermometerProtocolParser& operator=(const SCThermometerProtocolParser&) = delete;

  // Always 0.
  int32_t process(const double* samples, int32_t size);
  double getSignalLevel();
  // Copies the pipeline's tracking snapshot into the tracking record's thermometerSignal.
  void setTrackingData();
  void shutdown();

 private:
  std::mutex mutex_;
  const std::shared_ptr<SCThermometerDataProcessor> processor_;
  const std::shared_ptr<SCTrackingData> trackingData_;
  // Owned by the pipeline once initialised.
  SCNativeThermometerProtocolParser* nativeProtocolParser_ = nullptr;
  ThermometerProtocolParser* parser_ = nullptr;
};

}  // namespace sonolink
