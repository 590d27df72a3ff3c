/*
 * Supplies the parts of a sleep record that need more than a field read: its key list, its dates
 * as seconds and its body-motion rows. The record's own start and end bound the divided data,
 * whose first entry then goes through detailRows.
 */
#include "data/SleepVitalDataModel.h"

#include <algorithm>

#include "ui/Utilities.h"

namespace vantaline {

const std::vector<std::string>& SleepVitalDataModel::codingKeys() {
  static const std::vector<std::string> keys = keyed::codingKeys<SleepVitalDataModel>();
  return keys;
}

bool SleepVitalDataModel::isCodingKey(std::string_view text) {
  const auto& keys = codingKeys();
  return std::find(keys.begin(), keys.end(), text) != keys.end();
}

double SleepVitalDataModel::startDateInterval() const {
  return Utilities::timeInterval(startDate);
}

double SleepVitalDataModel::endDateInterval() const {
  return Utilities::timeInterval(endDate);
}

// All or nothing: [[0, 5], [5, 3]] gives two rows, while one non-list row or non-integer item
// discards the whole result. An empty list gives an empty vector, not an absent one.
std::optional<std::vector<std::vector<int64_t>>> detailRows(const platform::Value& detailList) {
  const platform::Array* rows = detailList.asArray();
  if (rows == nullptr) {
    return std::nullopt;
  }
  std::vector<std::vector<int64_t>> out;
  out.reserve(rows->size());
  for (const platform::Value& row : *rows) {
    const platform::Array* items = row.asArray();
    if (items == nullptr) {
      return std::nullopt;
    }
    std::vector<int64_t> values;
    values.reserve(items->size());
    for (const platform::Value& item : *items) {
      if (item.kind() != platform::Value::Kind::Int) {
        return std::nullopt;
      }
      values.push_back(item.longLongValue());
    }
    out.push_back(std::move(values));
  }
  return out;
}

std::optional<std::vector<std::vector<int64_t>>> SleepVitalDataModel::bodyMotionDetailList() const {
  if (!bodyMotionLevel || !bodyMotionLevel->metaData) {
    return std::nullopt;
  }
  // Start and end are passed as seconds; a date that is absent or unreadable goes in as 0.
  auto entries =
      dividedDataEntries(bodyMotionLevel->metaData, true, startDateInterval(), endDateInterval());
  if (entries.empty()) {
    return std::nullopt;
  }
  return detailRows(entries.front().get("detailList"));
}

}  // namespace vantaline
