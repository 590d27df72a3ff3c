// DataMeasurement: one value as a home health device transfers it: an integer mantissa, a decimal
// exponent and a unit code (value = measurement x 10^exponent), and for time-series items the
// divided data: series (DividedDataMeasurement) of consecutive divisions (DividedData), each with
// a representative value and its details (DividedDetails). PPWDataMeasurement carries the raw
// 64-bit words of a pulse-wave recording instead of one mantissa.
//
// All five are plain values with optional fields, decoded from and encoded to keyed values under
// their field names (see KeyedCoding.h). The models read a measurement in one of three ways:
//   - the integer reading: `measurement` as it is, the exponent ignored;
//   - decimalValue(): the scaled value as a double, -1 for a missing measurement or exponent;
//   - dateValue(): the mantissa's digits read as a local "yyyyMMddHHmmss" date, whole seconds
//     since 1970, 0 when missing or no date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/KeyedCoding.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct DividedDetails {
  std::optional<int64_t> detailMeasurement;
  std::optional<int64_t> timeLength;
  std::optional<int64_t> timeOffset;  // minutes after the start of its division

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("detailMeasurement", self.detailMeasurement);
    visit("timeLength", self.timeLength);
    visit("timeOffset", self.timeOffset);
  }
  friend bool operator==(const DividedDetails&, const DividedDetails&) = default;
};

struct DividedData {
  std::optional<std::vector<DividedDetails>> dividedDetails;
  std::optional<int64_t> representMeasurement;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("dividedDetails", self.dividedDetails);
    visit("representMeasurement", self.representMeasurement);
  }
  friend bool operator==(const DividedData&, const DividedData&) = default;
};

struct DividedDataMeasurement {
  std::optional<int64_t> dividedInterval;      // minutes per division
  std::optional<std::string> offsetStartDate;  // local "yyyyMMddHHmmss" of the first division
  std::optional<int64_t> timeSlot;  // minutes after the reading's start, without offsetStartDate
  std::optional<std::vector<DividedData>> dividedData;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("dividedInterval", self.dividedInterval);
    visit("offsetStartDate", self.offsetStartDate);
    visit("timeSlot", self.timeSlot);
    visit("dividedData", self.dividedData);
  }
  friend bool operator==(const DividedDataMeasurement&, const DividedDataMeasurement&) = default;
};

struct DataMeasurement {
  std::optional<int64_t> measurement;
  std::optional<int64_t> exponent;
  std::optional<int64_t> unit;  // carried, never interpreted
  std::optional<std::vector<DividedDataMeasurement>> metaData;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("measurement", self.measurement);
    visit("exponent", self.exponent);
    visit("unit", self.unit);
    visit("metaData", self.metaData);
  }
  friend bool operator==(const DataMeasurement&, const DataMeasurement&) = default;

  static platform::Result<DataMeasurement> decode(const platform::Value& value) {
    return keyed::decode<DataMeasurement>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }

  // The integer reading of an item: its raw measurement, 0 when the item or its measurement is
  // absent.
  static int64_t integerValue(const std::optional<DataMeasurement>& item) {
    return item && item->measurement ? *item->measurement : 0;
  }

  // The decimal reading: -1 when the measurement or the exponent is absent; a measurement below 1
  // as it is, without the exponent; otherwise measurement x 10^exponent in single precision,
  // written with at most three fraction digits and read back (-1 when that text does not read).
  double decimalValue() const;
  static double decimalValue(const std::optional<DataMeasurement>& item);
  // The scaled reading: measurement x 10^exponent in single precision, written with at most
  // three fraction digits and read back; 0 when the item, its measurement or its exponent is
  // absent, or the text is no finite number.
  static double scaledValue(const std::optional<DataMeasurement>& item);

  // The date reading: the measurement's decimal digits read as a local "yyyyMMddHHmmss" date in
  // the phone's current time zone, whole seconds since 1970 (fraction cut toward zero); 0 when
  // the measurement is absent or its digits are no such date.
  int64_t dateValue() const;
  static int64_t dateValue(const std::optional<DataMeasurement>& item);
};

struct PPWDataMeasurement {
  std::optional<int64_t> userId;
  std::optional<std::vector<int64_t>> measurements;  // raw words, least significant byte first
  std::optional<int64_t> exponent;
  std::optional<int64_t> unit;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    visit("measurements", self.measurements);
    visit("exponent", self.exponent);
    visit("unit", self.unit);
  }
  friend bool operator==(const PPWDataMeasurement&, const PPWDataMeasurement&) = default;

  static platform::Result<PPWDataMeasurement> decode(const platform::Value& value) {
    return keyed::decode<PPWDataMeasurement>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }
};

// Turns divided data into period entries, series by series and division by division. Each entry
// holds "startDate" (double seconds since 1970), "periodTime" (double minutes), "measurement"
// (the representative value, integer; left out when the division has none) and "detailList"
// (a list of [timeOffset, timeLength, detailMeasurement] integer triples, 0 for an absent field).
// A series starts at its offsetStartDate (read as a local "yyyyMMddHHmmss" date, 0 when it does
// not read) with its dividedInterval as period, or else at startTime (+ timeSlot minutes) with
// period 0; each division starts one period after the one before.
// With limitToEnd set, details that start after endTime are dropped and the run of details that
// begins at offset 0 moves, in its order, ahead of the details before it (30, 60, 0, 10, 20 come
// out as 0, 10, 20, 30, 60).
std::vector<platform::Dictionary> dividedDataEntries(
    const std::optional<std::vector<DividedDataMeasurement>>& metaData,
    bool limitToEnd,
    double startTime,
    double endTime);

// Reads decimal text as the C locale writes numbers: the whole text must be a finite number.
std::optional<double> readDecimalText(std::string_view text);

}  // namespace vantaline
