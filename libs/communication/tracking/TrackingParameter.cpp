#include "tracking/TrackingParameter.h"

namespace velmo {

std::string TrackingParameter::printedValue(const platform::Value& value) {
  if (value.isBool())
    return value.boolValue() ? "1" : "0";
  if (value.isNumber())
    return value.stringValue();
  if (const std::string* s = value.asString())
    return *s;
  return value.description();
}

std::shared_ptr<BQRecord> TrackingParameter::make(const platform::Value& value,
                                                  std::optional<std::string_view> key) {
  if (!key || value.isAbsent())
    return nullptr;
  auto record = std::make_shared<BQRecord>();
  record->putStringField(*key, "key");
  record->putStringField(printedValue(value), "value");
  return record;
}

void TrackingParameter::appendAll(std::vector<std::shared_ptr<BQRecord>>& param,
                                  const platform::Dictionary& parameters) {
  for (const auto& [key, value] : parameters)
    if (auto record = make(value, key))
      param.push_back(std::move(record));
}

}  // namespace velmo
