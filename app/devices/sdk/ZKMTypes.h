// The device SDK's public value types, shared by the device sessions, the device manager and the
// application: device events, data types, completion reasons, device categories, connection
// states, and the string keys of session options, device information, advertisement data,
// measurement records and user data, with the description texts the SDK logs for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantaline::sdk {

// Events of a device session's state machine (posted with updateWithEvent).
enum class ZKMDeviceEvent : uint64_t {
  Start = 1,
  Cancel = 2,
  ServicesDiscovered = 3,
  IncludedServicesDiscovered = 4,
  CharacteristicsDiscovered = 5,
  DescriptorsDiscovered = 6,
  NotificationStateUpdated = 7,
  CharacteristicValueUpdated = 8,
  DescriptorValueRead = 9,
  WriteResponse = 10,
};

// What the data observer is given.
enum class ZKMDataType : uint64_t {
  CurrentTime = 0,
  BatteryLevel = 1,
  ModelName = 2,
  DeviceCategory = 3,
  RegisteredUserIndex = 4,
  AuthenticatedUserIndex = 5,
  DeletedUserIndex = 6,
  UserData = 7,
  DatabaseChangeIncrement = 8,
  SequenceNumberOfLatestRecord = 9,
  MeasurementRecords = 10,
};

// Why a scan or a session ended.
enum class ZKMCompletionReason : uint64_t {
  Disconnected = 1,
  Canceled = 2,
  PoweredOff = 3,
  Busy = 4,
  InvalidDeviceIdentifier = 5,
  FailedToConnect = 6,
  FailedToTransfer = 7,
  FailedToRegisterUser = 8,
  FailedToAuthenticateUser = 9,
  FailedToDeleteUser = 10,
  FailedToSetUserData = 11,
  OperationNotSupported = 12,
  ConnectionTimedOut = 13,
};

enum class ZKMDeviceCategory : int64_t {
  Any = -1,  // only as a scan filter
  Unknown = 0,
  BloodPressureMonitor = 1,
  WeightScale = 2,
  BodyCompositionMonitor = 3,
  PulseOximeter = 4,
  HealthThermometer = 5,
};

enum class ZKMConnectionState : uint64_t {
  Disconnected = 0,
  Connecting = 1,
  Connected = 2,
  Disconnecting = 3,
};

// Build options of the SDK: every application closure runs on the main queue, and enabling a
// notification is retried every second, up to 30 times.
inline constexpr bool ZKMOptionCallbackUsingMainQueue = true;
inline constexpr bool ZKMOptionEnableRetryForNotificationActivation = true;
inline constexpr double ZKMOptionRetryIntervalForNotificationActivation = 1.0;
inline constexpr int ZKMOptionRetryCountForNotificationActivation = 30;

// "Current Time" ... "Measurement Records"; none above 10.
std::optional<std::string> ZKMDataTypeDescription(ZKMDataType type);
// "Disconnected" ... "Connection Timed Out"; "Unknown" for any other code, 0 included.
std::string ZKMCompletionReasonDescription(ZKMCompletionReason reason);
// "Any", "Unknown", "Blood Pressure Monitor" ... "Health Thermometer"; "Unknown" otherwise.
std::string ZKMDeviceCategoryDescription(ZKMDeviceCategory category);
// "Disconnected" ... "Disconnecting"; none for any other value.
std::optional<std::string> ZKMConnectionStateDescription(ZKMConnectionState state);

// Keys of a session's options dictionary; a missing boolean reads as false.
namespace ZKMSessionOptionKey {
inline constexpr const char* ReadMeasurementRecords = "optReadMeasurementRecords";
inline constexpr const char* AllowControlOfReadingPositionToMeasurementRecords =
    "optAllowControlOfReadingPositionToMeasurementRecords";
inline constexpr const char* SequenceNumberOfFirstRecordToRead =
    "optSequenceNumberOfFirstRecordToRead";
inline constexpr const char* AccessToVelmoExtendedMeasurementRecords =
    "optAccessToVelmoExtendedMeasurementRecords";
inline constexpr const char* RegisterNewUser = "optRegisterNewUser";
inline constexpr const char* DeleteUserData = "optDeleteUserData";
inline constexpr const char* ConsentCode = "optConsentCode";
inline constexpr const char* UserIndex = "optUserIndex";
inline constexpr const char* UserData = "optUserData";
inline constexpr const char* DatabaseChangeIncrementValue = "optDatabaseChangeIncrementValue";
inline constexpr const char* UserDataUpdateFlag = "optUserDataUpdateFlag";
inline constexpr const char* ConnectionWaitTime = "optConnectionWaitTime";
}  // namespace ZKMSessionOptionKey

