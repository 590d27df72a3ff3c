// ZKMUUIDs: the Bluetooth identifiers the device SDK works with, built once for the process and
// used by role: the standard services and characteristics it reads, and the maker's option and
// pulse-oximeter services with their characteristics (placeholder values of the maker's, kept
// here alone for the SDK). ZKMUUIDDescription writes a UUID into a log line as its name from the
// bundle's "UUIDDescriptions" table followed by its text in parentheses.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bluetooth/BluetoothUUID.h"

namespace vantaline::sdk {

// The maker's Bluetooth company identifier, first in its manufacturer-specific advertisement data
// (a placeholder: the value reserved for tests, assigned to nobody).
inline constexpr uint16_t ZKMMakerCompanyIdentifier = 0xFFFF;
// The maker's company name where the app names the maker of a reading (a placeholder).
inline constexpr const char* ZKMMakerCompanyName = "Manufacturer";

struct ZKMUUIDs {
  using UUID = platform::bluetooth::BluetoothUUID;

  // Services.
  UUID batteryService;
  UUID bloodPressureService;
  UUID bodyCompositionService;
  UUID currentTimeService;
  UUID deviceInformationService;
  UUID optionService;  // the maker's: record access
  UUID userDataService;
  UUID weightScaleService;
  UUID pulseOximeterService;  // the maker's
  UUID healthThermometerService;

  // Characteristics and the presentation format descriptor.
  UUID batteryLevel;
  UUID bloodPressureFeature;
  UUID bloodPressureMeasurement;
  UUID bodyCompositionFeature;
  UUID bodyCompositionMeasurement;
  UUID currentTime;
  UUID databaseChangeIncrement;
  UUID dateOfBirth;
  UUID gender;
  UUID height;
  UUID modelNumberString;
  UUID extendedBodyCompositionMeasurement;  // the maker's
  UUID recordAccessControlPoint;            // of the option service
  UUID userControlPoint;
  UUID weightMeasurement;
  UUID weightScaleFeature;
  UUID characteristicPresentationFormat;
  UUID pulseOximeterFeatures;                  // the maker's
  UUID pulseOximeterSpotCheckMeasurement;      // the maker's
  UUID pulseOximeterRecordAccessControlPoint;  // the maker's
  UUID temperatureMeasurement;

  static const ZKMUUIDs& shared();
};

// "<name> (<UUID text>)", the name looked up by the upper-case UUID text in "UUIDDescriptions";
// "Unknown (<UUID text>)" without an entry.
std::string ZKMUUIDDescription(const platform::bluetooth::BluetoothUUID& uuid);

}  // namespace vantaline::sdk
