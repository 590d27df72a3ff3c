/*
 * Adds the schemas of the connected devices, their sequence numbers and the partner-programme
 * records to the registry the caller passes by reference, and keeps no state of its own.
 */
#include "devices/connectivity/DeviceRecords.h"

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/telehealth/PartnerSettings.h"
#include "platform/db/Registry.h"

namespace vantaline::devices {

void registerRecords(platform::db::Registry& registry) {
  registry.add(ConnectedDevice::sequenceNumberSchema());
  registry.add(ConnectedDevice::schema());
  // The partner-programme settings.
  registry.add(ZLTVitalsTracking::schema());
  registry.add(ZLTVitalStatus::schema());
  registry.add(PartnerSettings::schema());
}

}  // namespace vantaline::devices