// Keys of a measurement record (one dictionary per measurement, as the data observer gets them
// under "Measurement Records").
namespace ZKMMeasurementRecordKey {
inline constexpr const char* TimeStamp = "timeStamp";
inline constexpr const char* UserIndex = "userIndex";
inline constexpr const char* SequenceNumber = "sequenceNumber";
inline constexpr const char* BloodPressureUnit = "bloodPressureUnit";
inline constexpr const char* Systolic = "systolic";
inline constexpr const char* Diastolic = "diastolic";
inline constexpr const char* MeanArterialPressure = "meanArterialPressure";
inline constexpr const char* PulseRate = "pulseRate";
inline constexpr const char* BloodPressureMeasurementStatus = "bloodPressureMeasurementStatus";
inline constexpr const char* WeightUnit = "weightUnit";
inline constexpr const char* HeightUnit = "heightUnit";
inline constexpr const char* Weight = "weight";
inline constexpr const char* Height = "height";
inline constexpr const char* BMI = "BMI";
inline constexpr const char* BodyFatPercentage = "bodyFatPercentage";
inline constexpr const char* BasalMetabolism = "basalMetabolism";
inline constexpr const char* MusclePercentage = "musclePercentage";
inline constexpr const char* MuscleMass = "muscleMass";
inline constexpr const char* FatFreeMass = "fatFreeMass";
inline constexpr const char* SoftLeanMass = "softLeanMass";
inline constexpr const char* BodyWaterMass = "bodyWaterMass";
inline constexpr const char* Impedance = "impedance";
inline constexpr const char* SkeletalMusclePercentage = "skeletalMusclePercentage";
inline constexpr const char* VisceralFatLevel = "visceralFatLevel";
inline constexpr const char* BodyAge = "bodyAge";
inline constexpr const char* BodyFatPercentageStageEvaluation = "bodyFatPercentageStageEvaluation";
inline constexpr const char* SkeletalMusclePercentageStageEvaluation =
    "skeletalMusclePercentageStageEvaluation";
inline constexpr const char* VisceralFatLevelStageEvaluation = "visceralFatLevelStageEvaluation";
inline constexpr const char* PulseOximeterSpo2 = "pulseOximeterSpo2Key";
inline constexpr const char* BodyTemperature = "bodyTemperatureKey";
inline constexpr const char* BodyTemperatureUnit = "bodyTemperatureUnitKey";
inline constexpr const char* BodyTemperatureType = "bodyTemperatureTypeKey";
}  // namespace ZKMMeasurementRecordKey

// Keys of a user-data dictionary (the "optUserData" option and the "User Data" the data observer
// gets): "dateOfBirth" a date, "height" centimetres, "gender" "male" or "female".
namespace ZKMUserDataKey {
inline constexpr const char* DateOfBirth = "dateOfBirth";
inline constexpr const char* Height = "height";
inline constexpr const char* Gender = "gender";
inline constexpr const char* Male = "male";
inline constexpr const char* Female = "female";
}  // namespace ZKMUserDataKey

// Keys of the device information a scan reports.
namespace ZKMDeviceInfoKey {
inline constexpr const char* Identifier = "identifier";
inline constexpr const char* AdvertisementData = "advertisementData";
inline constexpr const char* RSSI = "RSSI";
inline constexpr const char* ModelName = "modelName";
inline constexpr const char* Category = "category";
}  // namespace ZKMDeviceInfoKey

// Keys of a scan result's advertisement dictionary and of its decoded manufacturer data.
namespace ZKMAdvertisementDataKey {
inline constexpr const char* LocalName = "localName";
inline constexpr const char* IsConnectable = "isConnectable";
inline constexpr const char* OverflowServiceUUIDs = "overflowServiceUUIDs";
inline constexpr const char* ServiceData = "serviceData";
inline constexpr const char* ServiceUUIDs = "serviceUUIDs";
inline constexpr const char* SolicitedServiceUUIDs = "solicitedServiceUUIDs";
inline constexpr const char* TxPowerLevel = "txPowerLevel";
inline constexpr const char* ManufacturerData = "manufacturerData";

inline constexpr const char* CompanyIdentifier = "companyIdentifier";
inline constexpr const char* CompanyIdentifierDescription = "companyIdentifierDescription";
inline constexpr const char* NumberOfUser = "numberOfUser";
inline constexpr const char* IsPairingMode = "isPairingMode";
inline constexpr const char* TimeNotConfigured = "timeNotConfigured";
inline constexpr const char* IsBluetoothStandardMode = "isBluetoothStandardMode";
inline constexpr const char* RecordInfoArray = "recordInfoArray";
inline constexpr const char* UserIndex = "userIndex";
inline constexpr const char* LastSequenceNumber = "lastSequenceNumber";
inline constexpr const char* NumberOfRecords = "numberOfRecords";
}  // namespace ZKMAdvertisementDataKey

}  // namespace vantaline::sdk
