#include "data/ActivityVitalDataModel.h"

#include <algorithm>
#include <cmath>

#include "data/SleepVitalDataModel.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

// A double cut toward zero, when it lies inside the 64-bit range.
std::optional<int64_t> truncated(double value) {
  if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<int64_t>(std::trunc(value));
}

platform::Value rowsValue(const std::vector<std::vector<int64_t>>& rows) {
  platform::Array out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    platform::Array items;
    items.reserve(row.size());
    for (int64_t v : row) {
      items.push_back(platform::Value(v));
    }
    out.push_back(platform::Value(std::move(items)));
  }
  return platform::Value(std::move(out));
}

}  // namespace

platform::Dictionary ActivityVitalDividedData::dictionary() const {
  platform::Dictionary out;
  if (measurement) {
    out.set("measurement", platform::Value(*measurement));
  }
  if (startDate) {
    out.set("startDate", platform::Value(*startDate));
  }
  if (periodTime) {
    out.set("periodTime", platform::Value(*periodTime));
  }
  if (detailList) {
    out.set("detailList", rowsValue(*detailList));
  }
  return out;
}

platform::Dictionary ActivityVitalMeasureData::dictionary() const {
  platform::Dictionary out;
  if (startDate) {
    out.set("startDate", platform::Value(*startDate));
  }
  if (sequenceNo) {
    out.set("sequenceNo", platform::Value(*sequenceNo));
  }
  if (measurement) {
    out.set("measurement", platform::Value(*measurement));
  }
  if (dividedData) {
    platform::Array entries;
    entries.reserve(dividedData->size());
    for (const auto& entry : *dividedData) {
      entries.push_back(platform::Value(entry.dictionary()));
    }
    out.set("dividedData", platform::Value(std::move(entries)));
  }
  return out;
}

const std::vector<std::string>& ActivityVitalDataModel::codingKeys() {
  static const std::vector<std::string> keys = keyed::codingKeys<ActivityVitalDataModel>();
  return keys;
}

bool ActivityVitalDataModel::isCodingKey(std::string_view text) {
  const auto& keys = codingKeys();
  return std::find(keys.begin(), keys.end(), text) != keys.end();
}

double ActivityVitalDataModel::startDateInterval() const {
  return Utilities::timeInterval(startDate);
}

ActivityVitalMeasureData ActivityVitalDataModel::measureData(
    const std::optional<DataMeasurement>& item,
    bool sumDividedData) const {
  ActivityVitalMeasureData result;
  double start = startDateInterval();
  if (!item) {
    return result;
  }
  result.startDate = truncated(start);
  result.sequenceNo = sequenceNo;
  if (!item->measurement || !item->unit || !item->exponent) {
    return result;
  }
  std::optional<double> dayValue;
  if (*item->unit != 0 && *item->exponent != 0) {
    dayValue = readDecimalText(Utilities::posixDecimalString(*item->measurement, *item->exponent));
  } else {
    dayValue = static_cast<double>(*item->measurement);
  }

  std::vector<ActivityVitalDividedData> divided;
  double sum = 0;
  for (const platform::Dictionary& entry : dividedDataEntries(item->metaData, false, start, 0)) {
    platform::Value measurement = entry.get("measurement");
    platform::Value startDate = entry.get("startDate");
    platform::Value periodTime = entry.get("periodTime");
    auto rows = detailRows(entry.get("detailList"));
    if (!measurement.isInteger() || !startDate.isNumber() || !periodTime.isNumber() || !rows) {
      continue;
    }
    auto entryStart = truncated(startDate.doubleValue());
    auto entryPeriod = truncated(periodTime.doubleValue());
    if (!entryStart || !entryPeriod) {
      continue;
    }
    std::optional<double> value = readDecimalText(
        Utilities::posixDecimalString(measurement.longLongValue(), *item->exponent));
    divided.push_back(ActivityVitalDividedData{value, entryStart, entryPeriod, std::move(rows)});
    sum += value.value_or(0);
  }
  result.dividedData = std::move(divided);
  result.measurement = sumDividedData ? std::optional<double>(sum) : dayValue;
  return result;
}

}  // namespace vantaline
