// PPWDataModel: the pulse-wave data set recorded with one blood-pressure reading: its user number
// and start date, the raw pulse-wave words and the four pulse-wave status items. The transfer
// parser fills it from a blood-pressure record of the pulse-wave category.
// The raw words are read as bytes, eight per word, least significant byte first; the device's
// user number sits in byte 13, or in byte 21 when byte 13 is 0xFF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

struct PPWDataModel {
  std::optional<int64_t> userId;
  std::optional<std::string> startDate;  // local "yyyyMMddHHmmss"
  std::optional<PPWDataMeasurement> ppwData;
  std::optional<DataMeasurement> ppwDataMeasurementInternalError;
  std::optional<DataMeasurement> ppwDataDisplayedErrorNo;
  std::optional<DataMeasurement> ppwDataNoOfMeasurements;
  std::optional<DataMeasurement> ppwDataDeviceInternalError;

  // The user number in the device: the low hex digit of byte 13, or when byte 13 is "FF" the
  // high hex digit of byte 21; 1 when that digit is not 0 to 9 or the bytes are missing.
  int64_t deviceUserNumber() const;

  friend bool operator==(const PPWDataModel&, const PPWDataModel&) = default;
};

static_assert(VitalSelectedUserId<PPWDataModel>);

// The bytes of the raw words as two upper-case hex digits each ("%02X"), eight per word, least
// significant byte first; absent when the series or its words are absent.
std::optional<std::vector<std::string>> ppwByteStrings(
    const std::optional<PPWDataMeasurement>& ppwData);

}  // namespace vantaline
