// ZKMMeasurementDecoder: turns the value of one measurement notification into a record dictionary
// (keys of ZKMMeasurementRecordKey): Blood Pressure Measurement, Weight Measurement, Body
// Composition Measurement, Temperature Measurement, the maker's pulse-oximeter spot-check
// measurement and the maker's extended body-composition measurement. Fields are little-endian and
// present as the value's flags say; numbers the records call floats are 32-bit floats, raw 8- and
// 16-bit fields unsigned integers. A date-time field of seven zero bytes gives no "timeStamp"; the
// others are local wall times (Gregorian calendar, "en_US_POSIX", the phone's time zone). No field
// is read beyond the value: a value shorter than its flags announce decodes to none.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline::sdk {

struct ZKMDecodedMeasurement {
  platform::Dictionary record;
  // The measurement's fields continue in the next packet of the same characteristic.
  bool multiplePackets = false;
};

class ZKMMeasurementDecoder {
 public:
  // IEEE 11073-20601 SFLOAT (4-bit exponent, 12-bit mantissa) and FLOAT (8-bit exponent, 24-bit
  // mantissa), both signed; special values are not told apart.
  static float sfloatValue(uint16_t raw);
  static double floatValue(uint32_t raw);
  // The seven date-time bytes at offset as a local date; none when they are all 0, lie beyond the
  // value or name no date.
  static std::optional<platform::Date> dateTime(const platform::Data& value, size_t offset);
  // The date of a year, month and day (and time of day), local as above.
  static std::optional<platform::Date> localDate(int year,
                                                 int month,
                                                 int day,
                                                 int hour = 0,
                                                 int minute = 0,
                                                 int second = 0);

  static std::optional<ZKMDecodedMeasurement> bloodPressureMeasurement(const platform::Data& value);
  static std::optional<ZKMDecodedMeasurement> weightMeasurement(const platform::Data& value);
  // Flag bit 12 marks a measurement sent in two packets.
  static std::optional<ZKMDecodedMeasurement> bodyCompositionMeasurement(
      const platform::Data& value);
  // Flag bit 20 marks a measurement sent in two packets.
  static std::optional<ZKMDecodedMeasurement> extendedBodyCompositionMeasurement(
      const platform::Data& value);
  // The time stamp is read only when the features have bit 0x08 (time stamp supported) and the
  // flags say it is present (bit 0) and the device clock is set (bit 4 clear).
  static std::optional<ZKMDecodedMeasurement> pulseOximeterSpotCheckMeasurement(
      const platform::Data& value,
      uint16_t pulseOximeterFeatures);
  // The temperature is text: "Err" for the FLOAT's not-a-number, else one decimal ("36.6").
  static std::optional<ZKMDecodedMeasurement> temperatureMeasurement(const platform::Data& value);
};

}  // namespace vantaline::sdk
