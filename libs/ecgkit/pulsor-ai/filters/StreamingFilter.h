// StreamingFilter: a filter fed one millivolt sample at a time, which answers the filtered sample
// delay() samples back; a filter that detects beats reports a new heart rate through a
// HeartRateUpdate.
#pragma once

#include <cstdint>

#include "recording/core/Units.h"

namespace ritmova::zq {

struct HeartRateUpdate {
  bool valid = false;      // the record carries a new heart rate
  int32_t heart_rate = 0;  // beats per minute, rounded
  int32_t delay = 0;       // input samples since the beat that produced it entered the filter
};

class StreamingFilter {
 public:
  virtual ~StreamingFilter() = default;
  // update may be null; a filter that reports no rate never writes it.
  virtual units::mV<double> filterSample(units::mV<double> sample, HeartRateUpdate* update) = 0;
  virtual void reset() = 0;
  virtual int delay() const = 0;
};

}  // namespace ritmova::zq
