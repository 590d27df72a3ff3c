// SCNativeThermometerProtocolParser: the core-side end of the parser bridge. nativeInitialize
// builds the signal pipeline (ThermometerProtocolParser), chains this bridge behind its frame
// decoder (from then on the pipeline owns it) and makes the bridge's serial queue. Each decoded
// reading the decoder hands in becomes an SCThermometerData, which a task on that queue gives to
// the processor; the decoder's thread never waits. A queued task holds the processor and the
// tracking record itself, so it runs safely after the pipeline (and this bridge) are gone.
#pragma once

#include <memory>
#include <vector>

#include "core/protocol/thermometer/ThermometerData.h"
#include "core/protocol/thermometer/ThermometerProtocolParser.h"
#include "core/util/stream/SyncStream.h"

namespace platform {
class DispatchQueue;
}

namespace sonolink {

class SCThermometerDataProcessor;
class SCTrackingData;

// The label text of the bridge's queue: the library's prefix and
// ".NativeThermometerProtocolParser.nextProcessQueue".
extern const char* const NEXT_PROCESS_QUEUE_NAME;

class SCNativeThermometerProtocolParser
    : public SyncStream<std::shared_ptr<ThermometerData>, void*> {
 public:
  SCNativeThermometerProtocolParser(std::shared_ptr<SCThermometerDataProcessor> processor,
                                    std::shared_ptr<SCTrackingData> trackingData);

  // Builds and starts the pipeline with this bridge behind it; the caller owns the facade.
  ThermometerProtocolParser* nativeInitialize();

  // The facade calls, each doing nothing (or answering 0, nothing) without a facade.
  static int nativeProcess(ThermometerProtocolParser* parser, const double* samples, int n);
  static double nativeGetSignalLevel(ThermometerProtocolParser* parser);
  // frequency, level, then frequency, amplitude and period of each of the 8000 measurements.
  static std::unique_ptr<std::vector<double>> nativeGetTrackingData(
      ThermometerProtocolParser* parser);
  // Stops and joins the pipeline (which destroys the bridge) and deletes the facade.
  static void nativeShutdown(ThermometerProtocolParser* parser);

  int process(std::shared_ptr<ThermometerData>& data) override;

 private:
  std::shared_ptr<platform::DispatchQueue> nextProcessQueue;
  const std::shared_ptr<SCThermometerDataProcessor> processor;
  const std::shared_ptr<SCTrackingData> trackingData;
};

}  // namespace sonolink
