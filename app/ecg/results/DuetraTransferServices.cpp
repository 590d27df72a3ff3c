/*
 * Keeps the one installed service object for the process, which install replaces and shared hands
 * out.
 */
#include "ecg/results/DuetraTransferServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace duetratransferservices {

// A function-local static is built on first use, so install works however early it is called.
std::shared_ptr<DuetraTransferServices>& installed() {
  static std::shared_ptr<DuetraTransferServices> services;
  return services;
}

}  // namespace duetratransferservices

void DuetraTransferServices::install(std::shared_ptr<DuetraTransferServices> services) {
  duetratransferservices::installed() = std::move(services);
}

std::shared_ptr<DuetraTransferServices> DuetraTransferServices::shared() {
  return requireService(duetratransferservices::installed(), "DuetraTransferServices");
}

}  // namespace vantaline
