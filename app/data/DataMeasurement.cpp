#include "data/DataMeasurement.h"

#include <charconv>
#include <cmath>

#include "ui/Utilities.h"

namespace vantaline {

std::optional<double> readDecimalText(std::string_view text) {
  double value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || text.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double DataMeasurement::decimalValue() const {
  if (!measurement || !exponent) {
    return -1;
  }
  if (*measurement < 1) {
    return static_cast<double>(*measurement);
  }
  return readDecimalText(Utilities::posixDecimalString(*measurement, *exponent)).value_or(-1);
}

double DataMeasurement::decimalValue(const std::optional<DataMeasurement>& item) {
  return item ? item->decimalValue() : -1;
}

double DataMeasurement::scaledValue(const std::optional<DataMeasurement>& item) {
  if (!item || !item->measurement || !item->exponent)
    return 0;
  return readDecimalText(Utilities::posixDecimalString(*item->measurement, *item->exponent))
      .value_or(0);
}

int64_t DataMeasurement::dateValue() const {
  if (!measurement) {
    return 0;
  }
  double seconds = Utilities::timeInterval(std::to_string(*measurement));
  // A date the formatter reads is always well inside the 64-bit range.
  return static_cast<int64_t>(std::trunc(seconds));
}

int64_t DataMeasurement::dateValue(const std::optional<DataMeasurement>& item) {
  return item ? item->dateValue() : 0;
}

std::vector<platform::Dictionary> dividedDataEntries(
    const std::optional<std::vector<DividedDataMeasurement>>& metaData,
    bool limitToEnd,
    double startTime,
    double endTime) {
  std::vector<platform::Dictionary> entries;
  if (!metaData) {
    return entries;
  }
  for (const DividedDataMeasurement& series : *metaData) {
    double divisionStart = 0;
    double period = 0;
    if (series.offsetStartDate) {
      divisionStart = Utilities::timeInterval(series.offsetStartDate);
      period = static_cast<double>(series.dividedInterval.value_or(0));
    } else {
      divisionStart = startTime;
      if (series.timeSlot) {
        divisionStart += static_cast<double>(*series.timeSlot) * 60;
      }
    }
    if (!series.dividedData) {
      continue;
    }
    for (const DividedData& division : *series.dividedData) {
      platform::Array details;
      std::optional<size_t> insertionPoint;
      if (division.dividedDetails) {
        for (const DividedDetails& detail : *division.dividedDetails) {
          int64_t offset = detail.timeOffset.value_or(0);
          platform::Value triple(platform::Array{
              platform::Value(offset), platform::Value(detail.timeLength.value_or(0)),
              platform::Value(detail.detailMeasurement.value_or(0))});
          if (!limitToEnd) {
            details.push_back(std::move(triple));
            continue;
          }
          if (divisionStart + static_cast<double>(offset) * 60 > endTime) {
            continue;
          }
          if (offset == 0) {
            insertionPoint = 0;
          }
          if (!insertionPoint) {
            details.push_back(std::move(triple));
          } else {
            details.insert(details.begin() + static_cast<std::ptrdiff_t>(*insertionPoint),
                           std::move(triple));
            ++*insertionPoint;
          }
        }
      }
      platform::Dictionary entry;
      entry.set("startDate", platform::Value(divisionStart));
      entry.set("periodTime", platform::Value(period));
      if (division.representMeasurement) {
        entry.set("measurement", platform::Value(*division.representMeasurement));
      }
      entry.set("detailList", platform::Value(std::move(details)));
      entries.push_back(std::move(entry));
      divisionStart += period * 60;
    }
  }
  return entries;
}

}  // namespace vantaline
