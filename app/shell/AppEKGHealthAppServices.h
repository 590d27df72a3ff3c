// AppEKGHealthAppServices: the ECG feature's answers to the health-store export of recordings.
#pragma once

#include "health/EKGHealthAppManager.h"

namespace vantaline {

class AppEKGHealthAppServices : public EKGHealthAppServices {
 public:
  std::optional<double> averageHeartRate(const EKGRecord& record) override;
};

}  // namespace vantaline
