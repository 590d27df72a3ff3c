// TeleHealthConnectedDevice: the record of one telehealth device session. It takes every value the
// device SDK delivers (store()), keeps the model name and category the device reports, and turns
// the device's measurement records into the app's transfer dictionary (`vitalData`): blood
// pressure under "VELMOVitalDataBloodPressureKey", weight under "VELMOVitalDataWeightKey", filling
// only the telehealth fields of the models (those ending in ForTH) and the start date. It also
// builds the pairing dictionary the pairing screen receives and the device information the saver
// receives with the readings. Main queue only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/BloodPressureVitalDataModel.h"
#include "data/WeightVitalDataModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct TeleHealthConnectedDevice {
  // The device SDK's category numbers.
  static constexpr int64_t kBloodPressureMonitor = 1;
  static constexpr int64_t kWeightScale = 2;

  std::string deviceLocalName;
  std::string uuid;
  std::string deviceModel;
  std::string displayName;
  std::string serialId;
  std::string modelName;
  int64_t userNumberInDevice = 1;
  // The category the device reported; a device that never reports one counts as a blood-pressure
  // monitor.
  int64_t category = kBloodPressureMonitor;
  platform::Dictionary vitalData;

  // One value the SDK delivered, with its data type number (0 current time ... 10 measurement
  // records): the model name (2) and category (3) are kept, measurement records are converted,
  // the rest is only written to the console.
  void store(const platform::Value& value, uint64_t dataType);
  // Converts a list of measurement records by `category`; anything but a list of dictionaries, an
  // empty list or another category leaves `vitalData` unchanged. A converted list replaces an
  // earlier one of its kind.
  void convertMeasurementRecords(const platform::Value& records);

  // "deviceLocalName", "uuid", "deviceSerialID", "modelName" and "identifier" (the model name).
  platform::Dictionary pairingDeviceInfo() const;
  // The device information handed to the saver with the readings: local name, uuid, serial id,
  // the model name as identity and display name, and the telehealth mark.
  platform::Dictionary deviceInformation() const;

  // The conversions of one record. The height is the signed-in user's profile height text (none
  // without a profile); it is only read when the record carries no BMI.
  static BloodPressureVitalDataModel bloodPressureModel(const platform::Dictionary& record);
  static WeightVitalDataModel weightModel(const platform::Dictionary& record,
                                          const std::optional<std::string>& profileHeight);
  // The signed-in user's profile height text; none without a profile (a database that does not
  // open is reported to the crash reporter and counts as none).
  static std::optional<std::string> signedInUserHeight();
};

}  // namespace vantaline
