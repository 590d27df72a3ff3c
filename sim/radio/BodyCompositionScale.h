// BodyCompositionScale: a simulated body-composition scale of the maker's that speaks the standard
// profiles with the maker's extensions. It offers Weight Scale (181D: feature 2A9E, measurement
// 2A9D with indications) carrying Body Composition (181B: feature 2A9B, measurement 2A9C with
// indications) as an included secondary service (or as a primary service of its own), User Data
// (181C: User Control Point 2A9F written and indicated, Database Change Increment 2A99 read,
// written and notified, Date of Birth 2A85, Height 2A8E with a presentation format in metres with
// exponent -2, Gender 2A8C), Current Time, Battery, Device Information, and the maker's option
// service with its record access control point and the extended body-composition measurement
// (MakerRecordAccess).
//
// Users are numbered from 1 and each has a consent code, user data, a database change increment
// and stored readings numbered from sequence number 1. The control point registers users (01 with
// a consent code: the lowest free index; the maker's 40 with an index and a code), gives consent
// (02: the user of the link from then on, and the user's change increment is notified shortly
// after) and deletes the consented user (03); answers are 20, the request op code and 01 for
// success, 04 when no index is free, 05 for a wrong user or code. The user data characteristics
// are read and written for the consented user only (attribute error 0x80 otherwise). Stored
// records go out as a weight and a body-composition measurement with the same time stamp (the
// latter in two packets when asked), or as one extended measurement when a central subscribed to
// it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/MakerRecordAccess.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {

struct BodyCompositionReading {
  uint16_t weight = 14000;  // 0.005 kg: 70.0 kg
  // Time stamp: year, month, day, hours, minutes, seconds.
  std::optional<std::array<uint16_t, 6>> timeStamp;
  uint16_t bodyFat = 253;  // 0.1 %
  std::optional<uint16_t> basalMetabolism = 1500;
  std::optional<uint16_t> muscleMass = 9000;  // 0.005 kg
  std::optional<uint16_t> bmi;                // 0.1
  std::optional<uint16_t> height;             // 0.1 cm

  // Weight Measurement: weight, time stamp, user, BMI and height as present.
  Data encodeWeight(std::optional<uint8_t> user) const;
  // Body Composition Measurement, as one packet or as two (both with the multiple-packet flag;
  // the first carries time stamp, user and basal metabolism, the second the masses).
  std::vector<Data> encodeBodyComposition(std::optional<uint8_t> user, bool twoPackets) const;
  // The maker's extended body-composition measurement.
  Data encodeExtended(std::optional<uint8_t> user, uint16_t sequenceNumber) const;
};

struct ScaleUser {
  uint16_t consentCode = 0;
  Data dateOfBirth{0x00, 0x00, 0x00, 0x00};  // year (little-endian), month, day
  Data height{0x00, 0x00};                   // metres, exponent -2
  Data gender{0x00};                         // 0 male, 1 female
  uint32_t databaseChangeIncrement = 0;
  std::vector<BodyCompositionReading> readings;
};

class BodyCompositionScale : public SimulatedDevice {
 public:
  static inline const BluetoothUUID WeightScaleService{0x181D};
  static inline const BluetoothUUID WeightScaleFeature{0x2A9E};
  static inline const BluetoothUUID WeightMeasurement{0x2A9D};
  static inline const BluetoothUUID BodyCompositionService{0x181B};
  static inline const BluetoothUUID BodyCompositionFeature{0x2A9B};
  static inline const BluetoothUUID BodyCompositionMeasurement{0x2A9C};
  static inline const BluetoothUUID UserDataService{0x181C};
  static inline const BluetoothUUID UserControlPoint{0x2A9F};
  static inline const BluetoothUUID DatabaseChangeIncrement{0x2A99};
  static inline const BluetoothUUID DateOfBirth{0x2A85};
  static inline const BluetoothUUID Height{0x2A8E};
  static inline const BluetoothUUID Gender{0x2A8C};
  static inline const BluetoothUUID PresentationFormat{0x2904};
  static inline const BluetoothUUID CurrentTimeService{0x1805};
  static inline const BluetoothUUID CurrentTime{0x2A2B};
  static inline const BluetoothUUID BatteryService{0x180F};
  static inline const BluetoothUUID BatteryLevel{0x2A19};
  static inline const BluetoothUUID DeviceInformationService{0x180A};
  static inline const BluetoothUUID ModelNumber{0x2A24};

  enum class Layout { IncludedBodyComposition, SeparateServices };

  struct Behaviour {
    // From a control point request to its answer.
    platform::Duration answerDelay = std::chrono::milliseconds(20);
    // From a granted consent to the notification of the user's change increment.
    platform::Duration databaseChangeIncrementDelay = std::chrono::milliseconds(50);
    bool twoPacketBodyComposition = false;
    // Every consent is answered with this value when set (05: refused).
    std::optional<uint8_t> consentResponse;
    uint8_t maximumUsers = 4;
  };

  static std::shared_ptr<BodyCompositionScale> create(
      std::string name = "Body Composition Scale",
      std::optional<platform::UUID> id = {},
      Layout layout = Layout::IncludedBodyComposition);

  BodyCompositionScale(std::string name, std::optional<platform::UUID> id, Layout layout);

  void setBehaviour(Behaviour behaviour);
  void setUser(uint8_t index, ScaleUser user);
  std::optional<ScaleUser> user(uint8_t index) const;
  // Every value written to the User Control Point, in order.
  std::vector<Data> controlPointRequests() const;
  MakerRecordAccess& recordAccess() { return *recordAccess_; }
  // A measurement of the consented user (user 1 without consent): stored, and sent at once to
  // the subscribed centrals.
  void measure(BodyCompositionReading reading);

 protected:
  GattResponse read(GattCharacteristic& characteristic) override;
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didDisconnect() override;

 private:
  void answerControlPoint(const Data& request);
  void respond(Data response);
  void sendRecord(uint8_t user, size_t index);
  void updateRecordAccess();
  Data* userField(const BluetoothUUID& characteristic);

  Behaviour behaviour_;
  std::map<uint8_t, ScaleUser> users_;
  std::optional<uint8_t> consented_;
  std::vector<Data> controlPointRequests_;
  std::unique_ptr<MakerRecordAccess> recordAccess_;
  uint64_t link_ = 0;  // a lost link stops what was in flight
};

}  // namespace sim
