#include "ecg/dashboard/EKGDeviceSelectionServices.h"

namespace vantaline {

namespace ekgdeviceselection {

EKGDeviceSelectionServices& installed() {
  static EKGDeviceSelectionServices services;
  return services;
}

}  // namespace ekgdeviceselection

void EKGDeviceSelectionServices::install(EKGDeviceSelectionServices services) {
  ekgdeviceselection::installed() = std::move(services);
}

const EKGDeviceSelectionServices& EKGDeviceSelectionServices::shared() {
  return ekgdeviceselection::installed();
}

}  // namespace vantaline
