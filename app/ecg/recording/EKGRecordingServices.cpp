/*
 * Holds the installed services in a function-local static, created on first use and so independent
 * of static initialisation order. A later install replaces the earlier one, and shared passes the
 * pointer through requireService.
 */
#include "ecg/recording/EKGRecordingServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace ekgrecordingservices {

std::shared_ptr<EKGRecordingServices>& installed() {
  static std::shared_ptr<EKGRecordingServices> services;
  return services;
}

}  // namespace ekgrecordingservices

void EKGRecordingServices::install(std::shared_ptr<EKGRecordingServices> services) {
  ekgrecordingservices::installed() = std::move(services);
}

std::shared_ptr<EKGRecordingServices> EKGRecordingServices::shared() {
  return requireService(ekgrecordingservices::installed(), "EKGRecordingServices");
}

}  // namespace vantaline
