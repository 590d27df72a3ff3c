// ZKMGlsMeasurementListener: what the glucose driver reports of a read of stored records: each
// record (with the Glucose Feature read at the start, and its context when the meter sent one),
// then the end of the read.
#pragma once

#include <memory>

#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"

namespace velmo {

class ZKMGlsMeasurementListener {
 public:
  virtual ~ZKMGlsMeasurementListener() = default;
  // measurementContext is nullptr for a record whose measurement announces no context.
  virtual void onGet(
      const std::shared_ptr<GlucoseFeatureAnalyzer>& feature,
      const std::shared_ptr<GlucoseMeasurementAnalyzer>& measurement,
      const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& measurementContext) = 0;
  virtual void onFinish(bool isSuccess) = 0;
};

}  // namespace velmo
