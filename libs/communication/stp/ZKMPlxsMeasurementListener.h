// ZKMPlxsMeasurementListener: what the pulse-oximeter driver reports of a read: each spot-check
// reading passed on (live or stored, with the PLX Features read at the start), then the end of
// the read.
#pragma once

#include <memory>

#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"

namespace velmo {

class ZKMPlxsMeasurementListener {
 public:
  virtual ~ZKMPlxsMeasurementListener() = default;
  virtual void onGet(
      const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
      const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& measurement) = 0;
  virtual void onFinish(bool isSuccess) = 0;
};

}  // namespace velmo
