/*
 * Reads the average heart rate from a recording's evaluation, giving nothing rather than zero when
 * there is no evaluation.
 */
#include "shell/AppEKGHealthAppServices.h"

#include "ecg/EKGRecordParts.h"

namespace vantaline {

std::optional<double> AppEKGHealthAppServices::averageHeartRate(const EKGRecord& record) {
  auto evaluation = record.evaluationResult();
  if (!evaluation)
    return std::nullopt;
  return static_cast<double>(evaluation->averageHeartRate());
}

}  // namespace vantaline
