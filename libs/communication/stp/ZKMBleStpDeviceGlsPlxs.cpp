// The glucose and pulse-oximeter drivers of the standard-profile link device.
#include "stp/ZKMBleStpDevice.h"

#include "stp/ZKMBleStpServiceEx.h"
#include "stp/ZKMSigCallbackBase.h"
#include "stp/ZKMSigGls.h"
#include "stp/ZKMSigPlxs.h"

namespace velmo {

// A false flag leaves its pointer untouched, so it stays null in a fresh Drivers, and a later
// start for that service returns false. With hasGlucose true and hasPulseOximeter false, startGls
// has a driver while startPlxs gives up at once. drivers.stpService must be set before a true flag
// is passed, because it is dereferenced without a test.
void ZKMBleStpDevice::takeGlsPlxsDrivers(ZKMBleStpDevice&,
                                         Drivers& drivers,
                                         bool hasGlucose,
                                         bool hasPulseOximeter) {
  if (hasGlucose)
    drivers.gls = drivers.stpService->getGlsApi();
  if (hasPulseOximeter)
    drivers.plxs = drivers.stpService->getPlxsApi();
}

// False means either that there is no glucose driver or that the driver itself refused; the caller
// can't tell which.
bool ZKMBleStpDevice::startGls(const Drivers& drivers,
                               bool count,
                               int32_t sequenceNumber,
                               const std::shared_ptr<ZKMBleDevice>& owner) {
  if (!drivers.gls)
    return false;
  if (count)
    return drivers.gls->getNumberOfStoredRecords(
        sequenceNumber, std::make_shared<ZKMGlsRacpNumberOfStoredRecordsCallback>(owner));
  return drivers.gls->getMeasurement(sequenceNumber,
                                     std::make_shared<ZKMGlsMeasurementCallback>(owner));
}

bool ZKMBleStpDevice::startPlxs(const Drivers& drivers,
                                int operation,
                                const std::shared_ptr<ZKMBleDevice>& owner) {
  if (!drivers.plxs)
    return false;
  switch (operation) {
    case 0:
      return drivers.plxs->getMeasurement(std::make_shared<ZKMPlxsMeasurementCallback>(owner));
    case 1:
      return drivers.plxs->deleteStoredRecords(
          std::make_shared<ZKMPlxsRacpDeleteStoredRecordsCallback>(owner));
    // Every value other than 0 and 1 lands here, so 2 asks for the count, and so would 3.
    default:
      return drivers.plxs->getNumberOfStoredRecords(
          std::make_shared<ZKMPlxsRacpNumberOfStoredRecordsCallback>(owner));
  }
}

}  // namespace velmo
