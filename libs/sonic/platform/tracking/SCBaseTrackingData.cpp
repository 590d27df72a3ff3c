/*
 * Converts a tracking object into a telemetry record by walking its properties and choosing the
 * put call from the declared type. A type name that matches no branch is tried as a nested
 * tracking object, so one call converts the whole tree.
 */
#include "platform/tracking/SCBaseTrackingData.h"

namespace sonolink {

// Takes no lock, not even for nested objects: the caller must hold the tracking record's lock
// throughout.
std::shared_ptr<SCBQRecord> SCBaseTrackingData::toBQRecord() const {
  auto record = std::make_shared<SCBQRecord>();
  for (const auto& property : properties()) {
    // These references point into the list that properties() returned, which lives until the loop
    // ends.
    const std::string& type = getPropertyType(property);
    const platform::Value& value = property.value;
    const std::string& key = property.name;
    if (type == "NSArray" || type == "NSMutableArray") {
      const platform::Array* list = value.asArray();
      if (!list || list->empty())
        continue;
      // The first element decides for the whole list; the others are converted to the same kind
      // unchecked, so a list must not mix kinds.
      if (list->front().isDouble()) {
        std::vector<double> numbers;
        numbers.reserve(list->size());
        for (const auto& element : *list)
          numbers.push_back(element.doubleValue());
        record->putDoubleArrayField(numbers.data(), static_cast<int64_t>(numbers.size()), key);
      } else if (list->front().isString()) {
        std::vector<std::string> texts;
        texts.reserve(list->size());
        for (const auto& element : *list)
          texts.push_back(element.stringValue());
        record->putStringArrayField(texts, key);
      }
    } else if (type == "B") {
      record->putBoolField(value.boolValue(), key);
    } else if (type == "q" || type == "Q") {
      record->putIntField(value.longLongValue(), key);
    } else if (type == "d") {
      record->putDoubleField(value.doubleValue(), key);
    } else if (type == "NSDecimalNumber") {
      record->putDecimalField(value.objectAs<platform::DecimalNumber>(), key);
    } else if (type == "NSString") {
      // The value goes in as it is, because a property declared as text, such as errorDetail, may
      // hold something else.
      record->putValueField(value, key);
    } else if (type == "NSDate") {
      if (auto date = value.asDate())
        record->putTimestampField(*date, key);
    } else if (auto nested = value.objectAs<SCBaseTrackingData>()) {
      record->putRecordField(nested->toBQRecord(), key);
    }
  }
  return record;
}

}  // namespace sonolink
